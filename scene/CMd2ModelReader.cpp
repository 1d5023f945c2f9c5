/*
 * Decodes MD2 model bytes into a CMd2ModelRecord and builds a scene object from a model file and
 * its PCX skin. Read loads the file, then the skin, because the skin's width and height are needed
 * to scale texture coordinates in Decode. Decode checks the header's counts and offsets against
 * the file size before reading any entry, so every later read stays inside the buffer. The record
 * then holds the skin, whose pixels become the object's texture. The record is dropped once the
 * object is made.
 */
#include "CMd2ModelReader.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "CClampedMipmapTexture.h"
#include "CModelFileBytes.h"
#include "CPcxImageDecoder.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CSceneObjectMaker.h"

namespace {

constexpr size_t kHeaderBytes = 68;
constexpr int kVersion = 8;
constexpr size_t kTexCoordBytes = 4;
constexpr size_t kTriangleBytes = 12;
// Scale and translation (six floats) and the name come before a frame's
// vertices.
constexpr size_t kFrameHeaderBytes = 40;
// Each frame vertex is three coordinate bytes followed by one byte that is not read.
constexpr size_t kFrameVertexBytes = 4;
constexpr uint64_t kMaxMd2Bytes = uint64_t{256} << 20;

// The header fields the model is decoded from.
struct Header {
  // Read from the header at byte offsets 16, 24, 28, 32, 40, 48, 52 and 56; the words at 8, 12,
  // 20, 36 and 44 are not used.
  int32_t frameSize, vertexCount, texCoordCount, triangleCount, frameCount;
  int32_t texCoordOffset, triangleOffset, frameOffset;
};

std::unique_ptr<CMd2ModelRecord> Fail(CString* error, const char* reason) {
  *error = reason;
  return nullptr;
}

// Whether count entries of entryBytes from offset lie inside a file of size
// bytes; the sum is taken in 64 bits, the operands being 31-bit at most.
bool Inside(int32_t offset, int32_t count, uint64_t entryBytes, size_t size) {
  // For example, offset 100 with 10 entries of 12 bytes ends at 220, which does not fit a 200-byte
  // file.
  return offset >= 0 && count >= 0 &&
         static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * entryBytes <=
             static_cast<uint64_t>(size);
}

}  // namespace

