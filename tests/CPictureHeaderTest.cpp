// The sizes picture headers give are those the decoders decode, for every
// format the program reads, so that what a picture will cost is known
// before it is decoded.
#include <gtest/gtest.h>

#include <cstdint>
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

// Pictures whose headers give a size in two places, or in a form a reader
// could skip, crafted from pictures OpenCV writes: the size read is the one
// the decoder decodes to, or the picture is refused with why. Otherwise a
// picture could pass the bounds as small and be decoded as large.
std::string Encoded(const char* extension) {
  const cv::Mat picture(50, 70, CV_8UC3, cv::Scalar(10, 120, 230));
  std::vector<uchar> bytes;
  cv::imencode(extension, picture, bytes);
  return std::string(bytes.begin(), bytes.end());
}

std::string Big32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string Big16(uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }

// The JPEG 2000 file with its header box's size (height, then width) set.
std::string Jp2WithBoxSize(uint32_t width, uint32_t height) {
  std::string jp2 = Encoded(".jp2");
  const size_t ihdr = jp2.find("ihdr");
  if (ihdr != std::string::npos) jp2.replace(ihdr + 4, 8, Big32(height) + Big32(width));
  return jp2;
}

// The code stream alone, as a .j2k file holds it.
std::string Codestream() {
  const std::string jp2 = Encoded(".jp2");
  const size_t box = jp2.find("jp2c");
  return box == std::string::npos ? std::string() : jp2.substr(box + 4);
}

// The JPEG with a second frame header, of another size, after its first.
std::string JpegWithSecondFrame() {
  std::string jpeg = Encoded(".jpg");
  const size_t frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos) return jpeg;
  std::string second = jpeg.substr(frame, 2 + static_cast<size_t>(static_cast<uint8_t>(jpeg[frame + 3])));
  second.replace(5, 4, Big16(5000) + Big16(7000));
  return jpeg.insert(frame + second.size(), second);
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The PNG with a second image header chunk, of another size and a right
// checksum, after its first.
std::string PngWithSecondHeader() {
  std::string png = Encoded(".png");
  std::string chunk = "IHDR" + png.substr(16, 13);
  chunk.replace(4, 8, Big32(7000) + Big32(5000));
  return png.insert(33, Big32(13) + chunk + Big32(Crc32(chunk)));
}

// The BMP stored top row first, which its negative height says.
std::string BmpTopRowFirst() {
  std::string bmp = Encoded(".bmp");
  const int32_t height = -50;
  bmp.replace(22, 4, std::string(reinterpret_cast<const char*>(&height), 4));
  return bmp;
}

// An uncompressed grey TIFF of 60 x 4 pixels whose width is given first as
// a byte and then again, as a short, as 2.
std::string TiffWithWidthTwice() {
  auto entry = [](uint16_t tag, uint16_t type, uint32_t value) {
    std::string e;
    for (uint32_t v : {uint32_t{tag}, uint32_t{type}}) e += {static_cast<char>(v), static_cast<char>(v >> 8)};
    e += std::string("\x01\0\0\0", 4);
    for (int i = 0; i < 4; ++i) e += static_cast<char>(value >> (8 * i));
    return e;
  };
  const uint32_t count = 10;
  const uint32_t pixelsAt = 8 + 2 + count * 12 + 4;
  std::string tiff = std::string("II*\0\x08\0\0\0", 8) + static_cast<char>(count) + '\0';
  for (const std::string& e :
       {entry(256, 1, 60), entry(256, 3, 2), entry(257, 3, 4), entry(258, 3, 8), entry(259, 3, 1),
        entry(262, 3, 1), entry(273, 4, pixelsAt), entry(277, 3, 1), entry(278, 3, 4), entry(279, 4, 240)})
    tiff += e;
  return tiff + std::string(4, '\0') + std::string(240, '\x80');
}

TEST(CPictureHeaderTest, TheSizeReadIsTheOneTheDecoderTakesOrThePictureIsRefused) {
  const struct {
    const char* what;
    std::string bytes;
    int width;  // 0: refused
    int height;
    const char* why;  // part of why it is refused
  } rows[] = {
      {"JPEG 2000 box smaller than its code stream", Jp2WithBoxSize(7, 5), 0, 0, "7 x 5 pixels"},
      {"JPEG 2000 box larger than its code stream", Jp2WithBoxSize(7000, 5000), 0, 0, "image data 70 x 50"},
      {"JPEG 2000 box and code stream agreeing", Jp2WithBoxSize(70, 50), 70, 50, ""},
      {"JPEG 2000 code stream alone", Codestream(), 70, 50, ""},
      {"JPEG with a second frame header", JpegWithSecondFrame(), 70, 50, ""},
      {"PNG with a second image header", PngWithSecondHeader(), 70, 50, ""},
      {"BMP with a negative height", BmpTopRowFirst(), 70, 50, ""},
      {"TIFF width given as a byte, then again", TiffWithWidthTwice(), 60, 4, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CPictureHeader header;
    CString why;
    const BYTE* data = reinterpret_cast<const BYTE*>(row.bytes.data());
    const bool read = CPictureHeader::Read(data, row.bytes.size(), &header, &why);
    if (row.width == 0) {
      EXPECT_FALSE(read);
      EXPECT_NE(why.str().find(row.why), std::string::npos) << why.GetString();
      continue;
    }
    ASSERT_TRUE(read) << why.GetString();
    EXPECT_TRUE(why.IsEmpty());
    EXPECT_EQ(header.GetWidth(), row.width);
    EXPECT_EQ(header.GetHeight(), row.height);
    // What the decoder makes of it, when it makes anything, is that size.
    const cv::Mat decoded = cv::imdecode(std::vector<uchar>(row.bytes.begin(), row.bytes.end()),
                                         cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    if (!decoded.empty()) {
      EXPECT_EQ(decoded.cols, header.GetWidth());
      EXPECT_EQ(decoded.rows, header.GetHeight());
    }
  }
}

}  // namespace
