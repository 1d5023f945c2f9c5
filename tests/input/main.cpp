#include <gtest/gtest.h>

#include <cstdio>

#include "AppTestMain.h"
#include "VirtualDisplay.h"

// Screens of the sizes the tests give the frame: a laptop's and a desktop's.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // Real input goes to whatever window is under the pointer or has the
  // focus: these tests run on a display of their own.
  VirtualDisplay display;
  if (!display.Start(1920, 1080)) {
    std::fprintf(stderr, "The input tests need Xvfb: %s\n", display.Error().c_str());
    return 1;
  }
  return RunAppTests(argc, argv);
}
