/*
 * Checks the pixels that widget objects, made from type codes 21, 20 and 22, draw in a fixed view.
 * Each test builds its widget with Widget, which adds it to the scene at the origin and sets its
 * colours, then calls Show and samples pixels in view coordinates through At or AtPolar. The gauge
 * tests share kTick to find where each tick and the needle should fall. The bar tests repeat one
 * set of checks for both orientations. The label test counts yellow pixels within bands of rows.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>

#include "DocumentTestSupport.h"
#include "WidgetTestSupport.h"

namespace {

// Body red, detail blue (opaque), text yellow: each part tells by its colour.
class WidgetDrawingTest : public DisplayObjectTest {
 protected:
  CQor3DObject* Widget(int code) {
    CQor3DObject* widget = scene->CreateObject(code);
    scene->AddObject(widget, 0, 0, 0, 0);
    widget->SetColor(1, 0, 0);
    widget->SetAuxColor(0, 0, 1, 1);
    widget->SetAuxVector(1, 1, 0);
    return widget;
  }
  // The view is applied before every draw, so each sample reads against the same projection over
  // -0.6 to 0.6 on both axes.
  void Show(CQor3DObject* widget) {
    view.Apply();
    widget->Draw();
  }
  bool Body(double x, double y) const { return IsColor(view.At(x, y), 1, 0, 0); }
  bool Detail(double x, double y) const { return IsColor(view.At(x, y), 0, 0, 1); }

  const WidgetView view{-0.6, 0.6, -0.6, 0.6};
};

// The scale spans 225 degrees in 11 equal steps, so tick i sits at 205 - i·kTick degrees: tick 0
// at 205 and tick 10 at about 0.45.
constexpr double kTick = 225.0 / 11.0;

TEST_F(WidgetDrawingTest, TheNeedlePointsAtTickTenTimesTheValue) {
  CQor3DObject* gauge = Widget(21);
  for (double value : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(value);
    gauge->SetValue(value);
    Show(gauge);
    // A value of 0.5 points at tick 5, at 205 - 5·20.45 ≈ 102.7 degrees; the needle is sampled at
    // radius 0.17 and the dial 30 degrees to either side.
    const double along = 205.0 - 10 * value * kTick;
    EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.17, along), 0, 0, 1)) << "needle";
    EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.17, along + 30), 1, 0, 0)) << "dial beside the needle";
    EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.17, along - 30), 1, 0, 0)) << "dial beside the needle";
  }
}

TEST_F(WidgetDrawingTest, TheDialHasElevenTicksFromLowerLeftToRight) {
  CQor3DObject* gauge = Widget(21);
  Show(gauge);
  // Round the circle just inside the ticks' bases: runs of the detail colour.
  int runs = 0;
  bool inTick = false;
  // 1440 quarter-degree steps make one full turn, from 210 down to -149.75 degrees, so no tick is
  // sampled twice.
  for (int step = 0; step < 1440; ++step) {
    const double degrees = 210.0 - step * 0.25;  // starts between tick 0 and the needle's rest
    const bool detail = IsColor(view.AtPolar(0, 0, 0.395, degrees), 0, 0, 1);
    // A run is counted only on a change from non-detail to detail, so a tick counts once however
    // many samples it spans.
    if (detail && !inTick) ++runs;
    inTick = detail;
  }
  EXPECT_EQ(runs, 11);
  for (int i = 0; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.395, 205.0 - i * kTick), 0, 0, 1));
  }
}

// A green 4-pixel bitmap becomes a texture. Only the gauge's face and the bar's body should take
// it, while tick 5, the needle and the rod stay blue and 2D texturing is off after the bar is
// drawn.
TEST_F(WidgetDrawingTest, TheTextureCoversTheDialFaceButNotTheTicksOrTheRod) {
  const std::string folder = TestFolder("widget-drawing-test");
  WriteFileBytes(folder + "green.bmp", BitmapBytes(4, 0, 255, 0));
  const int green = scene->LoadTextureFile((folder + "green.bmp").c_str(), (folder + "green.bmp").c_str());
  // A negative id means the load failed, and ASSERT stops the test before any widget is given that
  // id.
  ASSERT_GE(green, 0);

  CQor3DObject* gauge = Widget(21);
  gauge->SetTextureId(green);
  Show(gauge);
  EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.3, 300), 0, 1, 0)) << "dial face";
  EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.395, 205.0 - 5 * kTick), 0, 0, 1)) << "tick 5";
  EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.17, 205.0), 0, 0, 1)) << "needle";

  CQor3DObject* bar = Widget(20);
  bar->SetOrientation(1);
  bar->SetValue(0.5);
  bar->SetTextureId(green);
  Show(bar);
  EXPECT_TRUE(HasColor(view.At(0.2, -0.3), 0, 1, 0)) << "bar";
  EXPECT_TRUE(HasColor(view.At(0.0, 0.2), 0, 0, 1)) << "rod";
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);

  // A texture index the table does not have draws as without a texture.
  for (int id : {green + 1, 7, -5}) {
    SCOPED_TRACE(id);
    gauge->SetTextureId(id);
    Show(gauge);
    // Each bad id must leave the face in its red body colour and raise no GL error.
    EXPECT_TRUE(HasColor(view.AtPolar(0, 0, 0.3, 300), 1, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(WidgetDrawingTest, TheBarCoversNinetyPercentOfTheValueAlongItsOrientation) {
  CQor3DObject* bar = Widget(20);
  for (bool standing : {true, false}) {
    // Along the bar's axis a from the scale's start, and across it by c.
    auto at = [&](double a, double c) { return standing ? view.At(c, a) : view.At(a, c); };
    SCOPED_TRACE(standing ? "standing" : "lying");
    bar->SetOrientation(standing ? 1 : 0);

    bar->SetValue(0.5);
    Show(bar);
    EXPECT_TRUE(HasColor(at(-0.35, 0.2), 1, 0, 0));
    EXPECT_TRUE(HasColor(at(-0.07, 0.2), 1, 0, 0)) << "the bar reaches -0.05";
    EXPECT_EQ(at(-0.03, 0.2), kBackground) << "and ends there";
    EXPECT_TRUE(HasColor(at(0.3, 0.0), 0, 0, 1)) << "the rod runs on to 0.4";
    EXPECT_EQ(at(0.3, -0.2), kBackground) << "ticks point one way only";
    EXPECT_TRUE(HasColor(at(-0.5, 0.25), 1, 0, 0)) << "tick 0 is long";

    bar->SetValue(0.0);
    Show(bar);
    EXPECT_EQ(at(-0.35, 0.2), kBackground) << "no bar for 0";
    EXPECT_TRUE(HasColor(at(-0.35, 0.0), 0, 0, 1)) << "the rod is still there";

    bar->SetValue(1.0);
    Show(bar);
    EXPECT_TRUE(HasColor(at(0.38, 0.2), 1, 0, 0)) << "1 fills the scale to 0.4";
    EXPECT_EQ(at(0.45, 0.2), kBackground);
  }
}

TEST_F(WidgetDrawingTest, TheGenericOutputShowsItsTwoLabelsOnTheFrontFace) {
  // A device context on the stack is handed to CreateLabelFont before the output widget is drawn.
  HDC__ dc;
  scene->CreateLabelFont(&dc);
  CQor3DObject* output = Widget(22);
  Show(output);
  EXPECT_TRUE(HasColor(view.At(0.0, 0.0), 1, 0, 0));
  // Counts exactly yellow pixels across the full width, from the row of bottom up to but not
  // including the row of top.
  auto yellowIn = [&](double bottom, double top) {
    int n = 0;
    for (int y = view.PixelY(bottom); y < view.PixelY(top); ++y)
      for (int x = 0; x < GLTestContext::kWidth; ++x) n += IsColor(ReadPixel(x, y), 1, 1, 0) ? 1 : 0;
    return n;
  };
  // With no labels set, the whole view holds no yellow at all.
  EXPECT_EQ(yellowIn(-0.6, 0.6), 0);

  output->SetLabel1("TOP");
  output->SetLabel2("mid");
  output->SetLabel3("never shown");
  Show(output);
  EXPECT_GT(yellowIn(0.25, 0.5), 20) << "label 1 hangs from the top edge";
  EXPECT_GT(yellowIn(0.0, 0.2), 20) << "label 2 stands on the middle line";
  EXPECT_EQ(yellowIn(-0.6, -0.05), 0) << "label 3 is not drawn";
}

}  // namespace
