#pragma once

#include <array>
#include <vector>

#include "WinTypes.h"

// A PCX skin as the MD2 reader uses it: the image's own size, the size its
// pixels were scaled to (powers of two) and those pixels as RGBA bytes, and
// the image's palette.
class CPcxTextureRecord {
 public:
  int m_reserved = 0;
  int m_width = 0;                    // x max - x min + 1 of the image's window
  int m_height = 0;                   // y max - y min + 1
  int m_scaledHeight = 0;             // the largest power of two not above the height
  int m_scaledWidth = 0;              // the largest power of two not above the width
  std::vector<BYTE> m_pixels;         // scaled width x scaled height x 4 bytes, rows from the image's top
  std::array<BYTE, 768> m_palette{};  // 256 entries of red, green, blue
};
