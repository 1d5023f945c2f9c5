// The sizes picture headers give are those the decoders decode, for every
// format the program reads, so that what a picture will cost is known
// before it is decoded.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "CPictureDecoder.h"
#include "CPictureHeader.h"
#include "ScratchFolder.h"

namespace {

TEST(CPictureHeaderTest, EveryFormatGivesTheSizeItDecodesTo) {
  // Large enough for JPEG 2000's default resolution levels.
  const cv::Mat picture(50, 70, CV_8UC3, cv::Scalar(10, 120, 230));
  cv::Mat floats;
  picture.convertTo(floats, CV_32FC3, 1.0 / 255.0);
  const struct {
    const char* extension;  // what OpenCV writes
    char kind;              // 'c' colour, 'f' floating point; written here when 0
    const char* expected;   // the extension the header gives
  } rows[] = {
      {".bmp", 'c', "bmp"},   {".png", 'c', "png"}, {".jpg", 'c', "jpg"}, {".tif", 'c', "tif"},
      {".webp", 'c', "webp"}, {".ppm", 'c', "ppm"}, {".pam", 'c', "pam"}, {".ras", 'c', "ras"},
      {".jp2", 'c', "jp2"},   {".hdr", 'f', "hdr"}, {".pfm", 'f', "pfm"}, {".pgm", 0, "pgm"},
      {".pbm", 0, "pbm"},
  };
  // The grey and bitmap kinds, which OpenCV writes only from other pictures
  // than these, with a comment where a number may stand.
  std::string grey = "P5\n# grey\n70 50\n255\n";
  grey += std::string(70 * 50, '\x40');
  std::string bitmap = "P4 70\n50\n";
  bitmap += std::string(9 * 50, '\x0F');
  ScratchFolder folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.extension);
    std::vector<uchar> bytes;
    if (row.kind == 0) {
      const std::string& text = std::string(row.extension) == ".pgm" ? grey : bitmap;
      bytes.assign(text.begin(), text.end());
    } else {
      ASSERT_TRUE(cv::imencode(row.extension, row.kind == 'f' ? floats : picture, bytes));
    }
    CPictureHeader header;
    ASSERT_TRUE(CPictureHeader::Read(bytes.data(), bytes.size(), &header));
    EXPECT_EQ(header.GetWidth(), 70);
    EXPECT_EQ(header.GetHeight(), 50);
    EXPECT_STREQ(header.GetExtension(), row.expected);
    EXPECT_TRUE(header.IsExtensionOfFormat(CString(row.extension + 1).MakeUpper()));

    const std::string path = folder / (std::string("picture") + row.extension);
    ScratchFolder::Write(path, std::string(bytes.begin(), bytes.end()));
    CPictureDecoder decoder;
    CString why;
    ASSERT_TRUE(decoder.Open(path.c_str(), &why)) << why.GetString();
    const cv::Mat decoded = decoder.Decode(&why);
    EXPECT_EQ(decoded.cols, 70) << why.GetString();
    EXPECT_EQ(decoded.rows, 50);
  }
}

// Bytes that start like a picture and stop, or say nothing sensible, are no
// picture: nothing is decoded from them.
std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

TEST(CPictureHeaderTest, CutOrSenselessHeadersAreNoPicture) {
  const std::vector<std::string> rows = {
      "",
      "BM",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x05", 24),
      std::string("\xFF\xD8\xFF\xD9", 4),
      std::string("\xFF\xD8\xFF\xC0\0\x0b\x08\0\0\0\x07\x03", 12),  // no height: not supported
      "P6\n7",
      "P6\n-7 5\n255\n",
      "P7\nWIDTH 7\nHEIGHT 5\nDEPTH 9\nENDHDR\n",
      // A header that does not end where this reader stops looking could
      // give the decoder another size further on.
      "P7\nWIDTH 1\nHEIGHT 1\n" + Repeated("TUPLTYPE RGB\n", 40) + "WIDTH 20000\nHEIGHT 20000\nENDHDR\n",
      std::string("II*\0\x08\0\0\0\xff\xff", 10),
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n+X 7 -Y 5\n",
      "RIFF\0\0\0\0WEBPVP8 ",
      "not a picture at all",
  };
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    CPictureHeader header;
    EXPECT_FALSE(CPictureHeader::Read(reinterpret_cast<const BYTE*>(row.data()), row.size(), &header));
  }
}

// A TIFF tag given twice: the size is the one the decoder takes, the first,
// so a picture cannot pass as small and be decoded as large.
TEST(CPictureHeaderTest, ATiffSizeGivenTwiceIsTheFirst) {
  auto entry = [](uint16_t tag, uint16_t value) {
    const unsigned char e[12] = {
        static_cast<unsigned char>(tag & 0xff),   static_cast<unsigned char>(tag >> 8),   3, 0, 1, 0, 0, 0,
        static_cast<unsigned char>(value & 0xff), static_cast<unsigned char>(value >> 8), 0, 0};
    return std::string(reinterpret_cast<const char*>(e), 12);
  };
  const std::string tiff = std::string("II*\0\x08\0\0\0\x03\0", 10) + entry(256, 40000) + entry(256, 1) +
                           entry(257, 25000) + std::string(4, '\0');
  CPictureHeader header;
  ASSERT_TRUE(CPictureHeader::Read(reinterpret_cast<const BYTE*>(tiff.data()), tiff.size(), &header));
  EXPECT_EQ(header.GetWidth(), 40000);
  EXPECT_EQ(header.GetHeight(), 25000);
}

}  // namespace
