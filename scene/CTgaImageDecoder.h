#pragma once

#include <cstddef>

#include "CString.h"
#include "WinTypes.h"

// Decodes TGA pictures, which models often use and OpenCV does not read:
// uncompressed and run-length encoded, true-colour (15, 16, 24 or 32 bits a
// pixel; alpha is dropped), grey (8 bits) and colour-mapped (8- or 16-bit
// indices into a map of 15-, 16-, 24- or 32-bit colours).
//
// The layout: an 18-byte header (byte 0 the length of an id that follows it,
// byte 1 whether a colour map follows the id, byte 2 the image type: 1, 2
// and 3 plain colour-mapped, true-colour and grey, 9, 10 and 11 their
// run-length encoded forms; the map's first index, length and bits per entry
// at 3, 5 and 7; width and height as 16-bit values at 12 and 14; bits per
// pixel at 16; at 17 bit 4 for rows stored right to left and bit 5 for the
// top row first), the id, the map, then the pixels. A run-length packet is a
// byte whose top bit says a run (the next pixel repeated) or raw pixels, and
// whose low seven bits are the count less one; packets may run on from one
// row into the next. Anything after the pixels (a footer) is not read.
class CTgaImageDecoder {
 public:
  // The largest picture decoded, in pixels: a small run-length encoded file
  // can describe a huge picture.
  static constexpr size_t kMaxPixels = size_t{1} << 25;

  // Whether the bytes start with a header a TGA picture could have (a TGA
  // file has no signature; a header whose every field makes sense is the
  // best sign there is).
  static bool HasTgaHeader(const BYTE* data, size_t size);
  // The picture as blue-green-red triples, width * 3 bytes a row, top row
  // first, into a buffer of the caller's, which holds exactly the width *
  // height * 3 bytes the header asks for, so that a large picture is not
  // held twice on its way. False, with the reason (a phrase) in *error, for
  // anything but a well-formed picture whose pixels the data holds and the
  // buffer fits.
  static bool DecodeInto(const BYTE* data, size_t size, BYTE* bgr, size_t bgrSize, CString* error);
};
