#pragma once
// The Windows-1252 code page, the narrow character set of the documents and
// of the label font: one table for reading wide text into bytes and for
// finding the character a byte draws.

class CWindows1252 {
 public:
  // The Unicode character of a code; 0 for the five codes the code page
  // leaves undefined (0x81, 0x8D, 0x8F, 0x90 and 0x9D).
  static char32_t ToUnicode(unsigned char code);
  // The code of a UTF-16 unit, or '?' when the code page has none. The five
  // undefined codes stand for the code points of the same value, as Windows
  // converts them.
  static char FromUtf16(unsigned unit);
};
