// Frames of display objects in each style beside their yardstick: the same
// triangles drawn by the driver from one compiled list (FrameYardstick.h).
// Each iteration draws one frame of the scene and then one of the
// yardstick, so that both meet the same load of a busy machine; the
// benchmark's time is the scene's frame, and the counters give the median
// frame of each, their ratio, and the triangles of the frame and per object.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CQor3DObject.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "FrameYardstick.h"
#include "Median.h"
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

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Times the scene's frames and the yardstick's, one after the other in each
// iteration. The first frame of each, which compiles the lists, is not timed.
void TimeDrawn(benchmark::State& state, Drawn& drawn) {
  using Clock = std::chrono::steady_clock;
  CScene& scene = *drawn.scene;
  scene.Draw(-1);
  glFinish();
  FrameYardstick capture;
  if (!capture.Capture(scene)) return state.SkipWithError("feedback failed");
  state.counters["triangles"] = static_cast<double>(capture.GetTriangleCount());
  state.counters["tris_per_object"] = static_cast<double>(capture.GetTriangleCount()) / drawn.objects;
  auto flat = capture.MakeScene(scene, kSceneBenchSize, kSceneBenchSize);
  flat->Draw(-1);
  glFinish();
  // The wall time of a frame, and the CPU time of the drawing thread alone:
  // what each object costs the program before the driver's rasteriser
  // threads take over, which other work on the machine disturbs less.
  struct Times {
    std::vector<double> wall, thread;
  };
  auto timeFrame = [](CScene& drawnScene, Times& times) {
    const double threadStart = ThreadSeconds();
    const Clock::time_point start = Clock::now();
    drawnScene.Draw(-1);
    glFinish();
    times.wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    times.thread.push_back(ThreadSeconds() - threadStart);
  };
  Times frames, yardsticks;
  int frame = 0;
  for (auto _ : state) {
    if (drawn.change) drawn.change(++frame);
    timeFrame(scene, frames);
    state.SetIterationTime(frames.wall.back());
    timeFrame(*flat, yardsticks);
  }
  auto report = [&state](const char* name, const std::vector<double>& sceneTimes,
                         const std::vector<double>& flatTimes) {
    const double sceneMs = 1000.0 * Median(sceneTimes), flatMs = 1000.0 * Median(flatTimes);
    const std::string prefix(name);
    state.counters[prefix + "frame_ms"] = sceneMs;
    state.counters[prefix + "yardstick_ms"] = flatMs;
    state.counters[prefix + "ratio"] = flatMs > 0.0 ? sceneMs / flatMs : 0.0;
  };
  report("", frames.wall, yardsticks.wall);
  report("thread_", frames.thread, yardsticks.thread);
}

// ---- Connections ----

// Connections in one style, raised and sloped so that the styles with legs
// draw them, outside immediate mode as a read document has them: 500 of
// each style, and for the growth 100 to 10,000 tubes and 100 and 1,000 slabs.
// Style 6 shows a box model.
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
  const int style = static_cast<int>(state.range(0));
  Drawn drawn{NewWindowScene(), {}, static_cast<int>(state.range(1))};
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
  TimeDrawn(state, drawn);
}
BENCHMARK(BM_ConnectionFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {500}})
    ->ArgsProduct({{7}, {100, 1000, 10000}})
    ->Args({0, 100})
    ->Args({0, 1000})
    ->ArgNames({"style", "count"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- Two-joint arms and robots ----

// 100 arms in a style, each reaching for its own target; with moving 1 the
// targets move every frame, with moving 2 the bases and the targets, as in a
// played animation.
void BM_ArmFrame(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const int style = static_cast<int>(state.range(0));
  const int moving = static_cast<int>(state.range(1));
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
  if (moving == 1) {
    drawn.change = [arms](int frame) {
      const double lift = 0.25 * std::sin(0.1 * frame);
      for (CQor3DObject* arm : arms)
        arm->SetEndPoint(arm->GetPositionX() + 1.0, 2.0 + lift, arm->GetPositionZ() + 1.0);
    };
  } else if (moving == 2) {
    // The bases move as well, as a played animation carries the arms about.
    std::vector<double> homes;
    for (CQor3DObject* arm : arms) homes.push_back(arm->GetPositionX());
    drawn.change = [arms, homes](int frame) {
      const double shift = 0.25 * std::sin(0.1 * frame);
      for (std::size_t i = 0; i < arms.size(); ++i) {
        CQor3DObject* arm = arms[i];
        arm->SetPositionX(homes[i] + shift);
        arm->SetEndPoint(homes[i] + shift + 1.0, 2.0, arm->GetPositionZ() + 1.0);
      }
    };
  }
  drawn.scene->ViewFront();
  TimeDrawn(state, drawn);
}
BENCHMARK(BM_ArmFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {0, 1, 2}})
    ->ArgNames({"style", "moving"})
    ->UseManualTime()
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
  TimeDrawn(state, drawn);
}
BENCHMARK(BM_RobotFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Value widgets and output containers ----

// 20 labelled widgets of a type, in a container (a column) or standing on
// their own in a row; with changing set every value changes every frame.
void BM_WidgetFrame(benchmark::State& state) {
  if (!MakeSceneContextCurrent()) return state.SkipWithError("no offscreen OpenGL context");
  const int type = static_cast<int>(state.range(0));
  const bool contained = state.range(1) != 0;
  const bool changing = state.range(2) != 0;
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
  TimeDrawn(state, drawn);
}
BENCHMARK(BM_WidgetFrame)
    ->ArgsProduct({{kGaugeType, kBarGraphType}, {0, 1}, {0, 1}})
    ->Args({kGenericOutputType, 1, 0})
    ->ArgNames({"type", "contained", "changing"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
