#pragma once

#include <cstddef>

#include "CString.h"
#include "WinTypes.h"

// Decodes BMP pictures with the program's own code, every read checked
// against the file's end: the OS/2 header of 12 bytes and the Windows
// headers of 40 to 124 bytes; 1, 4 and 8 bits a pixel through a colour
// table (plain, or run-length encoded at 4 and 8 bits), 16 and 32 bits
// (five bits a colour, or the colour masks the header gives; alpha is
// dropped) and 24 bits. A BMP that holds a JPEG or PNG picture is not read.
//
// The layout: a 14-byte file header ("BM", the file's size, two reserved
// words, where the pixels start), the info header (its size first; width,
// height, planes, bits a pixel, compression, image size, resolution, colours
// used ...), colour masks where the compression says so and the header
// holds none, the colour table (three bytes an entry after the 12-byte
// header, four after the others), then the rows, bottom row first unless
// the height is negative, each padded to a multiple of 4 bytes. A
// run-length encoded picture is a string of byte pairs: a count and a value
// (the value repeated, or at 4 bits its two halves in turn), or 0 and an
// escape: 0 ends the row, 1 the picture, 2 moves right and up by the two
// bytes that follow, and a larger number gives that many stored pixels,
// padded to an even number of bytes.
class CBmpImageDecoder {
 public:
  // The picture as blue-green-red triples, width * 3 bytes a row, top row
  // first, into a buffer of the caller's that holds exactly the width *
  // height * 3 bytes the header asks for. Pixels a run-length encoded
  // picture leaves out take the first colour of its table. False, with the
  // reason (a phrase) in *error, for anything but a well-formed picture
  // whose pixels the data holds and the buffer fits.
  static bool DecodeInto(const BYTE* data, size_t size, BYTE* bgr, size_t bgrSize, CString* error);
};
