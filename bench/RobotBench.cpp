#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "CQor3DRobot2Joint.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "SceneBenchContext.h"

namespace {

// One solution of the arm's three angles: targets in turn within reach,
// beyond it, straight below and on the base.
void BM_ArmSolution(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  CQor3DRobot2Joint arm;
  arm.SetArmBasePosition(1.0, 1.0, 1.0);
  const double targets[4][3] = {{2.0, 2.0, 1.5}, {9.0, 0.0, 4.0}, {1.0, -1.0, 1.0}, {1.0, 1.0, 1.0}};
  int i = 0;
  for (auto _ : state) {
    const double* t = targets[i++ & 3];
    arm.SetEndPoint(t[0], t[1], t[2]);
    benchmark::DoNotOptimize(arm.GetShoulderAngle());
  }
}
BENCHMARK(BM_ArmSolution);

// A box of 12 triangles about the origin, standing in for a loaded part.
GLuint PartList() {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  const double s = 0.5;
  const double faces[6][4][3] = {
      {{-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}}, {{-s, -s, -s}, {-s, s, -s}, {s, s, -s}, {s, -s, -s}},
      {{-s, s, -s}, {-s, s, s}, {s, s, s}, {s, s, -s}}, {{-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {-s, -s, s}},
      {{s, -s, -s}, {s, s, -s}, {s, s, s}, {s, -s, s}}, {{-s, -s, -s}, {-s, -s, s}, {-s, s, s}, {-s, s, -s}}};
  for (const auto& face : faces)
    for (const auto& v : face) glVertex3dv(v);
  glEnd();
  glEndList();
  return list;
}

// One frame of N arms (second argument) in style 1, 3 or 10 (first), each
// reaching for its own target, outside immediate mode as a read document has
// them. Every arm is drawn anew on every frame.
void BM_FrameOfArms(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  auto scene = NewWindowScene();
  const GLuint part = PartList();
  const int style = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  for (int i = 0; i < count; ++i) {
    auto* arm = static_cast<CQor3DRobot2Joint*>(scene->CreateObject(CQor3DTypeCode::kRobot2Joint));
    const int row = i / 25, column = i % 25;
    const float x = 5.0f + 4.0f * static_cast<float>(column), z = 5.0f + 4.0f * static_cast<float>(row);
    scene->AddObject(arm, x, 0.5f, z, 0);
    arm->SetLinkLength(1.5);
    arm->SetEndPoint(x + 1.0, 2.0, z + 1.0);
    arm->SetJointRadius(0.2);
    if (style == 3) {
      arm->SetArmStyle3();
    } else if (style == 10) {
      arm->SetStyleLoadedModel();
      for (auto set : {&CQor3DRobot2Joint::SetHeadDisplayList, &CQor3DRobot2Joint::SetUpperArmDisplayList,
                       &CQor3DRobot2Joint::SetLowerArmDisplayList, &CQor3DRobot2Joint::SetBaseDisplayList})
        (arm->*set)(static_cast<int>(part));
    }
    arm->SetImmediateMode(false);
  }
  scene->ViewFront();
  TimeFrames(state, *scene);
  state.counters["arms"] = count;
  scene.reset();
  glDeleteLists(part, 1);
}
BENCHMARK(BM_FrameOfArms)->ArgsProduct({{1, 3, 10}, {25, 100}})->Unit(benchmark::kMillisecond);

}  // namespace
