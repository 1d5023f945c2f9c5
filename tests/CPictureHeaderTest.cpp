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
  const cv::Mat picture(5, 7, CV_8UC3, cv::Scalar(10, 120, 230));
  cv::Mat floats;
  picture.convertTo(floats, CV_32FC3, 1.0 / 255.0);
  const struct {
    const char* extension;  // what OpenCV writes
    bool floating;
    const char* expected;  // the extension the header gives
  } rows[] = {
      {".bmp", false, "bmp"},   {".png", false, "png"}, {".jpg", false, "jpg"}, {".tif", false, "tif"},
      {".webp", false, "webp"}, {".ppm", false, "ppm"}, {".pgm", false, "pgm"}, {".pbm", false, "pbm"},
      {".pam", false, "pam"},   {".ras", false, "ras"}, {".jp2", false, "jp2"}, {".hdr", true, "hdr"},
      {".pfm", true, "pfm"},    {".exr", true, "exr"},
  };
  ScratchFolder folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.extension);
    std::vector<uchar> bytes;
    bool written = false;
    try {
      written = cv::imencode(row.extension, row.floating ? floats : picture, bytes);
    } catch (const cv::Exception&) {
    }
    if (!written) {
      // Not every OpenCV build writes every format it reads.
      ADD_FAILURE() << "OpenCV wrote no " << row.extension;
      continue;
    }
    CPictureHeader header;
    ASSERT_TRUE(CPictureHeader::Read(bytes.data(), bytes.size(), &header));
    EXPECT_EQ(header.GetWidth(), 7);
    EXPECT_EQ(header.GetHeight(), 5);
    EXPECT_STREQ(header.GetExtension(), row.expected);
    EXPECT_TRUE(header.IsExtensionOfFormat(CString(row.extension + 1).MakeUpper()));

    const std::string path = folder / (std::string("picture") + row.extension);
    ScratchFolder::Write(path, std::string(bytes.begin(), bytes.end()));
    CPictureDecoder decoder;
    CString why;
    ASSERT_TRUE(decoder.Open(path.c_str(), &why)) << why.GetString();
    const cv::Mat decoded = decoder.Decode(&why);
    EXPECT_EQ(decoded.cols, 7) << why.GetString();
    EXPECT_EQ(decoded.rows, 5);
  }
}

// Bytes that start like a picture and stop, or say nothing sensible, are no
// picture: nothing is decoded from them.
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

}  // namespace
