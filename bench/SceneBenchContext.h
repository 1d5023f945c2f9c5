#pragma once
// The offscreen OpenGL context of window size that the scene benchmarks draw
// into; made once and kept current.

#include <GL/osmesa.h>
#include <GL/gl.h>

#include <vector>

constexpr int kSceneBenchSize = 512;

inline bool MakeSceneContextCurrent() {
  static std::vector<unsigned char> buffer(size_t(kSceneBenchSize) * kSceneBenchSize * 4);
  static OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  return context &&
         OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, kSceneBenchSize, kSceneBenchSize);
}
