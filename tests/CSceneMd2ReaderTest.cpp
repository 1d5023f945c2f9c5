/*
 * Tests the MD2 model reader and the PCX skin decoder that CScene uses to turn a Quake-style model
 * into a textured solid. Two builders write the files byte by byte, little-endian, and both let a
 * test change any single field. The Decode helpers copy each input to an exact heap buffer before
 * passing it to CMd2ModelReader or CPcxImageDecoder. The fixture writes files to a folder per test
 * and reads them back through CScene, then checks the record, the indices, the error text and the
 * bound GL texture. Failing inputs must give null, an error that names the file, and no bound
 * texture.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMd2ModelReader.h"
#include "CPcxImageDecoder.h"
#include "CQor3DObject.h"
#include "CQor3DSkewVertexObject.h"
#include "CScene.h"
#include "DocumentTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the low byte at at and the high byte at at + 1. For example, 300 is written as 0x2C,
// 0x01.
void PutU16(Bytes& b, size_t at, int value) {
  b[at] = static_cast<uint8_t>(value & 0xFF);
  b[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
void AppendI32(Bytes& b, int32_t value) {
  // Copies the bits into an unsigned int so that negative values shift cleanly: -1 is written as
  // FF FF FF FF.
  uint32_t u;
  std::memcpy(&u, &value, 4);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
void AppendF32(Bytes& b, float value) {
  int32_t bits;
  // Writes the float's IEEE bits through the int path, low byte first.
  std::memcpy(&bits, &value, 4);
  AppendI32(b, bits);
}
void AppendU16(Bytes& b, int value) {
  b.push_back(static_cast<uint8_t>(value & 0xFF));
  b.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// A PCX file: header, the encoded lines as given, marker and palette. Entry
// i of the palette is (i, 255 - i, i / 2); no byte of the header or the
// palette is 12, so that only the marker reads as one.
struct PcxBuilder {
  int width = 2;
  int height = 2;
  int lineBytes = -1;  // -1: the width
  uint8_t manufacturer = 10;
  uint8_t version = 5;
  uint8_t bitsPerPixel = 8;
  uint8_t planes = 1;
  // Nonzero origins make the stored maximum xMin + width - 1, which is 4 for the default width of
  // 2.
  int xMin = 3;
  int yMin = 1;
  uint8_t marker = 12;
  Bytes encoded;

  // Encodes the lines as one index per byte, in runs of 0xC1 where an index
  // needs it.
  PcxBuilder& Lines(const std::vector<uint8_t>& indices) {
    for (uint8_t index : indices) {
      if (index >= 0xC0) encoded.push_back(0xC1);
      encoded.push_back(index);
    }
    return *this;
  }
  // width x height copies of one index, in runs of 63.
  PcxBuilder& Fill(uint8_t index) {
    // For 300 x 200 = 60000 pixels this writes 952 full runs of 63 and a last run of 24, written
    // as 0xD8.
    for (int left = width * height; left > 0; left -= 63) {
      encoded.push_back(static_cast<uint8_t>(0xC0 | (left < 63 ? left : 63)));
      encoded.push_back(index);
    }
    return *this;
  }
  static uint8_t PaletteByte(int i) {
    const int entry = i / 3;
    const int values[3] = {entry, 255 - entry, entry / 2};
    const int v = values[i % 3];
    return static_cast<uint8_t>(v == 12 ? 13 : v);
  }
  Bytes Build() const {
    // 128-byte header: manufacturer, version, encoding 1 and bits per pixel first, then the window
    // at bytes 4 to 11, planes at 65 and bytes per line at 66. The encoded lines, the marker and
    // 768 palette bytes follow.
    Bytes b(128, 0);
    b[0] = manufacturer;
    b[1] = version;
    b[2] = 1;
    b[3] = bitsPerPixel;
    PutU16(b, 4, xMin);
    PutU16(b, 6, yMin);
    PutU16(b, 8, xMin + width - 1);
    PutU16(b, 10, yMin + height - 1);
    b[65] = planes;
    PutU16(b, 66, lineBytes < 0 ? width : lineBytes);
    for (uint8_t byte : encoded) b.push_back(byte);
    b.push_back(marker);
    for (int i = 0; i < 768; ++i) b.push_back(PaletteByte(i));
    return b;
  }
};

// An MD2 file: header, texture coordinates, triangles, then the frames last,
// so that every shorter copy cuts something the model needs.
struct Md2Builder {
  // Each vertex is three bytes that the reader multiplies by scale and offsets by translate. Build
  // adds a 16-byte name and a fourth zero byte per vertex.
  struct Frame {
    float scale[3];
    float translate[3];
    std::vector<std::array<uint8_t, 3>> vertices;
  };
  char ident[4] = {'I', 'D', 'P', '2'};
  int32_t version = 8;
  int32_t skinWidth = 999;  // not what the coordinates are divided by
  int32_t skinHeight = 999;
  int vertexCount = 3;
  std::vector<std::array<int16_t, 2>> texCoords = {{0, 0}, {128, 64}, {256, 128}};
  // Three vertex indices, then three texture-coordinate indices.
  std::vector<std::array<uint16_t, 6>> triangles = {{0, 1, 2, 0, 1, 2}};
  std::vector<Frame> frames = {
      {{1, 2, 3}, {10, 20, 30}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
      {{0.5f, 0.5f, 0.5f}, {0, 0, -1}, {{2, 4, 6}, {0, 0, 0}, {255, 255, 255}}},
  };
  // Header values replaced after the layout: position in the header (in
  // ints) and value.
  std::vector<std::pair<int, int32_t>> overrides;

  Bytes Build() const {
    // With 3 vertices a frame is 52 bytes. The texture coordinates start at 68, the triangles at
    // 80 and the frames at 92, and the file ends at 92 + 2 x 52 = 196.
    const int frameSize = 40 + 4 * vertexCount;
    const int texAt = 68;
    const int triAt = texAt + 4 * static_cast<int>(texCoords.size());
    const int frameAt = triAt + 12 * static_cast<int>(triangles.size());
    int32_t header[17] = {0,
                          version,
                          skinWidth,
                          skinHeight,
                          frameSize,
                          1,
                          vertexCount,
                          static_cast<int32_t>(texCoords.size()),
                          static_cast<int32_t>(triangles.size()),
                          0,
                          static_cast<int32_t>(frames.size()),
                          68,
                          texAt,
                          triAt,
                          frameAt,
                          0,
                          frameAt + frameSize * static_cast<int>(frames.size())};
    // Applied after every size and offset is computed, so an override can contradict the actual
    // layout.
    for (const auto& o : overrides) header[o.first] = o.second;
    // header[0] stands for the identifier, so the ident characters are written in its place and
    // the loop starts at slot 1.
    Bytes b(ident, ident + 4);
    for (int i = 1; i < 17; ++i) AppendI32(b, header[i]);
    for (const auto& st : texCoords) {
      AppendU16(b, static_cast<uint16_t>(st[0]));
      AppendU16(b, static_cast<uint16_t>(st[1]));
    }
    for (const auto& t : triangles)
      for (uint16_t index : t) AppendU16(b, index);
    for (const Frame& f : frames) {
      for (float s : f.scale) AppendF32(b, s);
      for (float t : f.translate) AppendF32(b, t);
      b.insert(b.end(), 16, 'n');
      for (const auto& v : f.vertices) b.insert(b.end(), {v[0], v[1], v[2], 0});
    }
    return b;
  }
};

// A decode of an exact heap copy, so that the sanitizers see any read past
// the data.
std::unique_ptr<CMd2ModelRecord> Decode(const Bytes& bytes, size_t size, int skinWidth = 256,
                                        int skinHeight = 128, CString* error = nullptr) {
  CString ignored;
  // A zero-byte copy still allocates one byte, so the decoder always gets a real pointer, yet with
  // a size of 0.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
  std::memcpy(copy.get(), bytes.data(), size);
  return CMd2ModelReader::Decode(copy.get(), size, skinWidth, skinHeight, error ? error : &ignored);
}
std::unique_ptr<CMd2ModelRecord> Decode(const Bytes& bytes) { return Decode(bytes, bytes.size()); }

bool DecodePcx(const Bytes& bytes, size_t size, CPcxTextureRecord* record, std::vector<uint8_t>* indices,
               CString* error) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
  std::memcpy(copy.get(), bytes.data(), size);
  return CPcxImageDecoder::DecodeIndices(copy.get(), size, record, indices, error);
}

class CSceneMd2ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder =
        TestFolder(std::string("md2-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Unbinding first means any texture bound afterwards was made by the read under test.
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    WriteFileBytes(m_folder + name, bytes);
    return m_folder + name;
  }
  std::unique_ptr<CQor3DObject> ReadModel(const Bytes& model, const Bytes& skin) {
    return std::unique_ptr<CQor3DObject>(
        m_scene.ReadMd2Model(WriteFile("model.md2", model).c_str(), WriteFile("skin.pcx", skin).c_str()));
  }
  static GLint BoundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
  }

  std::string m_folder;
  CScene m_scene;
};

TEST_F(CSceneMd2ReaderTest, DecodesCountsFramesCoordinatesAndTriangles) {
  Md2Builder model;
  const Bytes bytes = model.Build();
  // 68 header bytes, 3 x 4 bytes of coordinates, 1 x 12 bytes of triangle and 2 x 52 bytes of
  // frames, which is 196.
  ASSERT_EQ(bytes.size(), 68u + 12u + 12u + 2u * 52u);
  std::unique_ptr<CMd2ModelRecord> record = Decode(bytes);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_frameCount, 2);
  EXPECT_EQ(record->m_vertexCount, 3);
  EXPECT_EQ(record->m_triangleCount, 1);
  EXPECT_EQ(record->m_texCoordCount, 3);
  EXPECT_EQ(record->m_frameSize, 52);
  EXPECT_EQ(record->m_currentFrame, 0);
  EXPECT_EQ(record->m_nextFrame, 1);
  EXPECT_EQ(record->m_interpolation, 0.0f);
  // F x V x 3 values, frame after frame: byte times scale plus translation.
  EXPECT_EQ(record->m_positions, (std::vector<float>{11, 24, 39, 14, 30, 48, 17, 36, 57,  //
                                                     1, 2, 2, 0, 0, -1, 127.5f, 127.5f, 126.5f}));
  // Divided by the skin's own size (256 x 128), whatever the header says.
  EXPECT_EQ(record->m_texCoords, (std::vector<float>{0, 0, 0.5f, 0.5f, 1, 1}));
  ASSERT_EQ(record->m_triangles.size(), 1u);
  EXPECT_EQ(record->m_triangles[0].m_vertices[2], 2);
  EXPECT_EQ(record->m_triangles[0].m_texCoords[1], 1);
}

TEST_F(CSceneMd2ReaderTest, BadModelsGiveNull) {
  struct BadModel {
    const char* name;
    std::function<void(Md2Builder&)> change;
    const char* reason;
  };
  const char* const beyond = "beyond the end";
  const std::vector<BadModel> cases = {
      {"identifier", [](Md2Builder& m) { m.ident[3] = '3'; }, "not an MD2 model"},
      {"version byte", [](Md2Builder& m) { m.version = 7; }, "version 8"},
      {"negative vertex count",
       [](Md2Builder& m) {
         // Each case breaks one field of an otherwise good model. The check expects a null decode,
         // the reason text, a scene read that names model.md2, and no texture.
         m.overrides = {{6, -1}};
       },
       "negative"},
      {"negative frame count",
       [](Md2Builder& m) {
         m.overrides = {{10, -3}};
       },
       "negative"},
      {"negative frame size",
       [](Md2Builder& m) {
         m.overrides = {{4, -52}};
       },
       "negative"},
      {"frames too short for their vertices",
       [](Md2Builder& m) {
         // 51 is one byte short of the 40 + 4 x 3 = 52 that three vertices need.
         m.overrides = {{4, 51}};
       },
       "too short for"},
      {"huge vertex count",
       [](Md2Builder& m) {
         // 40 + 4 x 0x7FFFFFFF exceeds a 32-bit int, yet the expected reason is still that the
         // frame is too short.
         m.overrides = {{6, 0x7FFFFFFF}, {4, 0x7FFFFFFF}};
       },
       "too short for"},
      {"frame count past the end",
       [](Md2Builder& m) {
         // Three frames of 52 bytes from 92 reach 248, past the 196-byte file.
         m.overrides = {{10, 3}};
       },
       beyond},
      {"huge frame count",
       [](Md2Builder& m) {
         m.overrides = {{10, 0x7FFFFFFF}};
       },
       beyond},
      {"texture coordinates past the end",
       [](Md2Builder& m) {
         // 1000 coordinates of 4 bytes from offset 68 reach 4068.
         m.overrides = {{7, 1000}};
       },
       beyond},
      {"triangles past the end",
       [](Md2Builder& m) {
         m.overrides = {{8, 1000}};
       },
       beyond},
      {"frame offset past the end",
       [](Md2Builder& m) {
         m.overrides = {{14, 0x7FFFFFF0}};
       },
       beyond},
      {"negative offset",
       [](Md2Builder& m) {
         m.overrides = {{12, -4}};
       },
       beyond},
      {"triangle vertex index out of range", [](Md2Builder& m) { m.triangles[0][1] = 3; }, "names a vertex"},
      {"triangle texture index out of range", [](Md2Builder& m) { m.triangles[0][5] = 0xFFFF; },
       "names a vertex"},
  };
  // A valid 2 x 2 skin, so that only the model can cause the failure.
  const Bytes skin = PcxBuilder().Fill(1).Build();
  for (const BadModel& c : cases) {
    SCOPED_TRACE(c.name);
    Md2Builder model;
    c.change(model);
    const Bytes bytes = model.Build();
    CString error;
    EXPECT_EQ(Decode(bytes, bytes.size(), 256, 128, &error), nullptr);
    EXPECT_NE(error.Find(c.reason), -1) << error;
    EXPECT_EQ(ReadModel(bytes, skin), nullptr);
    EXPECT_NE(m_scene.GetLastImportError().Find("model.md2"), -1) << m_scene.GetLastImportError();
    EXPECT_EQ(BoundTexture(), 0);  // no texture was made
  }
  // Every truncation of a good model.
  const Bytes bytes = Md2Builder().Build();
  // Each prefix from 0 to 195 bytes cuts some part the model needs, so every one must fail.
  for (size_t size = 0; size < bytes.size(); ++size) EXPECT_EQ(Decode(bytes, size), nullptr) << size;
}

TEST_F(CSceneMd2ReaderTest, PcxRunsPaddingAndPalette) {
  CPcxTextureRecord record;
  std::vector<uint8_t> indices;
  CString error;
  // 0xC3 0x07 is three 7s; a run that passes the last line is cut there.
  PcxBuilder runs;
  runs.width = 3;
  runs.height = 2;
  runs.encoded = {0xC3, 0x07, 0xC5, 0xC9};
  // A width of 3 and a height of 2 need six indices. After three 7s, the run of five 0xC9 supplies
  // only three.
  ASSERT_TRUE(DecodePcx(runs.Build(), runs.Build().size(), &record, &indices, &error)) << error;
  EXPECT_EQ(indices, (std::vector<uint8_t>{7, 7, 7, 0xC9, 0xC9, 0xC9}));
  EXPECT_EQ(record.m_width, 3);
  EXPECT_EQ(record.m_height, 2);
  EXPECT_EQ(record.m_palette[3 * 7 + 1], 248);

  // An odd width whose lines are padded to an even count.
  PcxBuilder padded;
  padded.width = 3;
  padded.height = 3;
  padded.lineBytes = 4;
  padded.Lines({1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99});
  const std::string path = m_folder + "padded.pcx";
  WriteFileBytes(path, padded.Build());
  // The result is a new[] buffer of width x height indices, owned by the caller.
  std::unique_ptr<uint8_t[]> read(m_scene.ReadPcxImage(path.c_str(), &record));
  ASSERT_NE(read, nullptr) << m_scene.GetLastImportError();
  EXPECT_EQ(std::vector<uint8_t>(read.get(), read.get() + 9),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Without a record to fill, the read gives null.
  EXPECT_EQ(m_scene.ReadPcxImage(path.c_str(), nullptr), nullptr);
}

TEST_F(CSceneMd2ReaderTest, SkinsAreScaledToPowersOfTwo) {
  struct SizeCase {
    int width, height, scaledWidth, scaledHeight;
  };
  // Each side becomes the largest power of two not above it: 300 becomes 256, 200 becomes 128 and
  // 3 becomes 2, while 256 and 1 stay.
  for (const SizeCase& c :
       {SizeCase{256, 256, 256, 256}, SizeCase{300, 200, 256, 128}, SizeCase{1, 3, 1, 2}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    PcxBuilder skin;
    skin.width = c.width;
    skin.height = c.height;
    skin.Fill(40);
    const std::string path = m_folder + "skin.pcx";
    WriteFileBytes(path, skin.Build());
    std::unique_ptr<CPcxTextureRecord> record(m_scene.LoadPcxTexture(path.c_str()));
    ASSERT_NE(record, nullptr) << m_scene.GetLastImportError();
    EXPECT_EQ(record->m_width, c.width);
    EXPECT_EQ(record->m_height, c.height);
    EXPECT_EQ(record->m_scaledWidth, c.scaledWidth);
    EXPECT_EQ(record->m_scaledHeight, c.scaledHeight);
    // Four bytes per pixel, RGBA.
    ASSERT_EQ(record->m_pixels.size(), static_cast<size_t>(c.scaledWidth) * c.scaledHeight * 4);
    // One colour stays itself through the scaling.
    EXPECT_EQ(std::vector<uint8_t>(record->m_pixels.end() - 4, record->m_pixels.end()),
              (std::vector<uint8_t>{40, 215, 20, 255}));
  }
}

TEST_F(CSceneMd2ReaderTest, BadSkinsGiveNull) {
  struct BadSkin {
    const char* name;
    std::function<void(PcxBuilder&)> change;
    const char* reason;
  };
  const char* const runInto = "run into the palette";
  const std::vector<BadSkin> cases = {
      {"manufacturer", [](PcxBuilder& p) { p.manufacturer = 11; }, "version 5"},
      {"version byte", [](PcxBuilder& p) { p.version = 3; }, "version 5"},
      {"four bits per pixel", [](PcxBuilder& p) { p.bitsPerPixel = 4; }, "8-bit"},
      {"three planes", [](PcxBuilder& p) { p.planes = 3; }, "8-bit"},
      {"no marker", [](PcxBuilder& p) { p.marker = 0; }, "no palette"},
      {"inverted window", [](PcxBuilder& p) { p.xMin = 10, p.width = -2; }, "window"},
      {"lines shorter than the width", [](PcxBuilder& p) { p.lineBytes = 1; }, "shorter than its width"},
      {"a window too large", [](PcxBuilder& p) { p.xMin = 0, p.width = 65535, p.height = 65535; },
       "too large"},
      {"runs that reach the palette", [](PcxBuilder& p) { p.encoded.pop_back(); }, runInto},
      {"a run without its value",
       [](PcxBuilder& p) {
         // The run byte 0xC1 is last, so its value would be the palette marker.
         p.encoded = {1, 2, 3, 0xC1};
       },
       runInto},
      {"a file too short for its lines", [](PcxBuilder& p) { p.height = 200; }, runInto},
  };
  for (const BadSkin& c : cases) {
    SCOPED_TRACE(c.name);
    PcxBuilder skin;
    skin.Lines({1, 2, 3, 4});
    c.change(skin);
    const Bytes bytes = skin.Build();
    CPcxTextureRecord record;
    std::vector<uint8_t> indices;
    CString error;
    EXPECT_FALSE(DecodePcx(bytes, bytes.size(), &record, &indices, &error));
    EXPECT_NE(error.Find(c.reason), -1) << error;
    // A failed decode must leave no partial indices behind.
    EXPECT_TRUE(indices.empty());
    // A good model with a bad skin must still fail, this time naming skin.pcx.
    EXPECT_EQ(ReadModel(Md2Builder().Build(), bytes), nullptr);
    EXPECT_NE(m_scene.GetLastImportError().Find("skin.pcx"), -1) << m_scene.GetLastImportError();
    EXPECT_EQ(BoundTexture(), 0);
  }
  // Every truncation of a small skin.
  const Bytes bytes = PcxBuilder().Lines({1, 2, 3, 4}).Build();
  for (size_t size = 0; size < bytes.size(); ++size) {
    CPcxTextureRecord record;
    std::vector<uint8_t> indices;
    CString error;
    EXPECT_FALSE(DecodePcx(bytes, size, &record, &indices, &error)) << size;
  }
  // Files that are missing.
  EXPECT_EQ(m_scene.ReadMd2Model((m_folder + "none.md2").c_str(), (m_folder + "none.pcx").c_str()), nullptr);
  EXPECT_NE(m_scene.GetLastImportError().Find("none.md2"), -1);
  EXPECT_EQ(m_scene.LoadPcxTexture((m_folder + "none.pcx").c_str()), nullptr);
}

TEST_F(CSceneMd2ReaderTest, AModelBecomesASolidWithItsTriangleCountAndSkinTexture) {
  PcxBuilder skin;
  skin.width = 300;
  skin.height = 200;
  // 300 x 200 is scaled to 256 x 128, the size checked below.
  skin.Fill(9);
  std::unique_ptr<CQor3DObject> object = ReadModel(Md2Builder().Build(), skin.Build());
  ASSERT_NE(object, nullptr) << m_scene.GetLastImportError();
  EXPECT_TRUE(m_scene.GetLastImportError().IsEmpty());
  EXPECT_EQ(object->GetTypeCode(), 9);
  auto* solid = dynamic_cast<CQor3DSkewVertexObject*>(object.get());
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->GetVertexObjectOption(), 1);
  // The skin's texture stays bound, at the scaled size.
  GLint value = 0;
  ASSERT_NE(BoundTexture(), 0);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
  EXPECT_EQ(value, 256);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
  EXPECT_EQ(value, 128);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_CLAMP);
  GLuint name = static_cast<GLuint>(BoundTexture());
  // The texture stays bound after the read, so the test deletes it itself.
  glDeleteTextures(1, &name);
}

}  // namespace