std::unique_ptr<CMd2ModelRecord> CMd2ModelReader::Decode(const BYTE* data, size_t size, int skinWidth,
                                                         int skinHeight, CString* error) {
  if (size < kHeaderBytes) return Fail(error, "it is too short for the header of an MD2 model");
  if (data[0] != 'I' || data[1] != 'D' || data[2] != 'P' || data[3] != '2')
    return Fail(error, "it is not an MD2 model");
  if (CModelFileBytes::ReadI32(data + 4) != kVersion)
    return Fail(error, "it is not an MD2 model of version 8");
  // The sizes are divisors for the texture coordinates, so zero or negative sizes are refused
  // first.
  if (skinWidth <= 0 || skinHeight <= 0) return Fail(error, "its skin has no size");
  const auto field = [data](size_t offset) { return CModelFileBytes::ReadI32(data + offset); };
  const Header h{field(16), field(24), field(28), field(32), field(40), field(48), field(52), field(56)};
  if (h.frameSize < 0 || h.vertexCount < 0 || h.texCoordCount < 0 || h.triangleCount < 0 || h.frameCount < 0)
    return Fail(error, "its header holds a negative count");
  // For example, 100 vertices need frames of at least 40 + 400 = 440 bytes.
  if (static_cast<uint64_t>(h.frameSize) <
      kFrameHeaderBytes + kFrameVertexBytes * static_cast<uint64_t>(h.vertexCount))
    return Fail(error, "its frames are too short for their vertices");
  // The offsets are checked only after every count is known to be non-negative.
  if (!Inside(h.texCoordOffset, h.texCoordCount, kTexCoordBytes, size) ||
      !Inside(h.triangleOffset, h.triangleCount, kTriangleBytes, size) ||
      !Inside(h.frameOffset, h.frameCount, static_cast<uint64_t>(h.frameSize), size))
    return Fail(error, "its texture coordinates, triangles or frames lie beyond the end of the file");
  // Both counts are below 2^31, so the product fits in 64 bits.
  const uint64_t positionCount =
      static_cast<uint64_t>(h.frameCount) * static_cast<uint64_t>(h.vertexCount) * 3;
  // The cap is checked before the resize below, so a header with huge counts cannot force a huge
  // allocation.
  if (positionCount > static_cast<uint64_t>(kMaxPositionValues))
    return Fail(error, "it has too many frames and vertices");

  auto record = std::make_unique<CMd2ModelRecord>();
  record->m_frameCount = h.frameCount;
  record->m_vertexCount = h.vertexCount;
  record->m_triangleCount = h.triangleCount;
  record->m_texCoordCount = h.texCoordCount;
  record->m_frameSize = h.frameSize;

  record->m_triangles.resize(static_cast<size_t>(h.triangleCount));
  for (size_t i = 0; i < record->m_triangles.size(); ++i) {
    // Each triangle is three 16-bit vertex indices at bytes 0 to 5, then three 16-bit texture
    // coordinate indices at bytes 6 to 11.
    const BYTE* entry = data + h.triangleOffset + i * kTriangleBytes;
    CMd2ModelRecord::Triangle& triangle = record->m_triangles[i];
    for (int c = 0; c < 3; ++c) {
      triangle.m_vertices[c] = CModelFileBytes::ReadU16(entry + 2 * c);
      triangle.m_texCoords[c] = CModelFileBytes::ReadU16(entry + 6 + 2 * c);
      // Indices are checked as they are read, and the first bad one fails the whole model.
      if (triangle.m_vertices[c] >= h.vertexCount || triangle.m_texCoords[c] >= h.texCoordCount)
        return Fail(error, "a triangle names a vertex or texture coordinates that the model does not have");
    }
  }

  record->m_texCoords.resize(static_cast<size_t>(h.texCoordCount) * 2);
  for (size_t i = 0; i < static_cast<size_t>(h.texCoordCount); ++i) {
    const BYTE* entry = data + h.texCoordOffset + i * kTexCoordBytes;
    // Coordinates are signed pixels divided by the skin size; for example, 128 on a skin 256 wide
    // gives 0.5.
    record->m_texCoords[2 * i] =
        static_cast<float>(CModelFileBytes::ReadI16(entry)) / static_cast<float>(skinWidth);
    record->m_texCoords[2 * i + 1] =
        static_cast<float>(CModelFileBytes::ReadI16(entry + 2)) / static_cast<float>(skinHeight);
  }

  // Positions are stored frame after frame, three floats per vertex.
  record->m_positions.resize(static_cast<size_t>(positionCount));
  float* out = record->m_positions.data();
  for (size_t f = 0; f < static_cast<size_t>(h.frameCount); ++f) {
    const BYTE* frame = data + h.frameOffset + f * static_cast<size_t>(h.frameSize);
    float scale[3];
    float translate[3];
    for (int c = 0; c < 3; ++c) {
      scale[c] = CModelFileBytes::ReadF32(frame + 4 * c);
      translate[c] = CModelFileBytes::ReadF32(frame + 12 + 4 * c);
    }
    for (size_t v = 0; v < static_cast<size_t>(h.vertexCount); ++v) {
      const BYTE* vertex = frame + kFrameHeaderBytes + v * kFrameVertexBytes;
      // Each byte is scaled and shifted per axis; for example, byte 200 with scale 0.5 and
      // translate -10 gives 90.
      for (int c = 0; c < 3; ++c) *out++ = static_cast<float>(vertex[c]) * scale[c] + translate[c];
    }
  }
  return record;
}

std::unique_ptr<CQor3DObject> CMd2ModelReader::Read(const CString& modelPath, const CString& skinPath,
                                                    CString* error) {
  std::vector<BYTE> bytes;
  if (!CModelFileBytes::ReadAll(modelPath, kMaxMd2Bytes, &bytes, error)) return nullptr;
  // The skin loads before decoding because its size is needed for the texture coordinates. A
  // failed skin passes its own error on.
  std::unique_ptr<CPcxTextureRecord> skin = CPcxImageDecoder::LoadTexture(skinPath, error);
  if (!skin) return nullptr;
  std::unique_ptr<CMd2ModelRecord> record =
      Decode(bytes.data(), bytes.size(), skin->m_width, skin->m_height, error);
  if (!record) {
    // Decode leaves a bare phrase. It is copied first because Format writes into the same string.
    const CString reason = *error;
    error->Format("The MD2 model \"%s\" cannot be read: %s.", modelPath.GetString(), reason.GetString());
    return nullptr;
  }
  record->m_skin = std::move(skin);

  std::unique_ptr<CQor3DObject> object(m_maker.CreateObject(CQor3DTypeCode::kProportionalVertexSolid));
  if (!object) {
    error->Format("The MD2 model \"%s\" cannot be made into an object.", modelPath.GetString());
    return nullptr;
  }
  const CPcxTextureRecord& texture = *record->m_skin;
  // The texture is made from the skin's scaled size and RGBA pixels.
  const GLuint name = CClampedMipmapTexture::Create(texture.m_scaledWidth, texture.m_scaledHeight, GL_RGBA,
                                                    texture.m_pixels.data(), 4);
  object->SetLoadedTexture(static_cast<int>(name));
  // The triangle count is passed as the object's vertex object option.
  object->SetVertexObjectOption(record->m_triangleCount);
  object->ComputeUnitScaleFactors();
  // The object has no use for the frames, coordinates and triangles yet:
  // the record goes with this call.
  return object;
}
