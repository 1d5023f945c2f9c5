#pragma once
// Shared by the tests of the value widgets, the output container and the
// department: probes that open the widgets' protected state, a front view
// with world-to-pixel helpers, and colour checks.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CQor3DBarGraph.h"
#include "CQor3DGauge.h"
#include "CQor3DGenericOutput.h"
#include "CQor3DOutputContainer.h"
#include "CScene.h"
#include "GLTestContext.h"

// The geometry-dirty flag of any object.
struct GeometryDirty : CQor3DObject {
  static bool& Of(CQor3DObject* object) { return object->*(&GeometryDirty::m_geometryDirty); }
};

// A widget class with its label state open to the test.
template <class Widget>
class LabelProbe : public Widget {
 public:
  using Widget::m_labelExtents;
  using Widget::m_textChanged;
};

// A scene on a fresh offscreen context, for the display object tests.
class DisplayObjectTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    scene = std::make_unique<CScene>();
  }
  void TearDown() override {
    scene.reset();
    GLTest::TearDown();
  }
  // An object of the type code made by the factory and added at (x, y, z).
  CQor3DObject* Add(int code, float x = 10.0f, float y = 0.0f, float z = 10.0f) {
    CQor3DObject* object = scene->CreateObject(code);
    scene->AddObject(object, x, y, z, 0);
    return object;
  }

  std::unique_ptr<CScene> scene;
};

// Makes an object of a probe class as the scene's factory would (reset
// right after construction) and adds it to the scene at (x, y, z).
template <class Probe>
Probe* AddProbe(CScene& scene, float x = 0.0f, float y = 0.0f, float z = 0.0f) {
  Probe* probe = new Probe;
  probe->ResetToDefaults();
  scene.AddObject(probe, x, y, z, 0);
  return probe;
}

// An orthographic front view of [left, right] x [bottom, top], unlit, the
// frame cleared to transparent black.
struct WidgetView {
  double left, right, bottom, top;

  void Apply() const { ClearToFrontView(left, right, bottom, top); }
  int PixelX(double x) const { return static_cast<int>((x - left) / (right - left) * GLTestContext::kWidth); }
  int PixelY(double y) const {
    return static_cast<int>((y - bottom) / (top - bottom) * GLTestContext::kHeight);
  }
  Rgba At(double x, double y) const { return ReadPixel(PixelX(x), PixelY(y)); }
  // The pixel at distance r from (cx, cy) in the direction of the angle in
  // degrees from +X.
  Rgba AtPolar(double cx, double cy, double r, double degrees) const {
    const double a = degrees * 3.141592653589793 / 180.0;
    return At(cx + r * std::cos(a), cy + r * std::sin(a));
  }
};

const Rgba kBackground{0, 0, 0, 0};

// True when the pixel's red, green and blue are within 3 of the 0..1 colour.
inline bool IsColor(const Rgba& got, double r, double g, double b) {
  auto near = [](uint8_t c, double v) { return std::abs(c - v * 255.0) <= 3.0; };
  return near(got.r, r) && near(got.g, g) && near(got.b, b);
}

inline ::testing::AssertionResult HasColor(const Rgba& got, double r, double g, double b) {
  if (IsColor(got, r, g, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), expected (" << r * 255
         << ", " << g * 255 << ", " << b * 255 << ")";
}
