// The formats the program reads give the size they decode to, and decode
// with their own decoders to the pixels the image library made of them
// before; every other format is refused by its signature, with its name,
// and nothing of it is decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "CPictureDecoder.h"
#include "CPictureHeader.h"
#include "PngChunk.h"
#include "ScratchFolder.h"

namespace {

// A picture of 70 x 50 pixels, none like its neighbours, of the given type.
cv::Mat Pattern(int type) {
  cv::Mat picture(50, 70, type);
  cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(type == CV_16UC3 ? 65535 : 255));
  return picture;
}

cv::Mat Decoded(const std::string& path, CString* why) {
  CPictureDecoder decoder;
  if (!decoder.Open(path.c_str(), why)) return cv::Mat();
  cv::Mat decoded = decoder.Decode(why);
  // The decoder gives the bottom row first.
  if (!decoded.empty()) cv::flip(decoded, decoded, 0);
  return decoded;
}

TEST(CPictureHeaderTest, EachFormatReadDecodesToItsSizeAndItsPixels) {
  cv::theRNG().state = 73;
  const struct {
    const char* extension;  // what OpenCV writes
    int type;
    std::vector<int> settings;
    const char* expected;  // the extension the header gives
  } rows[] = {
      {".bmp", CV_8UC3, {}, "bmp"},
      {".bmp", CV_8UC1, {}, "bmp"},  // eight bits through a grey colour table
      {".bmp", CV_8UC4, {}, "bmp"},  // 32 bits, alpha dropped
      {".png", CV_8UC3, {}, "png"},
      {".png", CV_8UC1, {}, "png"},
      {".png", CV_8UC4, {}, "png"},
      {".png", CV_16UC3, {}, "png"},
      {".jpg", CV_8UC3, {}, "jpg"},
      {".jpg", CV_8UC1, {}, "jpg"},
      {".jpg", CV_8UC3, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}, "jpg"},
  };
  ScratchFolder folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.extension) + " of type " + std::to_string(row.type));
    std::vector<uchar> bytes;
    ASSERT_TRUE(cv::imencode(row.extension, Pattern(row.type), bytes, row.settings));
    CPictureHeader header;
    ASSERT_TRUE(CPictureHeader::Read(bytes.data(), bytes.size(), &header));
    EXPECT_EQ(header.GetWidth(), 70);
    EXPECT_EQ(header.GetHeight(), 50);
    EXPECT_STREQ(header.GetExtension(), row.expected);
    EXPECT_TRUE(header.IsExtensionOfFormat(CString(row.extension + 1).MakeUpper()));

    const std::string path = folder / (std::string("picture") + row.extension);
    ScratchFolder::Write(path, std::string(bytes.begin(), bytes.end()));
    CString why;
    const cv::Mat decoded = Decoded(path, &why);
    ASSERT_EQ(decoded.size(), cv::Size(70, 50)) << why.GetString();
    const cv::Mat before = cv::imdecode(bytes, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    EXPECT_EQ(cv::norm(decoded, before, cv::NORM_INF), 0.0);
  }
}

// Crafted BMPs of the kinds OpenCV does not write, with what they show.
std::string Bmp(int width, int height, int bits, uint32_t compression, const std::string& table,
                const std::string& pixels, const std::string& masks = "") {
  auto little = [](uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
  };
  const uint32_t pixelsAt = static_cast<uint32_t>(14 + 40 + masks.size() + table.size());
  std::string info = little(40, 4) + little(static_cast<uint32_t>(width), 4) +
                     little(static_cast<uint32_t>(height), 4) + little(1, 2) +
                     little(static_cast<uint32_t>(bits), 2) + little(compression, 4) +
                     little(static_cast<uint32_t>(pixels.size()), 4) + little(0, 8) +
                     little(static_cast<uint32_t>(table.size() / 4), 4) + little(0, 4);
  return "BM" + little(pixelsAt + static_cast<uint32_t>(pixels.size()), 4) + little(0, 4) +
         little(pixelsAt, 4) + info + masks + table + pixels;
}

