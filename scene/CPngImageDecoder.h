#pragma once

#include <cstddef>

#include "CString.h"
#include "WinTypes.h"

// Decodes PNG pictures with libpng, held to the size the caller read from
// the header and to small limits on what the file's other chunks may make
// it keep. Colours come as OpenCV gave them before: alpha and transparency
// dropped, 16-bit samples cut to 8, grey and palette pictures as colour, no
// gamma applied.
class CPngImageDecoder {
 public:
  // The most libpng keeps for one chunk (a compressed profile or text).
  static constexpr size_t kMaxChunkBytes = size_t{1} << 22;
  // The most text, palette-suggestion and unknown chunks it keeps.
  static constexpr unsigned kMaxKeptChunks = 64;

  // The picture of width x height pixels as blue-green-red triples, width *
  // 3 bytes a row, top row first, into a buffer of the caller's that holds
  // exactly width * height * 3 bytes. False, with the reason (a phrase) in
  // *error, when the file is no well-formed PNG of that size.
  static bool DecodeInto(const BYTE* data, size_t size, int width, int height, BYTE* bgr, size_t bgrSize,
                         CString* error);
};
