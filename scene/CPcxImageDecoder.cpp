/*
 * Decodes 8-bit palette PCX images into index buffers, or into RGBA textures whose sides are
 * powers of two. DecodeIndices checks the header and makes sure the file can hold every encoded
 * line. It then expands the runs row by row into width x height indices, dropping each line's
 * padding, and fills the record only on success. DecodeTexture builds on it: it looks each index
 * up in the palette and, when a side is not a power of two, shrinks the pixels with GLU.
 * ReadIndices and LoadTexture first read the file under a size cap, then turn decode phrases into
 * sentences that name the file.
 */
#include "CPcxImageDecoder.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CModelFileBytes.h"

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kPaletteBytes = 768;
constexpr size_t kTrailerBytes = kPaletteBytes + 1;  // the marker, then the palette
constexpr BYTE kManufacturer = 10;
constexpr BYTE kVersion = 5;
constexpr BYTE kPaletteMarker = 12;
constexpr BYTE kRunFlag = 0xC0;
// Larger images are refused rather than decoded: 8192 x 8192 pixels, a
// quarter of a gigabyte once they are RGBA.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
// Files above 64 MiB are not read at all.
constexpr uint64_t kMaxPcxBytes = uint64_t{64} << 20;

bool Fail(CString* error, const char* reason) {
  *error = reason;
  return false;
}

// Turns the decoder's reason into a sentence that names the file.
void Explain(const CString& path, CString* error) {
  const CString reason = *error;
  error->Format("The PCX image \"%s\" cannot be used: %s.", path.GetString(), reason.GetString());
}

}  // namespace

// Doubling stops before power passes value, and comparing with value / 2 keeps power from
// overflowing. Example: 100 gives 1, 2, ..., 64, since 128 would pass 100; 0 or a negative value
// gives 1.
int CPcxImageDecoder::FloorPowerOfTwo(int value) {
  int power = 1;
  while (power <= value / 2) power *= 2;
  return power;
}

bool CPcxImageDecoder::DecodeIndices(const BYTE* data, size_t size, CPcxTextureRecord* record,
                                     std::vector<BYTE>* indices, CString* error) {
  indices->clear();
  // Both the header and the trailer (marker plus palette) must fit before any offset below is
  // read.
  if (size < kHeaderBytes + kTrailerBytes)
    return Fail(error, "it is too short to be a PCX image with a palette");
  if (data[0] != kManufacturer || data[1] != kVersion)
    return Fail(error, "it is not a PCX image of version 5");
  if (data[3] != 8 || data[65] != 1) return Fail(error, "it is not one plane of 8-bit indices");
  const int xMin = CModelFileBytes::ReadU16(data + 4);
  const int yMin = CModelFileBytes::ReadU16(data + 6);
  const int xMax = CModelFileBytes::ReadU16(data + 8);
  const int yMax = CModelFileBytes::ReadU16(data + 10);
  if (xMax < xMin || yMax < yMin) return Fail(error, "its window ends before it starts");
  const int width = xMax - xMin + 1;
  const int height = yMax - yMin + 1;
  const int lineBytes = CModelFileBytes::ReadU16(data + 66);
  if (lineBytes < width) return Fail(error, "its lines are shorter than its width");
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
    return Fail(error, "it is too large");
  // The palette sits in the last 769 bytes: its marker first, then 768 colour bytes.
  const size_t paletteAt = size - kTrailerBytes;
  if (data[paletteAt] != kPaletteMarker) return Fail(error, "it has no palette");

  // Every line is decoded whole, its padding included; two encoded bytes
  // give at most 63 indices, so a file too short for its lines is refused
  // before anything is allocated.
  const uint64_t total = static_cast<uint64_t>(lineBytes) * static_cast<uint64_t>(height);
  const uint64_t encoded = paletteAt - kHeaderBytes;
  const char* const kRunsTooShort = "its encoded lines run into the palette";
  // Example: 5 encoded bytes give at most 2 x 63 + 1 = 127 indices, so any image whose lineBytes x
  // height is above that is refused.
  if (total > encoded / 2 * 63 + encoded % 2) return Fail(error, kRunsTooShort);

  indices->assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  size_t in = kHeaderBytes;
  int row = 0;
  int column = 0;
  uint64_t produced = 0;
  while (produced < total) {
    // Reaching the palette ends decoding; the check after the loop then refuses the image.
    if (in >= paletteAt) break;
    BYTE value = data[in++];
    uint64_t count = 1;
    // A byte of 192 or more starts a run: its low six bits are the count, which may be 0, and the
    // next byte is the repeated index.
    if ((value & kRunFlag) == kRunFlag) {
      count = value & 0x3F;
      if (in >= paletteAt) break;
      value = data[in++];
    }
    // A run that passes the last line is cut there.
    count = std::min(count, total - produced);
    produced += count;
    for (; count > 0; --count) {
      // Padding columns, from width up to lineBytes, are consumed but not stored. Because produced
      // never exceeds lineBytes x height, row stays below height for every stored index.
      if (column < width) (*indices)[static_cast<size_t>(row) * static_cast<size_t>(width) + column] = value;
      if (++column == lineBytes) {
        column = 0;
        ++row;
      }
    }
  }
  if (produced < total) {
    indices->clear();
    return Fail(error, kRunsTooShort);
  }
  // The record changes only here, after the whole image has decoded.
  record->m_width = width;
  record->m_height = height;
  std::memcpy(record->m_palette.data(), data + paletteAt + 1, kPaletteBytes);
  return true;
}

