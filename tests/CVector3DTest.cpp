/*
 * Checks three CVector3D operations: Euler-angle rotation, point transform by a 4x4 matrix, and
 * chained Add. Rotation cases run as a parameterised suite, with each case named so a failure
 * shows which axis turn went wrong.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CVector3D.h"

namespace {

struct RotationCase {
  const char* name;
  double aboutZ, aboutY, aboutX;
  CVector3D in, out;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class RotateDegreesTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotateDegreesTest, TurnsAxesIntoEachOther) {
  const RotationCase& c = GetParam();
  CVector3D v = c.in;
  v.RotateDegrees(c.aboutZ, c.aboutY, c.aboutX);
  // The 1e-12 tolerance allows for the tiny residue that sin and cos of 90 degrees leave where an
  // exact zero is expected.
  EXPECT_NEAR(v.GetX(), c.out.GetX(), 1e-12);
  EXPECT_NEAR(v.GetY(), c.out.GetY(), 1e-12);
  EXPECT_NEAR(v.GetZ(), c.out.GetZ(), 1e-12);
}

// The last argument turns each case's name into the test's name, so case names must stay unique
// and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Axes, RotateDegreesTest,
    ::testing::Values(RotationCase{"YOntoZAboutX", 0, 0, 90, {0, 1, 0}, {0, 0, 1}},
                      RotationCase{"XOntoYAboutZ", 90, 0, 0, {1, 0, 0}, {0, 1, 0}},
                      RotationCase{"ZOntoXAboutY", 0, 90, 0, {0, 0, 1}, {1, 0, 0}},
                      // X is applied first even though it is the last argument:
                      // (0,1,0) about X by 90 gives (0,0,1), then about Y by 90 gives (1,0,0).
                      RotationCase{"XBeforeY", 0, 90, 90, {0, 1, 0}, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<RotationCase>& rotation) { return std::string(rotation.param.name); });

TEST(CVector3DTest, TransformPointUsesColumnMajorTranslation) {
  double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  CVector3D v(4, 5, 6);
  v.TransformPoint(identity);
  EXPECT_EQ(v.GetX(), 4);
  EXPECT_EQ(v.GetY(), 5);
  EXPECT_EQ(v.GetZ(), 6);

  // Elements 12, 13 and 14 (1, 2, 3) move (4,5,6) to (5,7,9). The 99 in element 15 leaves the
  // result unscaled.
  double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 99};
  v.TransformPoint(moved);
  EXPECT_EQ(v.GetX(), 5);
  EXPECT_EQ(v.GetY(), 7);
  EXPECT_EQ(v.GetZ(), 9);
}

TEST(CVector3DTest, AddChains) {
  CVector3D v;
  // The second Add acts on v itself, so Add returns the vector it changed.
  v.Add(1, 2, 3).Add(1, 1, 1);
  EXPECT_EQ(v.GetX(), 2);
  EXPECT_EQ(v.GetY(), 3);
  EXPECT_EQ(v.GetZ(), 4);
}

}  // namespace
