#pragma once

#include <opencv2/core.hpp>

#include "CString.h"

// Writes pictures as JPEG files with libjpeg: quality 95, colour sampled
// 4:2:0, baseline, with a JFIF header, the form the drawing's images have
// always had. A picture of one channel is written grey; one of three is
// taken as blue, green, red; one of four as blue, green, red and a fourth
// channel JPEG cannot hold, which is dropped.
class CJpegImageWriter {
 public:
  static constexpr int kQuality = 95;

  // Writes the picture to the file at path, replacing it. False, with the
  // reason (a sentence naming the file) in *error, when the picture is empty
  // or of a kind above, or the file cannot be written whole.
  static bool Write(const char* path, const cv::Mat& image, CString* error);
};
