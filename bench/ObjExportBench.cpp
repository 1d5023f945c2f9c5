#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "OffscreenContext.h"

namespace {

// One object holding a grid of state.range(0) triangles (two per cell, each
// recorded as begin, normal, three vertices, end, the vertices shared with
// the neighbours as in a real mesh), exported to OBJ and MTL. The look-ups
// of vertices, normals and materials are hashed, so the time should grow
// linearly with the triangles.
void BM_ExportSelectionToObj(benchmark::State& state) {
  if (!MakeSmallOffscreenContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "dromlet-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const int triangles = static_cast<int>(state.range(0));
  const int columns = 250;
  auto scene = std::make_unique<CScene>();
  CQor3DObject* object = scene->CreateObject(CQor3DTypeCode::kGroup);
  scene->AddObject(object, 50.0f, 0.0f, 50.0f, 0);
  object->ClearCommands();
  CQor3DGLCommandArray& commands = object->GetCommands();
  commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kBothDiffuse, 0.5, 0.5, 0.5, 1.0));
  commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kBothShininess, 10.0));
  for (int t = 0; t < triangles; ++t) {
    const int cell = t / 2;
    const int row = cell / columns;
    const double x = cell % columns, y = row;
    const double corners[2][3][2] = {{{x, y}, {x + 1, y}, {x, y + 1}},
                                     {{x + 1, y}, {x + 1, y + 1}, {x, y + 1}}};
    commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kBeginTriangles, 0.0));
    commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kNormal, 0.0, 0.0, 1.0));
    for (const auto& corner : corners[t % 2])
      commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kVertex, corner[0] * 0.01, corner[1] * 0.01, 0.0));
    commands.Add(new CQor3DGLCommand(CQor3DGLCommand::kEndTriangles, 0.0));
  }
  const CString path((folder + "/mesh.obj").c_str());
  for (auto _ : state) {
    std::unique_ptr<float[]> box = scene->ExportSelectionToObj(path);
    if (!box) state.SkipWithError("the export failed");
    benchmark::DoNotOptimize(box.get());
  }
  state.SetComplexityN(triangles);
  state.counters["objBytes"] = static_cast<double>(std::filesystem::file_size(folder + "/mesh.obj"));
  scene.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportSelectionToObj)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
