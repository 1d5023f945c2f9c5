#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CSceneTextureTable.h"
#include "ScratchFolder.h"

namespace {

typedef std::vector<uint8_t> Bytes;
typedef std::array<uint8_t, 3> Rgb;

// A TGA header: image type, bits a pixel, descriptor, width and height, and
// the colour map's length and bits an entry (no map when 0).
Bytes Header(uint8_t type, uint8_t bits, uint8_t descriptor, uint16_t width = 2, uint16_t height = 2,
             uint16_t mapLength = 0, uint8_t mapBits = 0) {
  return {0,
          static_cast<uint8_t>(mapLength ? 1 : 0),
          type,
          0,
          0,
          static_cast<uint8_t>(mapLength & 0xff),
          static_cast<uint8_t>(mapLength >> 8),
          mapBits,
          0,
          0,
          0,
          0,
          static_cast<uint8_t>(width & 0xff),
          static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(height & 0xff),
          static_cast<uint8_t>(height >> 8),
          bits,
          descriptor};
}

// The header saying that no colour map follows, its map fields left as
// they are (writers leave them, and a reader ignores them).
Bytes WithoutMap(Bytes header) {
  header[1] = 0;
  return header;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The four colours of the 2 x 2 picture, stored blue, green, red.
const Bytes kRed = {0, 0, 255}, kGreen = {0, 255, 0}, kBlue = {255, 0, 0}, kWhite = {255, 255, 255};

class CTgaPictureTest : public ::testing::Test {
 protected:
  std::string Write(const Bytes& bytes) {
    const std::string path = m_folder / "picture.tga";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  ScratchFolder m_folder;
};

}  // namespace

// What the texture gets from a 2 x 2 TGA picture (red, green above blue,
// white) in each of the forms models use: the pixels as stored, whatever the
// encoding, the pixel size and the order of rows and columns.
TEST_F(CTgaPictureTest, EveryFormOfAPictureGivesItsPixels) {
  const Bytes map = Join({kRed, kGreen, kBlue, kWhite});
  const struct {
    const char* form;
    Bytes file;
  } rows[] = {
      {"24 bits, bottom row first", Join({Header(2, 24, 0), kBlue, kWhite, kRed, kGreen})},
      {"32 bits, top row first",
       Join({Header(2, 32, 0x28), kRed, {0}, kGreen, {0}, kBlue, {0}, kWhite, {0}})},
      {"24 bits, right to left", Join({Header(2, 24, 0x10), kWhite, kBlue, kGreen, kRed})},
      {"16 bits", Join({Header(2, 16, 0), {0x1f, 0}, {0xff, 0x7f}, {0, 0x7c}, {0xe0, 0x03}})},
      {"run-length encoded", Join({Header(10, 24, 0), {0x00}, kBlue, {0x80}, kWhite, {0x01}, kRed, kGreen})},
      {"colour-mapped", Join({Header(1, 8, 0, 2, 2, 4, 24), map, {2, 3, 0, 1}})},
      {"colour-mapped, run-length encoded",
       Join({Header(9, 8, 0x20, 2, 2, 4, 24), map, {0x01, 0, 1, 0x01, 2, 3}})},
      {"24 bits, map fields set but no map",
       Join({WithoutMap(Header(2, 24, 0, 2, 2, 4, 24)), kBlue, kWhite, kRed, kGreen})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.form);
    int width = 0, height = 0;
    CString why;
    std::unique_ptr<BYTE[]> pixels(
        CSceneTextureTable::LoadImagePixels(Write(row.file).c_str(), &width, &height, &why));
    ASSERT_TRUE(pixels) << why.GetString();
    ASSERT_EQ(width, 2);
    ASSERT_EQ(height, 2);
    // Bottom row first, rows padded to 4 bytes: blue, white, then red, green.
    const Bytes got(pixels.get(), pixels.get() + 14);
    EXPECT_EQ(got, Join({kBlue, kWhite, {0, 0}, kRed, kGreen}));
  }
}

// A grey picture gives grey pixels.
TEST_F(CTgaPictureTest, AGreyPictureGivesGreyPixels) {
  int width = 0, height = 0;
  std::unique_ptr<BYTE[]> pixels(CSceneTextureTable::LoadImagePixels(
      Write(Join({Header(3, 8, 0, 1, 1), {77}})).c_str(), &width, &height));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(Bytes(pixels.get(), pixels.get() + 3), Bytes({77, 77, 77}));
}

// A damaged picture gives no pixels and says why; nothing is read past the
// file, and a small file cannot ask for a huge picture.
TEST_F(CTgaPictureTest, ADamagedPictureSaysWhy) {
  const struct {
    Bytes file;
    const char* why;
  } rows[] = {
      {Join({Header(2, 24, 0), kBlue, kWhite, kRed}), "its pixels end early"},
      {Join({Header(10, 24, 0), {0x83}}), "its pixels end early"},
      {Join({Header(1, 8, 0, 2, 2, 2, 24), kRed, kGreen, {0, 1, 2, 1}}),
       "a pixel names a colour its colour map does not hold"},
      {Join({Header(10, 24, 0, 65535, 65535), {0xff}, kRed}), nullptr},
      {Join({Header(1, 8, 0, 2, 2, 200, 24), kRed}), "the file ends inside its header"},
  };
  for (const auto& row : rows) {
    // Too large a picture is refused by its header, as a picture of any
    // format is, before anything is decoded.
    const std::string expected = row.why ? std::string("the TGA picture cannot be read: ") + row.why
                                         : "it is too large to be read (65535 x 65535 pixels, more than the "
                                           "33.6 million pixels this program reads)";
    SCOPED_TRACE(expected);
    int width = -7, height = -7;
    CString why;
    EXPECT_EQ(CSceneTextureTable::LoadImagePixels(Write(row.file).c_str(), &width, &height, &why), nullptr);
    EXPECT_EQ(why, CString(expected.c_str()));
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
  }
}
