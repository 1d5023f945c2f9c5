#pragma once
// Shared by the robot tests: arms from the scene's factory, and where the
// three angles of an arm put its elbow and tip, through the frames the
// drawing turns by.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CQor3DRobot2Joint.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "GLTestContext.h"

struct Vec3 {
  double x, y, z;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  double Length() const { return std::sqrt(Dot(*this)); }
};

// glRotated(degrees, 1, 0, 0) and glRotated(degrees, 0, 1, 0) on a vector.
inline Vec3 TurnAboutX(const Vec3& v, double degrees) {
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
inline Vec3 TurnAboutY(const Vec3& v, double degrees) {
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Relative to the base: the first link runs along +Y after the yaw about Y
// and the shoulder about X; the second along -Y of that frame turned by the
// elbow about X.
struct ArmPoints {
  Vec3 elbow, tip;
};
inline ArmPoints PointsOf(CQor3DRobot2Joint& arm) {
  const double L = arm.GetLinkLength();
  auto place = [&](const Vec3& v) {
    return TurnAboutY(TurnAboutX(v, arm.GetShoulderAngle()), arm.GetBaseYaw());
  };
  const Vec3 elbow = place({0, L, 0});
  return {elbow, elbow + place(TurnAboutX({0, -L, 0}, arm.GetElbowAngle()))};
}

inline Vec3 PositionOf(CQor3DObject& o) { return {o.GetPositionX(), o.GetPositionY(), o.GetPositionZ()}; }
inline Vec3 TargetOf(CQor3DObject& o) { return {o.GetEndPointX(), o.GetEndPointY(), o.GetEndPointZ()}; }

// An arm from the factory, as reset: base and target at the origin, style 1.
inline CQor3DRobot2Joint* NewArm(CScene& scene) {
  CQor3DObject* object = scene.CreateObject(CQor3DTypeCode::kRobot2Joint);
  EXPECT_NE(object, nullptr);
  return static_cast<CQor3DRobot2Joint*>(object);
}

// The drawing stands half a unit below the position and the target.
constexpr double kDrawnDrop = 0.5;

// A scene and a factory arm of its own for each test.
class RobotArmTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    scene = std::make_unique<CScene>("/tmp/");
    arm.reset(NewArm(*scene));
  }
  void TearDown() override {
    arm.reset();
    scene.reset();
    GLTest::TearDown();
  }
  std::unique_ptr<CScene> scene;
  std::unique_ptr<CQor3DRobot2Joint> arm;
};
