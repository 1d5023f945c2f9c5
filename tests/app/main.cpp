#include <gtest/gtest.h>

#include <cstdio>

#include "AppTestMain.h"
#include "VirtualDisplay.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display (the build lists them).
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // A display of the program's own: the keyboard focus of a shared one
  // would go to whichever test's window came last.
  VirtualDisplay display;
  if (!display.Start(1280, 1024)) {
    std::fprintf(stderr, "The window tests need Xvfb: %s\n", display.Error().c_str());
    return 1;
  }
  return RunAppTests(argc, argv);
}
