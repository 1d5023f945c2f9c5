#pragma once
// Picture files for the tests, made and read without the image library's
// codecs: BMP by the tests' own code, PNG with libpng, JPEG with libjpeg
// (written as the program writes its drawing's images).
// Pictures are cv::Mat of 8 bits a channel (PNG also 16): one channel grey,
// three blue, green, red, four the same with alpha last.

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace PictureFiles {

using Bytes = std::vector<uint8_t>;

struct Settings {
  int pngCompression = 1;  // zlib's level, 0 to 9
};

// The picture's file bytes in the format the extension names (".bmp",
// ".png", ".jpg" or ".jpeg", any case). BMP keeps one, three or four
// channels (one through a grey colour table, four as 32 bits), PNG all of
// them, JPEG is baseline 4:2:0 of quality 95 and drops a fourth channel.
// Empty when the format or the picture is none of these.
Bytes Encode(const std::string& extension, const cv::Mat& image, const Settings& settings = {});
// Writes the picture in the format its path's extension names; false when
// it cannot.
bool Write(const std::string& path, const cv::Mat& image, const Settings& settings = {});

// The picture a BMP (uncompressed, 8, 24 or 32 bits), PNG or JPEG file
// holds, as it holds it: grey as one channel, colour as three, with alpha as
// four, 8 bits each (PNG's 16 cut to their high byte); the top row first.
// Empty when the bytes are no such picture.
cv::Mat Decode(const Bytes& bytes);
cv::Mat Read(const std::string& path);
// The same, always as blue, green and red: grey spread, alpha dropped.
cv::Mat ReadColor(const std::string& path);

}  // namespace PictureFiles
