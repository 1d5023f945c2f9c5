#include "FuzzSupport.h"

#include <GL/osmesa.h>
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// As in the tests: leaks inside the system's OpenGL, font and Assimp
// libraries are their caches and their own faults, not ours to mend.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libfontconfig.so\n"
         "leak:libassimp.so\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace fuzz {

namespace {

constexpr int kSide = 64;

}  // namespace

void InitGL() {
  static std::vector<uint8_t> buffer(size_t(kSide) * kSide * 4);
  static OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (!context || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, kSide, kSide)) {
    std::fprintf(stderr, "no offscreen OpenGL context (OSMesa)\n");
    std::abort();
  }
  glViewport(0, 0, kSide, kSide);
}

}  // namespace fuzz
