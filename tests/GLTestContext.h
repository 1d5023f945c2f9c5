#pragma once
// Offscreen OpenGL for the tests. Objects ask for display lists in their
// constructors, so a context must be current before any of them exists: the
// test binary keeps one shared context current between tests, and the GLTest
// fixture gives each of its tests a fresh context of its own.

#include <GL/osmesa.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Rgba& o) const { return !(*this == o); }
};
void PrintTo(const Rgba& c, std::ostream* os);

class GLTestContext {
 public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 256;

  GLTestContext();
  ~GLTestContext();
  GLTestContext(const GLTestContext&) = delete;
  GLTestContext& operator=(const GLTestContext&) = delete;

  void MakeCurrent();
  bool IsValid() const { return m_context != nullptr; }

 private:
  OSMesaContext m_context = nullptr;
  std::vector<uint8_t> m_buffer;
};

// Reads back the colour buffer. (0, 0) is the bottom-left pixel, as in OpenGL.
Rgba ReadPixel(int x, int y);
std::vector<Rgba> ReadPixels();
// Counts the pixels of the whole buffer that differ from the given colour.
int CountPixelsNot(const Rgba& background);

// Takes every pending OpenGL error, so that the next glGetError tells of
// what follows.
void ClearGLErrors();

// An orthographic front view of [left, right] x [bottom, top] with lighting,
// depth test and face culling off, so that pixels show the drawn colours,
// and the frame cleared to transparent black.
void ClearToFrontView(double left, double right, double bottom, double top);

class GLTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<GLTestContext> m_context;
};
