// The limits the picture decoders are held to while they decode, beyond the
// size their headers give: libjpeg's memory and its number of scans (each
// scan passes over the whole picture), libpng's chunks. A picture past one
// is refused with why, or decodes without what is past it; one within them
// decodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "CJpegImageDecoder.h"
#include "CPngImageDecoder.h"
#include "PngChunk.h"

namespace {

using Bytes = std::vector<uchar>;

Bytes Encoded(const char* extension, const std::vector<int>& settings = {}, cv::Size size = {96, 64}) {
  cv::Mat picture(size, CV_8UC3);
  cv::theRNG().state = 5;
  cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(255));
  Bytes bytes;
  cv::imencode(extension, picture, bytes, settings);
  return bytes;
}

// The progressive JPEG with its last scan given again until it holds the
// given number of scans more: libjpeg reads a scan given twice, with a
// warning, so the file decodes as long as it is let.
Bytes WithLastScanRepeated(Bytes jpeg, int times) {
  size_t last = 0;
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) last = i;
  const size_t end = jpeg.size() - 2;  // the end marker
  const Bytes scan(jpeg.begin() + static_cast<std::ptrdiff_t>(last),
                   jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  for (int i = 0; i < times; ++i)
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(end), scan.begin(), scan.end());
  return jpeg;
}

// The PNG with a text chunk of the given size after its header.
Bytes WithTextChunk(Bytes png, size_t size) {
  const std::string whole =
      PngChunk::Chunk("tEXt", std::string("Comment") + '\0' + std::string(size - 8, 'x'));
  png.insert(png.begin() + 33, whole.begin(), whole.end());
  return png;
}

TEST(CPictureDecoderLimitsTest, APicturePastItsDecodersLimitsIsRefused) {
  const Bytes progressive = Encoded(".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
  const Bytes png = Encoded(".png");
  // Large enough that libjpeg cannot take its coefficients a stripe at a
  // time within the least it tries.
  const cv::Size large(800, 600);
  const Bytes largeProgressive = Encoded(".jpg", {cv::IMWRITE_JPEG_PROGRESSIVE, 1}, large);
  const uint64_t enough = uint64_t{64} << 20;
  const struct {
    const char* what;
    Bytes bytes;
    uint64_t maxBytes;
    const char* why;  // empty: it decodes
    bool samePixels;  // as the picture as written gives them
    cv::Size size = {96, 64};
  } rows[] = {
      {"progressive JPEG", progressive, enough, "", true},
      {"large progressive JPEG", largeProgressive, enough, "", false, large},
      {"large progressive JPEG whose coefficients take more than libjpeg may", largeProgressive, 1 << 20,
       "the JPEG picture cannot be read", false, large},
      {"JPEG of as many scans as are read",
       WithLastScanRepeated(progressive, CJpegImageDecoder::kMaxScans - 12), enough, "", false},
      {"JPEG of more scans than are read", WithLastScanRepeated(progressive, CJpegImageDecoder::kMaxScans),
       enough, "the JPEG picture cannot be read: it holds more than 100 scans", false},
      {"PNG", png, enough, "", true},
      {"PNG with a text chunk libpng may keep", WithTextChunk(png, 1000), enough, "", true},
      // libpng leaves an ancillary chunk past its limit unread.
      {"PNG with a text chunk larger than libpng may keep",
       WithTextChunk(png, CPngImageDecoder::kMaxChunkBytes + 8), enough, "", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<BYTE> bgr(static_cast<size_t>(row.size.area()) * 3);
    CString why;
    const bool jpeg = row.bytes[0] == 0xFF;
    const bool decoded =
        jpeg ? CJpegImageDecoder::DecodeInto(row.bytes.data(), row.bytes.size(), row.size.width,
                                             row.size.height, bgr.data(), bgr.size(), row.maxBytes, &why)
             : CPngImageDecoder::DecodeInto(row.bytes.data(), row.bytes.size(), row.size.width,
                                            row.size.height, bgr.data(), bgr.size(), &why);
    if (*row.why == '\0') {
      EXPECT_TRUE(decoded) << why.GetString();
      // The pictures as written give their pixels, top row first.
      if (row.samePixels) {
        const cv::Mat whole = cv::imdecode(jpeg ? progressive : png, cv::IMREAD_COLOR);
        EXPECT_EQ(cv::norm(cv::Mat(row.size, CV_8UC3, bgr.data()), whole, cv::NORM_INF), 0.0);
      }
    } else {
      EXPECT_FALSE(decoded);
      EXPECT_NE(why.Find(row.why), -1) << why.GetString();
    }
  }
}

}  // namespace
