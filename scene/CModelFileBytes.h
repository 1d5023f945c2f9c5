#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

// The bytes of a model or image file, read whole, and the little-endian
// values the binary readers take out of them.
class CModelFileBytes {
 public:
  // Reads the whole file at path (backslashes taken as folder separators).
  // False, with a sentence for the user in *error, when the file cannot be
  // opened or read, is a folder, or holds more than maxBytes.
  static bool ReadAll(const CString& path, uint64_t maxBytes, std::vector<BYTE>* bytes, CString* error);

  // Little-endian values at p; the caller has checked that they lie inside.
  static uint16_t ReadU16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
  static int16_t ReadI16(const BYTE* p) { return static_cast<int16_t>(ReadU16(p)); }
  static int32_t ReadI32(const BYTE* p);
  static float ReadF32(const BYTE* p);
};
