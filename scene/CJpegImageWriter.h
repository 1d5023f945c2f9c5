#pragma once

#include <opencv2/core.hpp>

#include <vector>

#include "CString.h"
#include "WinTypes.h"

// Writes pictures as JPEG files with libjpeg: quality 95, colour sampled
// 4:2:0, baseline, with a JFIF header, the form the drawing's images have
// always had. A picture of one channel is written grey; one of three is
// taken as blue, green, red; one of four as blue, green, red and a fourth
// channel JPEG cannot hold, which is dropped. Deeper channels are brought
// to 8 bits first, value for value, with saturation.
class CJpegImageWriter {
 public:
  static constexpr int kQuality = 95;

  // The picture's JPEG file bytes in *bytes. False, with the reason (a
  // phrase) in *error, when the picture is empty or of no kind above.
  static bool Encode(const cv::Mat& image, std::vector<BYTE>* bytes, CString* error);
  // Writes the picture to the file at path, replacing it. False, with the
  // reason (a sentence naming the file) in *error, when the picture cannot
  // be encoded or the file cannot be written whole; nothing is left then.
  static bool Write(const char* path, const cv::Mat& image, CString* error);
};
