/*
 * Checks that the type codes keep the fixed numbers that documents store, and that each kind
 * predicate answers true for exactly its listed codes. The first test compares each named constant
 * with its stored number. The second runs every code from -2 to 30 through each predicate, so a
 * code added to or dropped from a kind fails with the kind's name and the code.
 */
#include <gtest/gtest.h>

#include <set>

#include "CQor3DTypeCode.h"

namespace {

typedef CQor3DTypeCode T;

// The codes are the document format's: every name keeps its number.
TEST(CQor3DTypeCodeTest, EachNameKeepsTheCodeDocumentsStore) {
  struct Case {
    const char* name;
    int code;
    int stored;
  };
  const Case cases[] = {
      {"group", T::kGroup, 0},
      {"pyramid", T::kPyramid, 1},
      {"sphere", T::kSphere, 2},
      {"cylinder", T::kCylinder, 3},
      {"cube", T::kCube, 4},
      {"connection", T::kConnection, 5},
      {"robot", T::kRobot, 6},
      {"skew", T::kSkew, 7},
      {"skew 2", T::kSkew2, 8},
      {"proportional vertex solid", T::kProportionalVertexSolid, 9},
      {"two-joint arm", T::kRobot2Joint, 10},
      {"filled cylinder", T::kFilledCylinder, 11},
      {"vertex solid", T::kVertexSolid, 16},
      {"department", T::kDepartment, 17},
      {"nested animation", T::kNestedAnimation, 18},
      {"nested animation ext", T::kNestedAnimationExt, 19},
      {"bar graph", T::kBarGraph, 20},
      {"gauge", T::kGauge, 21},
      {"generic output", T::kGenericOutput, 22},
      {"output container", T::kOutputContainer, 23},
      {"loaded object", T::kLoadedObject, 24},
      {"cone", T::kCone, 25},
  };
  // The name goes with each failure, since two bare numbers would not say which constant moved.
  for (const Case& c : cases) EXPECT_EQ(c.code, c.stored) << c.name;
}

// Each kind answers yes for its codes and no for every other code around.
TEST(CQor3DTypeCodeTest, EachKindHoldsExactlyItsCodes) {
  struct Case {
    const char* kind;
    bool (*is)(int);
    std::set<int> codes;
  };
  const Case cases[] = {
      {"vertex solid", &T::IsVertexSolid, {9, 16}},
      {"nested animation", &T::IsNestedAnimation, {18, 19}},
      {"quadric", &T::IsQuadric, {2, 3, 11, 25}},
      {"primitive", &T::IsPrimitive, {1, 2, 3, 4, 11, 25}},
  };
  for (const Case& c : cases) {
    // The range runs past both ends of the listed codes, so -2, -1, 0 and 26 to 30 must answer
    // false for every kind.
    for (int code = -2; code <= 30; ++code)
      EXPECT_EQ(c.is(code), c.codes.count(code) == 1) << c.kind << " " << code;
  }
}

}  // namespace
