#pragma once

#include <GL/osmesa.h>
#include <GL/gl.h>

#include <vector>

// Objects ask for display lists when they are made, so a context must be
// current; a small offscreen one that stays current is enough.
inline bool MakeSmallOffscreenContextCurrent() {
  static std::vector<unsigned char> buffer(64 * 64 * 4);
  static OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  return context && OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, 64, 64);
}
