#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

class CFile;

// The bytes of a model or image file, read whole, and the little-endian
// values the binary readers take out of them.
class CModelFileBytes {
 public:
  // Largest image file decoded, for textures and pictures.
  static constexpr uint64_t kMaxImageBytes = 512ull << 20;

  // Reads the whole file at path (backslashes taken as folder separators).
  // False, with a sentence for the user in *error, when the file cannot be
  // opened or read, is a folder, a pipe or a device, or holds more than
  // maxBytes.
  static bool ReadAll(const CString& path, uint64_t maxBytes, std::vector<BYTE>* bytes, CString* error);
  // Whether the file opens for reading, for readers that open it themselves
  // (Assimp); false with the sentence ReadAll would give.
  static bool CanOpen(const CString& path, CString* error);

  // Little-endian values at p; the caller has checked that they lie inside.
  static uint16_t ReadU16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
  static int16_t ReadI16(const BYTE* p) { return static_cast<int16_t>(ReadU16(p)); }
  static int32_t ReadI32(const BYTE* p);
  static float ReadF32(const BYTE* p);

 private:
  static bool Open(const CString& path, CFile* file, CString* error);
};
