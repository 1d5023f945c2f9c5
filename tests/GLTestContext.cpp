/*
 * Sets up offscreen OSMesa rendering for the tests, together with helpers that read pixels back
 * from whichever context is current. Each GLTestContext draws into a 256x256 RGBA byte buffer of
 * its own. A global gtest environment makes one shared context before any test runs. Each GLTest
 * test gets a fresh context, and its teardown makes the shared context current again.
 */
#include "GLTestContext.h"

#include <memory>
#include <ostream>

void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// The buffer holds 4 bytes per pixel, so 256 * 256 * 4 = 262144 bytes. It must exist before
// MakeCurrent, because OSMesa renders into it.
GLTestContext::GLTestContext() : m_buffer(size_t(kWidth) * kHeight * 4) {
  // Asks for RGBA with a 24-bit depth buffer, an 8-bit stencil buffer, no accumulation buffer and
  // no shared context. If this fails, m_context stays null and IsValid reports false.
  m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (m_context) MakeCurrent();
}

GLTestContext::~GLTestContext() {
  if (!m_context) return;
  // Mesa crashes freeing a context whose immediate-mode vertices are still
  // pending when it never made a display list; drawn out first.
  if (OSMesaGetCurrentContext() == m_context) glFinish();
  OSMesaDestroyContext(m_context);
}

void GLTestContext::MakeCurrent() {
  OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight);
  // Makes the whole buffer the drawing area whenever this context becomes current.
  glViewport(0, 0, kWidth, kHeight);
}

Rgba ReadPixel(int x, int y) {
  Rgba c;
  // Tightly packed rows, so the read-back matches the layout of an Rgba array.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
  return c;
}

std::vector<Rgba> ReadPixels() {
  // Rows come back bottom row first, so pixel (x, y) is at index y * kWidth + x.
  std::vector<Rgba> pixels(size_t(GLTestContext::kWidth) * GLTestContext::kHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int CountPixelsNot(const Rgba& background) {
  int n = 0;
  // Reads the whole buffer at once and compares each of the 65536 pixels.
  for (const Rgba& p : ReadPixels())
    if (p != background) ++n;
  return n;
}

void ClearGLErrors() {
  // glGetError hands back one pending flag per call, so this loops until none is left.
  while (glGetError() != GL_NO_ERROR) {
  }
}

void ClearToFrontView(double left, double right, double bottom, double top) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Geometry whose z lies between -10 and 10 stays inside the view volume.
  glOrtho(left, right, bottom, top, -10.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

namespace {

// The context that stays current between tests, so that tests that do not
// draw can still create objects.
GLTestContext* g_shared = nullptr;

class SharedGLEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Lives until TearDown, across every test in the binary.
    g_shared = new GLTestContext;
    ASSERT_TRUE(g_shared->IsValid()) << "no offscreen OpenGL context (OSMesa)";
  }
  void TearDown() override {
    delete g_shared;
    g_shared = nullptr;
  }
};

// Registering during static initialisation means the environment is in place before any test runs.
// gtest takes ownership of the environment, and this variable exists only so that the call is
// made.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new SharedGLEnvironment);

}  // namespace

void GLTest::SetUp() {
  m_context = std::make_unique<GLTestContext>();
  ASSERT_TRUE(m_context->IsValid());
}

void GLTest::TearDown() {
  m_context.reset();
  // Once the test's own context is destroyed, the shared context is made current again, so later
  // tests that do not draw can still create objects.
  if (g_shared) g_shared->MakeCurrent();
}
