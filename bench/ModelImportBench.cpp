#include <GL/gl.h>
#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CAssimpImportPath.h"
#include "CQor3DGLCommand.h"
#include "CQor3DRecordPool.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "ChildRun.h"
#include "FirstImport.h"
#include "GeneratedModels.h"
#include "HeapInUse.h"
#include "HeldProcessor.h"
#include "Median.h"
#include "OffscreenContext.h"
#include "ThreadClock.h"

// Importing models: Assimp's own read of the file with the program's first
// post-processing, beside a first import into a fresh scene (read, record,
// compile, make the instance) and a repeat import that finds the template;
// the first import beside the least a read and a compile of the same
// triangles take, format by format, measured in turn in every iteration,
// both in the benchmark's process and as the first of a process of its
// own; and what each further copy of an imported model costs in memory.

namespace {

using generated_models::Format;
using generated_models::ModelPath;
using generated_models::Surface;

void BM_AssimpImport(benchmark::State& state) {
  const std::string path = ModelPath(Format::kObj, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const aiScene* scene = aiImportFile(path.c_str(), CAssimpImportPath::kFullPostProcessFlags);
    benchmark::DoNotOptimize(scene);
    aiReleaseImport(scene);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportFileFirst(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  const std::string path = ModelPath(Format::kObj, static_cast<int>(state.range(0)));
  size_t commands = 0;
  for (auto _ : state) {
    CScene scene;
    std::unique_ptr<CQor3DObject> instance(scene.ImportFile(path.c_str(), 0));
    commands = static_cast<const CQor3DObject&>(*instance).GetCommands().GetSize();
    state.PauseTiming();
    instance.reset();
    state.ResumeTiming();
  }
  state.counters["commands"] = static_cast<double>(commands);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportFileRepeat(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  const std::string path = ModelPath(Format::kObj, static_cast<int>(state.range(0)));
  CScene scene;
  delete scene.ImportFile(path.c_str(), 0);
  for (auto _ : state) {
    std::unique_ptr<CQor3DObject> instance(scene.ImportFile(path.c_str(), 0));
    benchmark::DoNotOptimize(instance.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Assimp's read of the file with the given steps, in this thread's
// processor time; with compile set, the read's triangles (position and
// normal at every corner) are also compiled into one display list before
// the scene is released, as the least any import that keeps a list of the
// model must do.
double AssimpSeconds(const std::string& path, unsigned int steps, bool compile,
                     double* wallSeconds = nullptr) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double start = ThreadSeconds();
  const aiScene* read = aiImportFile(path.c_str(), steps);
  benchmark::DoNotOptimize(read);
  GLuint list = 0;
  if (compile && read) {
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (unsigned int m = 0; m < read->mNumMeshes; ++m) {
      const aiMesh* mesh = read->mMeshes[m];
      if (!mesh->mNormals) continue;
      for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices != 3) continue;
        for (unsigned int k = 0; k < 3; ++k) {
          const aiVector3D& n = mesh->mNormals[face.mIndices[k]];
          const aiVector3D& v = mesh->mVertices[face.mIndices[k]];
          glNormal3f(n.x, n.y, n.z);
          glVertex3f(v.x, v.y, v.z);
        }
      }
    }
    glEnd();
    glEndList();
  }
  aiReleaseImport(read);
  const double took = ThreadSeconds() - start;
  if (wallSeconds)
    *wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (list != 0) glDeleteLists(list, 1);
  return took;
}

// The first import of a file (into a scene that has not read it) beside
// the yardstick, Assimp's read of the same file with the post-processing
// steps the import runs plus compiling the triangles read into one display
// list, and beside Assimp's read alone with those steps; measured in turn
// in every iteration (the order turns) on one processor, so that all see
// the same machine, each in this thread's processor time. The counters are
// medians over the iterations: the times, and "ratio", the import's time
// over the yardstick's in the same round ("ratio_assimp": over the read
// alone's).
void ImportBesideYardstick(benchmark::State& state, Format format) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  const auto surface = state.range(1) != 0 ? Surface::kSmoothSphere : Surface::kGrid;
  const std::string path = ModelPath(format, static_cast<int>(state.range(0)), surface);
  if (path.empty()) return state.SkipWithError("the model cannot be written in this format");
  std::vector<double> yardsticks, reads, imports, ratios, assimpRatios;
  int first = 0;
  for (auto _ : state) {
    const HeldProcessor held;
    auto scene = std::make_unique<CScene>();
    double compiled = 0.0, read = 0.0, import = 0.0;
    for (int turn = 0; turn < 3; ++turn) {
      switch ((first + turn) % 3) {
        case 0:
          compiled = AssimpSeconds(path, CAssimpImportPath::kPostProcessFlags, true);
          break;
        case 1:
          read = AssimpSeconds(path, CAssimpImportPath::kPostProcessFlags, false);
          break;
        default: {
          const double start = ThreadSeconds();
          std::unique_ptr<CQor3DObject> instance(scene->ImportFile(path.c_str(), 0));
          import = ThreadSeconds() - start;
          if (!instance || instance->GetTypeCode() == 4) state.SkipWithError("the import failed");
          break;
        }
      }
    }
    first = (first + 1) % 3;
    scene.reset();
    state.SetIterationTime(import);
    yardsticks.push_back(1000.0 * compiled);
    reads.push_back(1000.0 * read);
    imports.push_back(1000.0 * import);
    ratios.push_back(compiled > 0.0 ? import / compiled : 0.0);
    assimpRatios.push_back(read > 0.0 ? import / read : 0.0);
  }
  state.counters["yardstick_ms"] = Median(yardsticks);
  state.counters["assimp_ms"] = Median(reads);
  state.counters["import_ms"] = Median(imports);
  state.counters["ratio"] = Median(ratios);
  state.counters["ratio_assimp"] = Median(assimpRatios);
}

void BM_ImportBesideYardstick_OBJ(benchmark::State& state) { ImportBesideYardstick(state, Format::kObj); }
void BM_ImportBesideYardstick_DAE(benchmark::State& state) { ImportBesideYardstick(state, Format::kDae); }
void BM_ImportBesideYardstick_STL(benchmark::State& state) { ImportBesideYardstick(state, Format::kStl); }
void BM_ImportBesideYardstick_DXF(benchmark::State& state) { ImportBesideYardstick(state, Format::kDxf); }
void BM_ImportBesideYardstick_3DS(benchmark::State& state) { ImportBesideYardstick(state, Format::k3ds); }

// The first import of a model in a process of its own beside the
// yardstick's first run in another (see FirstImport.h), in turn, the order
// turning; medians of the times and of the ratio of each round, in thread
// processor time and in wall time ("wall_ratio").
void FirstImportBesideYardstick(benchmark::State& state, Format format) {
  const std::string path = ModelPath(format, static_cast<int>(state.range(0)), Surface::kSmoothSphere);
  if (path.empty()) return state.SkipWithError("the model cannot be written in this format");
  std::vector<double> imports, yardsticks, ratios, wallRatios;
  int first = 0;
  for (auto _ : state) {
    double cpu[2] = {0.0, 0.0}, wall[2] = {0.0, 0.0};
    for (int turn = 0; turn < 2; ++turn) {
      const int which = (first + turn) % 2;
      std::string printed;
      if (!RunThisProgram({kFirstImportOption, path, which == 0 ? "import" : "yardstick"}, &printed))
        return state.SkipWithError("the import in a process of its own failed");
      std::istringstream figures(printed);
      if (!(figures >> cpu[which] >> wall[which])) return state.SkipWithError("the child printed no times");
    }
    first = 1 - first;
    state.SetIterationTime(cpu[0] / 1000.0);
    imports.push_back(cpu[0]);
    yardsticks.push_back(cpu[1]);
    ratios.push_back(cpu[1] > 0.0 ? cpu[0] / cpu[1] : 0.0);
    wallRatios.push_back(wall[1] > 0.0 ? wall[0] / wall[1] : 0.0);
  }
  state.counters["import_ms"] = Median(imports);
  state.counters["yardstick_ms"] = Median(yardsticks);
  state.counters["ratio"] = Median(ratios);
  state.counters["wall_ratio"] = Median(wallRatios);
}

void BM_FirstImportBesideYardstick_OBJ(benchmark::State& state) {
  FirstImportBesideYardstick(state, Format::kObj);
}
void BM_FirstImportBesideYardstick_DAE(benchmark::State& state) {
  FirstImportBesideYardstick(state, Format::kDae);
}
void BM_FirstImportBesideYardstick_STL(benchmark::State& state) {
  FirstImportBesideYardstick(state, Format::kStl);
}
void BM_FirstImportBesideYardstick_DXF(benchmark::State& state) {
  FirstImportBesideYardstick(state, Format::kDxf);
}

// What the first import of a model costs in memory (its template, compiled
// list and first instance), what a second copy costs, and, as the yardstick
// measured in the same run, what a copy costs that holds commands of its
// own (as every copy did before the instances shared their template's).
void BM_ImportCopyMemory(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) return state.SkipWithError("no OpenGL context");
  const std::string path = ModelPath(Format::kObj, static_cast<int>(state.range(0)));
  double first = 0.0, second = 0.0, own = 0.0;
  for (auto _ : state) {
    auto scene = std::make_unique<CScene>();
    malloc_trim(0);
    const double start = HeapMegabytes();
    std::unique_ptr<CQor3DObject> a(scene->ImportFile(path.c_str(), 0));
    const double afterFirst = HeapMegabytes();
    std::unique_ptr<CQor3DObject> b(scene->ImportFile(path.c_str(), 0));
    const double afterSecond = HeapMegabytes();
    std::unique_ptr<CQor3DObject> c(scene->ImportFile(path.c_str(), 0));
    c->GetCommands();  // asked for to change them: a copy of its own
    const double afterOwn = HeapMegabytes();
    first = afterFirst - start;
    second = afterSecond - afterFirst;
    own = afterOwn - afterSecond;
    state.PauseTiming();
    a.reset();
    b.reset();
    c.reset();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["first_MB"] = first;
  state.counters["second_copy_MB"] = second;
  state.counters["own_copy_MB"] = own;
  state.counters["second_over_first"] = first > 0.0 ? second / first : 0.0;
}

}  // namespace

BENCHMARK(BM_AssimpImport)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFileFirst)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFileRepeat)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Arguments: triangles, and 1 for the smooth sphere (0 for the grid that
// shares one normal).
BENCHMARK(BM_ImportBesideYardstick_OBJ)
    ->Args({19800, 1})
    ->Args({199080, 1})
    ->Args({20000, 0})
    ->Args({1000000, 0})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBesideYardstick_DAE)
    ->Args({19800, 1})
    ->Args({199080, 1})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBesideYardstick_STL)
    ->Args({19800, 1})
    ->Args({199080, 1})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBesideYardstick_DXF)
    ->Args({19800, 1})
    ->Args({199080, 1})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBesideYardstick_3DS)
    ->Args({19800, 1})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstImportBesideYardstick_OBJ)
    ->Arg(19800)
    ->Arg(199080)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstImportBesideYardstick_DAE)
    ->Arg(19800)
    ->Arg(199080)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstImportBesideYardstick_STL)
    ->Arg(19800)
    ->Arg(199080)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstImportBesideYardstick_DXF)
    ->Arg(19800)
    ->Arg(199080)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCopyMemory)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

int RunFirstImportChild(const char* path, const char* what) {
  if (!MakeSmallOffscreenContextCurrent()) return 2;
  const bool import = std::strcmp(what, "import") == 0;
  if (!import && std::strcmp(what, "yardstick") != 0) return 2;
  // The scene is made before the clock starts, as the program has its
  // scene before a person imports.
  auto scene = std::make_unique<CScene>();
  double cpu = 0.0, wall = 0.0;
  if (import) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    std::unique_ptr<CQor3DObject> instance(scene->ImportFile(path, 0));
    cpu = ThreadSeconds() - cpuStart;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!instance || instance->GetTypeCode() == 4) return 3;
    instance.release();  // the process ends at once: nothing is taken apart
  } else {
    cpu = AssimpSeconds(path, CAssimpImportPath::kPostProcessFlags, true, &wall);
  }
  std::printf("%.3f %.3f\n", 1000.0 * cpu, 1000.0 * wall);
  std::fflush(stdout);
  _exit(0);
}
