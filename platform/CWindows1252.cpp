#include "CWindows1252.h"

namespace {

// 0x80 to 0x9F hold typographic characters; the rest is Latin-1. A zero marks
// a code the code page leaves undefined.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t CWindows1252::ToUnicode(unsigned char code) {
  if (code >= 0x80 && code < 0xA0) return kHigh[code - 0x80];
  return code;
}

char CWindows1252::FromUtf16(unsigned unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (unsigned i = 0; i < 32; ++i) {
    if (kHigh[i] == unit) return static_cast<char>(0x80 + i);
  }
  if (unit >= 0x80 && unit < 0xA0 && kHigh[unit - 0x80] == 0) return static_cast<char>(unit);
  return '?';
}
