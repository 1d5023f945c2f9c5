#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "CAssimpImportPath.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "OffscreenContext.h"

// Importing OBJ models of 10k, 100k and 1M triangles: Assimp's own read with
// the import's post-processing, beside a first import into a fresh scene
// (read, record, compile, copy to the instance) and a repeat import that
// finds the template.

namespace {

// A grid of quads, two triangles each, with normals: triangles / 2 quads.
std::string ModelPath(int triangles) {
  static std::map<int, std::string> written;
  auto found = written.find(triangles);
  if (found != written.end()) return found->second;
  std::string path =
      std::string(CTempFolder::Path().GetString()) + "bench-" + std::to_string(triangles) + ".obj";
  const int side = 1;
  int columns = 1;
  while (columns * columns * 2 < triangles) ++columns;
  const int rows = triangles / 2 / columns;
  std::ofstream out(path, std::ios::trunc);
  char line[96];
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      std::snprintf(line, sizeof(line), "v %d %d %g\n", c * side, r * side, 0.01 * ((r * 7 + c * 3) % 13));
      out << line;
    }
  out << "vn 0 0 1\n";
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int a = r * (columns + 1) + c + 1;
      const int b = a + 1;
      const int d = a + columns + 1;
      const int e = d + 1;
      std::snprintf(line, sizeof(line), "f %d//1 %d//1 %d//1\nf %d//1 %d//1 %d//1\n", a, b, e, a, e, d);
      out << line;
    }
  written[triangles] = path;
  return path;
}

void BM_AssimpImport(benchmark::State& state) {
  const std::string path = ModelPath(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const aiScene* scene = aiImportFile(path.c_str(), CAssimpImportPath::kPostProcessFlags);
    benchmark::DoNotOptimize(scene);
    aiReleaseImport(scene);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportFileFirst(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  const std::string path = ModelPath(static_cast<int>(state.range(0)));
  size_t commands = 0;
  for (auto _ : state) {
    CScene scene;
    std::unique_ptr<CQor3DObject> instance(scene.ImportFile(path.c_str(), 0));
    commands = instance->GetCommands().GetSize();
    state.PauseTiming();
    instance.reset();
    state.ResumeTiming();
  }
  state.counters["commands"] = static_cast<double>(commands);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportFileRepeat(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  const std::string path = ModelPath(static_cast<int>(state.range(0)));
  CScene scene;
  delete scene.ImportFile(path.c_str(), 0);
  for (auto _ : state) {
    std::unique_ptr<CQor3DObject> instance(scene.ImportFile(path.c_str(), 0));
    benchmark::DoNotOptimize(instance.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_AssimpImport)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFileFirst)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFileRepeat)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
