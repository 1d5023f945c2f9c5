#include <gtest/gtest.h>

#include "AppTestMain.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display (the build lists them).
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  return RunAppTests(argc, argv);
}
