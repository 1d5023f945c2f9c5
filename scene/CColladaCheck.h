#pragma once

#include <vector>

#include "CString.h"
#include "WinTypes.h"

// Checks a COLLADA file's arrays and index lists before Assimp reads it:
// Assimp's reader trusts them, and reads through a null pointer for an
// accessor that reaches past its array (an array whose count says 0), and
// asks for gigabytes for an index list that holds a byte that is no digit.
// A text scan, not an XML parser: what it cannot make out is left to
// Assimp.
class CColladaCheck {
 public:
  // Larger files are refused rather than read into memory.
  static constexpr uint64_t kMaxBytes = uint64_t{1} << 30;

  // Why Assimp must not read the file (a sentence's end, no capital, no
  // full stop); empty when nothing stands against it.
  static CString Check(const std::vector<BYTE>& bytes);
};
