#include <gtest/gtest.h>

#include <limits>

#include "CNumberText.h"

// Numbers as the grid and the captions show them: a value that shows as
// zero shows without a minus sign; every other keeps its own.
TEST(NumberTextTest, AZeroShowsWithoutASign) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-0.0, "0.00"},    {-0.004, "0.00"},
      {-1e-300, "0.00"}, {0.0, "0.00"},
      {-0.006, "-0.01"}, {-1.5, "-1.50"},
      {12.346, "12.35"}, {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(CNumberText::Fixed(c.value, 2), c.text) << c.value;
  EXPECT_EQ(CNumberText::Fixed(-0.4, 0), "0");
}
