#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "CPcxTextureRecord.h"
#include "CString.h"
#include "WinTypes.h"

// Decodes the 8-bit, one-plane, run-length encoded PCX images that MD2
// models use as skins.
//
// The layout: a 128-byte header (byte 0 is 10, byte 1 is 5, byte 3 the bits
// per pixel, x min, y min, x max, y max as 16-bit values from byte 4, the
// plane count at byte 65 and the bytes per line at 66), the encoded lines,
// then the marker 12 and a palette of 256 red, green, blue entries at the
// end. A byte above 191 repeats the next byte (its low six bits) times; any
// other byte is one index. Each line carries bytes-per-line indices, of
// which the first width are the image's.
class CPcxImageDecoder {
 public:
  // The width x height index bytes of the image, rows from its top, without
  // the lines' padding. Fills the record's width, height and palette.
  // False, with the reason (a phrase) in *error and no indices, for anything
  // but a well-formed image that fits in the file; the record is then left
  // as it was.
  static bool DecodeIndices(const BYTE* data, size_t size, CPcxTextureRecord* record,
                            std::vector<BYTE>* indices, CString* error);
  // The image as a record whose RGBA pixels (alpha 255) are scaled to the
  // largest powers of two not above the image's size. Needs a current
  // OpenGL context when the size is not already a power of two. Null with
  // the reason (a phrase) in *error on failure.
  static std::unique_ptr<CPcxTextureRecord> DecodeTexture(const BYTE* data, size_t size, CString* error);

  // DecodeIndices and DecodeTexture on the file at path; their errors are
  // sentences that name the file.
  static bool ReadIndices(const CString& path, CPcxTextureRecord* record, std::vector<BYTE>* indices,
                          CString* error);
  static std::unique_ptr<CPcxTextureRecord> LoadTexture(const CString& path, CString* error);

  // The largest power of two not above value (at least 1).
  static int FloorPowerOfTwo(int value);
};
