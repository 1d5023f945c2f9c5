#pragma once
// Offscreen OpenGL contexts for the benchmarks: one a side length, made on
// first use and made current again on every call.

#include <GL/osmesa.h>
#include <GL/gl.h>

#include <cstddef>
#include <vector>

template <int kSide>
bool MakeOffscreenContextCurrent() {
  static std::vector<unsigned char> buffer(static_cast<std::size_t>(kSide) * kSide * 4);
  static OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  return context && OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, kSide, kSide);
}

// Objects ask for display lists when they first need them, and readers
// upload pictures, so a context must be current; a small offscreen one that
// stays current is enough.
inline bool MakeSmallOffscreenContextCurrent() { return MakeOffscreenContextCurrent<64>(); }