TEST(CPictureHeaderTest, BmpsOfEveryKindReadShowTheirPixels) {
  const std::string table("\x10\x20\x30\0\x40\x50\x60\0\x70\x80\x90\0", 12);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<cv::Vec3b> top;  // the top row, left to right, blue first
  } rows[] = {
      {"one bit, two rows bottom first",
       Bmp(3, 2, 1, 0, table.substr(0, 8), std::string("\xA0\0\0\0\x40\0\0\0", 8)),
       {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0x10, 0x20, 0x30}}},
      {"four bits, top row first",
       Bmp(3, -1, 4, 0, table, std::string("\x12\x00\0\0", 4)),
       {{0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}, {0x10, 0x20, 0x30}}},
      {"eight bits run-length: a run, stored pixels, the end",
       Bmp(4, 1, 8, 1, table, std::string("\x02\x01\x00\x03\x02\x00\x01\x00\x00\x01", 10)),
       {{0x40, 0x50, 0x60}, {0x40, 0x50, 0x60}, {0x70, 0x80, 0x90}, {0x10, 0x20, 0x30}}},
      {"four bits run-length, halves in turn, a pixel left out",
       Bmp(3, 1, 4, 2, table, std::string("\x02\x21\x00\x01", 4)),
       {{0x70, 0x80, 0x90}, {0x40, 0x50, 0x60}, {0x10, 0x20, 0x30}}},
      {"sixteen bits, five a colour",
       Bmp(1, 1, 16, 0, "", std::string("\x1F\x7C\0\0", 4)),
       {{0xF8, 0, 0xF8}}},
      {"sixteen bits, masks of 5, 6 and 5",
       Bmp(1, 1, 16, 3, "", std::string("\xE0\x07\0\0", 4),
           std::string("\0\xF8\0\0\xE0\x07\0\0\x1F\0\0\0", 12)),
       {{0, 0xFC, 0}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchFolder folder;
    const std::string path = folder / "picture.bmp";
    ScratchFolder::Write(path, row.bytes);
    CString why;
    const cv::Mat decoded = Decoded(path, &why);
    ASSERT_EQ(decoded.cols, static_cast<int>(row.top.size())) << why.GetString();
    for (int x = 0; x < decoded.cols; ++x)
      EXPECT_EQ(decoded.at<cv::Vec3b>(0, x), row.top[static_cast<size_t>(x)]) << x;
  }
}

// Every other format the image library reads is refused by its signature,
// named, and not decoded; so is a file that carries two formats' signatures,
// whichever decoder the library would have picked for it.
std::string WithDicomSignature(std::string bytes) {
  if (bytes.size() < 132) bytes.resize(132, '\0');
  return bytes.replace(128, 4, "DICM");
}

TEST(CPictureHeaderTest, EveryOtherFormatIsRefusedByName) {
  const cv::Mat picture = Pattern(CV_8UC3);
  cv::Mat floats;
  picture.convertTo(floats, CV_32FC3, 1.0 / 255.0);
  auto encoded = [&](const char* extension, const cv::Mat& image) {
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(extension, image, bytes)) << extension;
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string png = encoded(".png", picture);
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = tga[14] = 1;
  tga[16] = 24;
  tga += "abc";
  const struct {
    const char* what;
    std::string bytes;
    const char* why;
  } rows[] = {
      {"TIFF", encoded(".tif", picture),
       "its format is TIFF, which this program does not read; it reads BMP, PNG, JPEG and TGA pictures"},
      {"WebP", encoded(".webp", picture), "its format is WebP,"},
      {"JPEG 2000", encoded(".jp2", picture), "its format is JPEG 2000,"},
      {"OpenEXR", encoded(".exr", floats), "its format is OpenEXR,"},
      {"Radiance HDR", encoded(".hdr", floats), "its format is Radiance HDR,"},
      {"PFM", encoded(".pfm", floats), "its format is PBM, PGM, PPM, PAM or PFM,"},
      {"PPM", encoded(".ppm", picture), "its format is PBM, PGM, PPM, PAM or PFM,"},
      {"PAM", encoded(".pam", picture), "its format is PBM, PGM, PPM, PAM or PFM,"},
      {"PGM with a comment", "P5\n# grey\n70 50\n255\n" + std::string(70 * 50, '\x40'), "PGM"},
      {"PBM", "P4 70\n50\n" + std::string(9 * 50, '\x0F'), "PBM"},
      {"Sun raster", encoded(".ras", picture), "its format is Sun raster,"},
      {"GIF", "GIF89a" + std::string(40, '\0'), "its format is GIF,"},
      {"DICOM", WithDicomSignature(std::string(140, '\0')), "its format is DICOM,"},
      {"PNG with a DICOM signature", WithDicomSignature(png),
       "it carries the signatures of PNG and DICOM files at once"},
      {"TGA with a DICOM signature", WithDicomSignature(tga),
       "it carries the signatures of TGA and DICOM files at once"},
      {"JPEG 2000 code stream with a DICOM signature",
       WithDicomSignature(std::string("\xFF\x4F\xFF\x51", 4) + std::string(60, '\0')),
       "it carries the signatures of JPEG 2000 and DICOM files at once"},
  };
  ScratchFolder folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CPictureHeader header;
    CString why;
    EXPECT_FALSE(CPictureHeader::Read(reinterpret_cast<const BYTE*>(row.bytes.data()), row.bytes.size(),
                                      &header, &why));
    EXPECT_NE(why.Find(row.why), -1) << why.GetString();
    const std::string path = folder / "picture";
    ScratchFolder::Write(path, row.bytes);
    CPictureDecoder decoder;
    CString decoderWhy;
    EXPECT_FALSE(decoder.Open(path.c_str(), &decoderWhy));
    EXPECT_EQ(decoderWhy, why);
  }
  // The TGA alone is one.
  CPictureHeader header;
  EXPECT_TRUE(CPictureHeader::Read(reinterpret_cast<const BYTE*>(tga.data()), tga.size(), &header));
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