std::unique_ptr<CPcxTextureRecord> CPcxImageDecoder::DecodeTexture(const BYTE* data, size_t size,
                                                                   CString* error) {
  auto record = std::make_unique<CPcxTextureRecord>();
  std::vector<BYTE> indices;
  if (!DecodeIndices(data, size, record.get(), &indices, error)) return nullptr;
  std::vector<BYTE> rgba(indices.size() * 4);
  for (size_t i = 0; i < indices.size(); ++i) {
    // Each palette entry is three bytes, so index 255 reads bytes 765 to 767, the end of the
    // palette.
    const BYTE* entry = &record->m_palette[static_cast<size_t>(indices[i]) * 3];
    rgba[4 * i] = entry[0];
    rgba[4 * i + 1] = entry[1];
    rgba[4 * i + 2] = entry[2];
    rgba[4 * i + 3] = 255;
  }
  // Example: a 300 x 200 image is scaled to 256 x 128.
  record->m_scaledWidth = FloorPowerOfTwo(record->m_width);
  record->m_scaledHeight = FloorPowerOfTwo(record->m_height);
  // When both sides are already powers of two, the decoded pixels are used as they are and no
  // OpenGL call is made.
  if (record->m_scaledWidth == record->m_width && record->m_scaledHeight == record->m_height) {
    record->m_pixels = std::move(rgba);
    return record;
  }
  record->m_pixels.assign(static_cast<size_t>(record->m_scaledWidth) * record->m_scaledHeight * 4, 0);
  // Rows of RGBA bytes lie back to back in both buffers, whatever another
  // part of the program left in the pixel store.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  for (GLenum alignment : {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT}) glPixelStorei(alignment, 4);
  for (GLenum zero : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_UNPACK_ROW_LENGTH,
                      GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS})
    glPixelStorei(zero, 0);
  const GLint result =
      gluScaleImage(GL_RGBA, record->m_width, record->m_height, GL_UNSIGNED_BYTE, rgba.data(),
                    record->m_scaledWidth, record->m_scaledHeight, GL_UNSIGNED_BYTE, record->m_pixels.data());
  glPopClientAttrib();
  // gluScaleImage returns 0 on success and a GLU error code otherwise; on failure the record is
  // freed as the unique_ptr goes out of scope.
  if (result != 0) {
    const GLubyte* reason = gluErrorString(static_cast<GLenum>(result));
    error->Format("it cannot be scaled to %d x %d (%s)", record->m_scaledWidth, record->m_scaledHeight,
                  reason ? reinterpret_cast<const char*>(reason) : "unknown error");
    return nullptr;
  }
  return record;
}

bool CPcxImageDecoder::ReadIndices(const CString& path, CPcxTextureRecord* record, std::vector<BYTE>* indices,
                                   CString* error) {
  std::vector<BYTE> bytes;
  // A read failure keeps ReadAll's own message; only decode phrases are reworded by Explain.
  if (!CModelFileBytes::ReadAll(path, kMaxPcxBytes, &bytes, error)) return false;
  if (DecodeIndices(bytes.data(), bytes.size(), record, indices, error)) return true;
  Explain(path, error);
  return false;
}

std::unique_ptr<CPcxTextureRecord> CPcxImageDecoder::LoadTexture(const CString& path, CString* error) {
  std::vector<BYTE> bytes;
  if (!CModelFileBytes::ReadAll(path, kMaxPcxBytes, &bytes, error)) return nullptr;
  std::unique_ptr<CPcxTextureRecord> record = DecodeTexture(bytes.data(), bytes.size(), error);
  // As in ReadIndices, only a decode failure is reworded.
  if (!record) Explain(path, error);
  return record;
}
