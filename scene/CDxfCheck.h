#pragma once

#include <vector>

#include "CString.h"
#include "WinTypes.h"

// Checks that a DXF file is a whole drawing before Assimp reads it: Assimp
// takes a drawing cut short, or one whose pairs of lines have slipped (a
// damaged line break), and imports what it read up to there without a word,
// a fragment of the model. The file is read as DXF is written: lines in
// pairs, a group code (a whole number) and its value; every section that
// opens ("0 SECTION") is closed ("0 ENDSEC") before the next opens, and the
// drawing ends with "0 EOF". One pass over the bytes, nothing kept.
class CDxfCheck {
 public:
  // Larger files are refused rather than read into memory.
  static constexpr uint64_t kMaxBytes = uint64_t{1} << 30;

  // Why Assimp must not read the file (a sentence's end, no capital, no
  // full stop); empty when the drawing is whole.
  static CString Check(const std::vector<BYTE>& bytes);
};
