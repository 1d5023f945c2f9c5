// Frames of display objects in each style beside their yardstick: the same
// triangles drawn by the driver from one compiled list (FrameYardstick.h).
// The first argument of each benchmark is 0 for the scene's own frame and 1
// for the yardstick's, so that the two run one after the other; the counters
// give the triangles of the frame and per object. Besides the time of a
// frame they report the CPU time of every thread of the process (the
// rasteriser's too), which a machine busy with other work disturbs less.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "CQor3DObject.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "FrameYardstick.h"
#include "SceneBenchContext.h"

namespace {

constexpr int kConnectionType = CQor3DTypeCode::kConnection;
constexpr int kRobotType = CQor3DTypeCode::kRobot;
constexpr int kArmType = CQor3DTypeCode::kRobot2Joint;
constexpr int kBarGraphType = CQor3DTypeCode::kBarGraph;
constexpr int kGaugeType = CQor3DTypeCode::kGauge;
constexpr int kGenericOutputType = CQor3DTypeCode::kGenericOutput;
constexpr int kContainerType = CQor3DTypeCode::kOutputContainer;

// What a benchmark draws: the scene, and what changes before each frame.
struct Drawn {
  std::unique_ptr<CScene> scene;
  std::function<void(int frame)> change;
  int objects = 0;  // the display objects that count for the triangles per object
};

// Times the scene's frames (yardstick off) or the yardstick's. The first
// frame, which compiles the lists, is not timed.
void TimeDrawn(benchmark::State& state, Drawn& drawn, bool yardstick) {
  CScene& scene = *drawn.scene;
  scene.Draw(-1);
  glFinish();
  FrameYardstick capture;
  if (!capture.Capture(scene, yardstick)) return state.SkipWithError("feedback failed");
  state.counters["triangles"] = static_cast<double>(capture.GetTriangleCount());
  state.counters["tris_per_object"] = static_cast<double>(capture.GetTriangleCount()) / drawn.objects;
  if (yardstick) {
    auto flat = capture.MakeScene(scene, kSceneBenchSize, kSceneBenchSize);
    TimeFrames(state, *flat);
    flat.reset();
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (drawn.change) drawn.change(++frame);
    scene.Draw(-1);
    glFinish();
  }
}

// ---- Connections ----

// 500 connections in one style, raised and sloped so that the styles with
// legs draw them, outside immediate mode as a read document has them. Style
// 6 shows a box model.
GLuint BoxList() {
  static GLuint list = 0;
  if (list != 0) return list;
  list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  const double s = 0.5;
  const double faces[6][4][3] = {
      {{-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}}, {{-s, -s, -s}, {-s, s, -s}, {s, s, -s}, {s, -s, -s}},
      {{-s, s, -s}, {-s, s, s}, {s, s, s}, {s, s, -s}}, {{-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {-s, -s, s}},
      {{s, -s, -s}, {s, s, -s}, {s, s, s}, {s, -s, s}}, {{-s, -s, -s}, {-s, -s, s}, {-s, s, s}, {-s, s, -s}}};
  const double normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    glNormal3dv(normals[f]);
    for (const auto& v : faces[f]) glVertex3dv(v);
  }
  glEnd();
  glEndList();
  return list;
}

void BM_ConnectionFrame(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  void (CQor3DObject::*const styles[8])() = {
      &CQor3DObject::SetStyleSlab,        &CQor3DObject::SetStyleRollers,
      &CQor3DObject::SetStyleDoubleSlab,  &CQor3DObject::SetStyleArrow,
      &CQor3DObject::SetStyleRollersAlt,  &CQor3DObject::SetStyleRails,
      &CQor3DObject::SetStyleLoadedModel, &CQor3DObject::SetStyleTube};
  const int style = static_cast<int>(state.range(1));
  Drawn drawn{NewWindowScene(), {}, 500};
  for (int i = 0; i < drawn.objects; ++i) {
    CQor3DObject* connection = drawn.scene->CreateObject(kConnectionType);
    const float x = 5.0f + 4.0f * (i % 25), z = 5.0f + 4.0f * (i / 25);
    drawn.scene->AddObject(connection, x, 2.0f, z, 0);
    connection->SetEndPoint(x + 3.0, 3.0, z + 1.0);
    (connection->*styles[style])();
    if (style == 6) connection->SetModelDisplayList(static_cast<int>(BoxList()));
    connection->MarkGeometryDirty();
    connection->SetImmediateMode(false);
  }
  drawn.scene->ViewFront();
  TimeDrawn(state, drawn, state.range(0) != 0);
}
BENCHMARK(BM_ConnectionFrame)
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, 7, 1)})
    ->ArgNames({"yardstick", "style"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// ---- Two-joint arms and robots ----

// 100 arms in a style, each reaching for its own target; with moving set the
// targets move every frame, as in a played animation.
void BM_ArmFrame(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const int style = static_cast<int>(state.range(1));
  const bool moving = state.range(2) != 0;
  Drawn drawn{NewWindowScene(), {}, 100};
  void (CQor3DObject::*const frameStyles[10])() = {nullptr,
                                                   &CQor3DObject::SetArmStyle1,
                                                   &CQor3DObject::SetArmStyle2,
                                                   &CQor3DObject::SetArmStyle3,
                                                   &CQor3DObject::SetArmStyle4,
                                                   &CQor3DObject::SetArmStyle5,
                                                   &CQor3DObject::SetArmStyle6,
                                                   &CQor3DObject::SetArmStyle7,
                                                   &CQor3DObject::SetArmStyle8,
                                                   &CQor3DObject::SetArmStyle9};
  std::vector<CQor3DObject*> arms;
  for (int i = 0; i < drawn.objects; ++i) {
    auto* arm = static_cast<CQor3DRobot2Joint*>(drawn.scene->CreateObject(kArmType));
    const float x = 5.0f + 4.0f * (i % 25), z = 5.0f + 4.0f * (i / 25);
    drawn.scene->AddObject(arm, x, 0.5f, z, 0);
    arm->SetLinkLength(1.5);
    arm->SetEndPoint(x + 1.0, 2.0, z + 1.0);
    arm->SetJointRadius(0.2);
    if (style == 10) {
      arm->SetStyleLoadedModel();
      const int part = static_cast<int>(BoxList());
      arm->SetHeadDisplayList(part);
      arm->SetUpperArmDisplayList(part);
      arm->SetLowerArmDisplayList(part);
      arm->SetBaseDisplayList(part);
    } else {
      (arm->*frameStyles[style])();
    }
    arm->SetImmediateMode(false);
    arms.push_back(arm);
  }
  if (moving) {
    drawn.change = [arms](int frame) {
      const double lift = 0.25 * std::sin(0.1 * frame);
      for (CQor3DObject* arm : arms)
        arm->SetEndPoint(arm->GetPositionX() + 1.0, 2.0 + lift, arm->GetPositionZ() + 1.0);
    };
  }
  drawn.scene->ViewFront();
  TimeDrawn(state, drawn, state.range(0) != 0);
}
BENCHMARK(BM_ArmFrame)
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(1, 10, 1), {0, 1}})
    ->ArgNames({"yardstick", "style", "moving"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// 100 robots (type 6), each turned toward its end point.
void BM_RobotFrame(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  Drawn drawn{NewWindowScene(), {}, 100};
  for (int i = 0; i < drawn.objects; ++i) {
    CQor3DObject* robot = drawn.scene->CreateObject(kRobotType);
    const float x = 5.0f + 4.0f * (i % 25), z = 5.0f + 4.0f * (i / 25);
    drawn.scene->AddObject(robot, x, 1.0f, z, 0);
    robot->SetEndPoint(x + 2.0, 1.5, z + 1.0);
    robot->SetImmediateMode(false);
  }
  drawn.scene->ViewFront();
  TimeDrawn(state, drawn, state.range(0) != 0);
}
BENCHMARK(BM_RobotFrame)
    ->ArgsProduct({{0, 1}})
    ->ArgNames({"yardstick"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// ---- Value widgets and output containers ----

// 20 labelled widgets of a type, in a container (a column) or standing on
// their own in a row; with changing set every value changes every frame.
void BM_WidgetFrame(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const int type = static_cast<int>(state.range(1));
  const bool contained = state.range(2) != 0;
  const bool changing = state.range(3) != 0;
  HDC__ dc;
  Drawn drawn{NewWindowScene(), {}, 20};
  drawn.scene->CreateLabelFont(&dc);
  CQor3DObject* container = nullptr;
  if (contained) {
    container = drawn.scene->CreateObject(kContainerType);
    drawn.scene->AddObject(container, 30.0f, 0.5f, 30.0f, 0);
    container->SetOrientation(0);
    container->SetSizeX(20.0f);
  }
  std::vector<CQor3DObject*> widgets;
  for (int i = 0; i < drawn.objects; ++i) {
    CQor3DObject* widget = drawn.scene->CreateObject(type);
    drawn.scene->AddObject(widget, contained ? 30.0f : 20.0f + 1.2f * i, 0.5f, 30.0f, 0);
    widget->SetLabel1("Pump");
    widget->SetLabel2("bar");
    widget->SetLabel3("12");
    widget->SetValue(0.5);
    if (container) container->AddOutput(widget);
    widgets.push_back(widget);
  }
  if (changing) {
    drawn.change = [widgets](int frame) {
      for (std::size_t i = 0; i < widgets.size(); ++i)
        widgets[i]->SetValue(0.5 + 0.5 * std::sin(0.1 * frame + i));
    };
  }
  drawn.scene->ViewFront();
  TimeDrawn(state, drawn, state.range(0) != 0);
}
BENCHMARK(BM_WidgetFrame)
    ->ArgsProduct({{0, 1}, {kGaugeType, kBarGraphType}, {0, 1}, {0, 1}})
    ->Args({0, kGenericOutputType, 1, 0})
    ->Args({1, kGenericOutputType, 1, 0})
    ->ArgNames({"yardstick", "type", "contained", "changing"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
