#include <gtest/gtest.h>

#include <opencv2/core/utils/logger.hpp>

int main(int argc, char** argv) {
  // Several tests feed the image loader files it cannot read on purpose; the
  // loader's own warnings about them would only bury the test output.
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
