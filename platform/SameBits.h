#pragma once
// Doubles compared as they are stored: a zero of the other sign is another
// value, and a value that is no number is the same as itself. A document
// that is read and written again keeps every bit.

#include <cstddef>
#include <cstdint>
#include <cstring>

inline bool SameBits(double a, double b) {
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

inline bool SameBits(const double* a, const double* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}
