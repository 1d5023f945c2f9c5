#pragma once

#include <cstddef>
#include <cstdint>

#include "CString.h"
#include "WinTypes.h"

// Decodes JPEG pictures with libjpeg, held to the size the caller read from
// the header, to the memory the caller gives it, and to a number of scans no
// picture a person made needs (each scan passes over the whole picture, so
// a small file of many could take minutes). Colours come as OpenCV gave
// them before: grey and colour pictures as colour, CMYK and YCCK ones
// turned to colour the same way; orientation tags are not read.
class CJpegImageDecoder {
 public:
  // The most scans of a progressive picture read.
  static constexpr int kMaxScans = 100;

  // The picture of width x height pixels as blue-green-red triples, width *
  // 3 bytes a row, top row first, into a buffer of the caller's that holds
  // exactly width * height * 3 bytes; libjpeg may take maxBytes besides.
  // False, with the reason (a phrase) in *error, when the file is no
  // well-formed JPEG of that size or would take more.
  static bool DecodeInto(const BYTE* data, size_t size, int width, int height, BYTE* bgr, size_t bgrSize,
                         uint64_t maxBytes, CString* error);
};