using PngChunk::Big32;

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

// The PNG with a second image header chunk, of another size and a right
// checksum, after its first.
std::string PngWithSecondHeader() {
  std::string png = Encoded(".png");
  std::string header = png.substr(16, 13);
  header.replace(0, 8, Big32(7000) + Big32(5000));
  return png.insert(33, PngChunk::Chunk("IHDR", header));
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

// A TIFF of 40000 x 25000 pixels whose width is given again as 1.
std::string TiffWithLargeWidthFirst() {
  auto entry = [](uint16_t tag, uint16_t value) {
    const unsigned char e[12] = {
        static_cast<unsigned char>(tag & 0xff),   static_cast<unsigned char>(tag >> 8),   3, 0, 1, 0, 0, 0,
        static_cast<unsigned char>(value & 0xff), static_cast<unsigned char>(value >> 8), 0, 0};
    return std::string(reinterpret_cast<const char*>(e), 12);
  };
  return std::string("II*\0\x08\0\0\0\x03\0", 10) + entry(256, 40000) + entry(256, 1) + entry(257, 25000) +
         std::string(4, '\0');
}

TEST(CPictureHeaderTest, TheSizeReadIsTheOneTheDecoderTakesOrThePictureIsRefused) {
  const struct {
    const char* what;
    std::string bytes;
    int width;  // 0: refused
    int height;
    const char* why;  // part of why it is refused
  } rows[] = {
      // Formats not read are refused whatever sizes they give.
      {"JPEG 2000 box smaller than its code stream", Jp2WithBoxSize(7, 5), 0, 0, "its format is JPEG 2000,"},
      {"JPEG 2000 box larger than its code stream", Jp2WithBoxSize(7000, 5000), 0, 0,
       "its format is JPEG 2000,"},
      {"JPEG 2000 box and code stream agreeing", Jp2WithBoxSize(70, 50), 0, 0, "its format is JPEG 2000,"},
      {"JPEG 2000 code stream alone", Codestream(), 0, 0, "its format is JPEG 2000,"},
      {"JPEG with a second frame header", JpegWithSecondFrame(), 70, 50, ""},
      {"PNG with a second image header", PngWithSecondHeader(), 70, 50, ""},
      {"BMP with a negative height", BmpTopRowFirst(), 70, 50, ""},
      {"TIFF width given as a byte, then again", TiffWithWidthTwice(), 0, 0, "its format is TIFF,"},
      {"TIFF width given twice, the first large", TiffWithLargeWidthFirst(), 0, 0, "its format is TIFF,"},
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
    // What the decoder makes of it, when it makes anything (libjpeg and
    // libpng refuse a second frame or image header), is that size.
    ScratchFolder folder;
    const std::string path = folder / "picture";
    ScratchFolder::Write(path, row.bytes);
    const cv::Mat decoded = Decoded(path, &why);
    if (!decoded.empty()) {
      EXPECT_EQ(decoded.cols, header.GetWidth());
      EXPECT_EQ(decoded.rows, header.GetHeight());
    }
  }
}

}  // namespace
