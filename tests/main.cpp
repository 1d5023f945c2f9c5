#include <gtest/gtest.h>

#include <opencv2/core/utils/logger.hpp>

#include <filesystem>

#include "CTempFolder.h"

// Leaks the sanitizer finds inside the system's OpenGL and font libraries:
// they keep caches for the life of the process and are not ours to mend.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libfontconfig.so\n"
         // Assimp 5.2 loses some of its own objects on broken model files.
         "leak:libassimp.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  // Several tests feed the image loader files it cannot read on purpose; the
  // loader's own warnings about them would only bury the test output.
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // The program keeps its private temporary folder for the session; a test
  // run is a session that leaves nothing behind.
  std::error_code ignored;
  std::filesystem::remove_all(CTempFolder::Path().str(), ignored);
  return result;
}
