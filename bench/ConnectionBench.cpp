#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "SceneBenchContext.h"

namespace {

// One frame of 500 connections, raised and sloped so that every style with
// legs draws them, outside immediate mode as a read document has them: in
// the eight styles in turn (argument 8), or all in one style (0 to 7).
void BM_FrameOf500Connections(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  auto scene = NewWindowScene();
  void (CQor3DObject::*const styles[8])() = {
      &CQor3DObject::SetStyleSlab,        &CQor3DObject::SetStyleRollers,
      &CQor3DObject::SetStyleDoubleSlab,  &CQor3DObject::SetStyleArrow,
      &CQor3DObject::SetStyleRollersAlt,  &CQor3DObject::SetStyleRails,
      &CQor3DObject::SetStyleLoadedModel, &CQor3DObject::SetStyleTube};
  for (int i = 0; i < 500; ++i) {
    CQor3DObject* connection = scene->CreateObject(CQor3DTypeCode::kConnection);
    const int row = i / 25, column = i % 25;
    const float x = 5.0f + 4.0f * static_cast<float>(column), z = 5.0f + 4.0f * static_cast<float>(row);
    scene->AddObject(connection, x, 2.0f, z, 0);
    connection->SetEndPoint(x + 3.0, 3.0, z + 1.0);
    const int style = state.range(0) == 8 ? i % 8 : static_cast<int>(state.range(0));
    (connection->*styles[style])();
    connection->MarkGeometryDirty();
    connection->SetImmediateMode(false);
  }
  scene->ViewFront();
  TimeFrames(state, *scene);
  scene.reset();
}
BENCHMARK(BM_FrameOf500Connections)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// One step of dragging the end of a 100-unit roller connection: the end
// point moves, and the next frame rebuilds its geometry (66 rollers and the
// legs) and its transform.
void BM_RollerConnectionDragStep(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  auto scene = NewWindowScene();
  CQor3DObject* connection = scene->CreateObject(CQor3DTypeCode::kConnection);
  scene->AddObject(connection, 0.0f, 2.0f, 0.0f, 0);
  connection->SetImmediateMode(false);
  double end = 100.0;
  for (auto _ : state) {
    end = end == 100.0 ? 99.99 : 100.0;
    connection->SetEndPoint(end, 2.0, 0.0);
    connection->Draw();
    glFinish();
  }
  scene.reset();
}
BENCHMARK(BM_RollerConnectionDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
