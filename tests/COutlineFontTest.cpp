/*
 * Tests a font layer offering the Windows-style calls CreateFontA, SelectObject, DeleteObject and
 * wglUseFontOutlinesA over an offscreen GL context. The fixture selects a bold "Courier MS" font
 * into its own HDC__ and builds display lists for codes 0 to 254 at m_base, filling m_metrics.
 * Tests then draw strings through those lists with glCallLists. Feedback catches the emitted
 * geometry in object coordinates so it can be checked against the glyph metrics, while other tests
 * read pixels to check where ink lands and how it is lit. TearDown reselects the previous font
 * before deleting the fixture's own.
 */
#include <gtest/gtest.h>

#include "COutlineFont.h"
#include "GLTestContext.h"
#include "WinGdi.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a piece of drawing sends down the pipeline, caught in feedback mode
// with identity projection and model-view, so that vertices map back to object
// coordinates.
struct Capture {
  // polygons counts polygon records, lines counts line and line-reset records; vertices collects
  // the vertices of both kinds in the order they were read.
  int polygons = 0;
  int lines = 0;
  std::vector<std::array<float, 3>> vertices;
};

// Leaves projection and model-view as identity, so a caller that needs other matrices must set
// them afterwards. On overflow glRenderMode returns a negative size, the expectation fails and the
// parse loop does not run.
Capture Feedback(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 18);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);
  Capture capture;
  EXPECT_GE(size, 0) << "feedback buffer overflow";
  auto vertex = [&](GLint i) {
    // Undoes the viewport map: a window x of w gives 0, and 0 gives -1. Depth in [0, 1] becomes
    // 2z-1. Because both matrices are identity, the result is the object coordinate.
    const float w = float(GLTestContext::kWidth) / 2, h = float(GLTestContext::kHeight) / 2;
    capture.vertices.push_back({buffer[i] / w - 1.0f, buffer[i + 1] / h - 1.0f, 2.0f * buffer[i + 2] - 1.0f});
  };
  for (GLint i = 0; i < size;) {
    // Feedback stores tokens as floats, so each is cast back before comparing.
    const GLint token = GLint(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      // In GL_3D a polygon record is a vertex count followed by that many vertices of three floats
      // each.
      const GLint n = GLint(buffer[i++]);
      ++capture.polygons;
      for (GLint k = 0; k < n; ++k, i += 3) vertex(i);
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      ++capture.lines;
      vertex(i);
      vertex(i + 3);
      i += 6;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      // A pass-through record carries a single value.
      i += 1;
    } else {
      // Point, bitmap and pixel tokens each carry one 3-float vertex in GL_3D.
      i += 3;  // points, bitmaps and pixel rectangles
    }
  }
  return capture;
}

// Compares raw bytes, padding included. This lets the tests prove an entry equals another exactly,
// or still holds the 0x5A fill it started with.
bool SameMetrics(const GLYPHMETRICSFLOAT& a, const GLYPHMETRICSFLOAT& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class COutlineFontTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // Without a context from the base fixture, nothing below can run.
    if (HasFatalFailure()) return;
    // Reserves 256 consecutive names, one per byte value; 0 would mean the reservation failed.
    m_base = glGenLists(256);
    ASSERT_NE(m_base, 0u);
    m_font = CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Courier MS");
    ASSERT_NE(m_font, nullptr);
    // Keeps the font this replaces so TearDown can put it back.
    m_previous = SelectObject(&m_dc, m_font);
    ASSERT_NE(m_previous, nullptr);
    // Builds 255 codes starting at 0, so list m_base+255 stays empty and m_metrics[255] keeps its
    // zero value.
    ASSERT_TRUE(wglUseFontOutlinesA(&m_dc, 0, 255, m_base, 0.0f, kExtrusion, WGL_FONT_POLYGONS, m_metrics));
  }

  void TearDown() override {
    if (m_font) {
      // Selecting the old font back must hand back m_font, proving it was still the selected one.
      EXPECT_EQ(SelectObject(&m_dc, m_previous), m_font);
      EXPECT_TRUE(DeleteObject(m_font));
    }
    GLTest::TearDown();
  }

  float Width(const std::string& text) const {
    float width = 0.0f;
    // The cast makes bytes 0x80 to 0xFF index entries 128 to 255 rather than negative slots.
    for (char c : text) width += m_metrics[static_cast<unsigned char>(c)].gmfCellIncX;
    return width;
  }

  void Draw(const std::string& text, GLuint base) const {
    // Saving GL_LIST_BIT keeps this draw's list base from leaking into later calls.
    glPushAttrib(GL_LIST_BIT);
    glListBase(base);
    glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
  }
  void Draw(const std::string& text) const { Draw(text, m_base); }

  // Depth of the extruded glyphs: the front face sits at z = 0 and the back face at -kExtrusion.
  static constexpr float kExtrusion = 0.01f;
  HDC__ m_dc;
  GLuint m_base = 0;
  HFONT m_font = nullptr;
  HFONT m_previous = nullptr;
  GLYPHMETRICSFLOAT m_metrics[256] = {};
};

TEST_F(COutlineFontTest, StringsAdvanceByTheSumOfTheirGlyphAdvances) {
  // Entry 255 was never built, so it still equals an empty table entry.
  EXPECT_TRUE(SameMetrics(m_metrics[255], GLYPHMETRICSFLOAT{}));
  const std::string cases[] = {"AB",
                               "A\xFF"
                               "B",
                               "\x80\xE9\x9F",
                               " ",
                               "\xFF",
                               ""};
  for (const std::string& text : cases) {
    SCOPED_TRACE("text \"" + text + "\"");
    const float width = Width(text);
    if (text == "AB") {
      EXPECT_FLOAT_EQ(width, m_metrics['A'].gmfCellIncX + m_metrics['B'].gmfCellIncX);
    } else if (text ==
               "A\xFF"
               "B") {
      EXPECT_FLOAT_EQ(width, Width("AB"));
    }
    // Only a byte other than 0xFF adds width. "" and "\xFF" give 0, while " " gives a full column.
    EXPECT_EQ(width > 0.0f, text.find_first_not_of('\xFF') != std::string::npos);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    Draw(text);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    glPopMatrix();
    // Each glyph list translates the model-view by its cell advance, so after "AB" the translation
    // column holds incA + incB along x and nothing on y or z.
    EXPECT_NEAR(matrix[12], width, 1e-5);
    EXPECT_EQ(matrix[13], 0.0f);
    EXPECT_EQ(matrix[14], 0.0f);
  }
}

TEST_F(COutlineFontTest, OnlyCharactersWithInkDrawPolygons) {
  struct Case {
    std::string text;
    bool ink;
  } cases[] = {
      {"A", true},     {"\x80", true},                   // the euro sign of code 0x80
      {"\x9F", true},  {"\xE9", true}, {"\xFF", false},  // list 255 stays empty
      {"", false},     {" ", false},   {"\x81", false},  // undefined in the code page
      {"\x01", false}, {"\t", false},  {"\x7F", false},  // control codes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    const Capture capture = Feedback([&] { Draw(c.text); });
    // The fixture built polygons, so no line records may appear for any code.
    EXPECT_EQ(capture.polygons > 0, c.ink);
    EXPECT_EQ(capture.lines, 0);
  }
}

TEST_F(COutlineFontTest, MonospacedFaceGivesEveryCodeOneColumnWidth) {
  // In a monospaced face every code shares A's advance; 0.2 to 1.0 bounds it in metric units.
  const float column = m_metrics['A'].gmfCellIncX;
  EXPECT_GT(column, 0.2f);
  EXPECT_LT(column, 1.0f);
  for (unsigned char code : {'i', 'W', ' ', '\x01', '\x81', '\x80', '\xE9'}) {
    SCOPED_TRACE(int(code));
    EXPECT_FLOAT_EQ(m_metrics[code].gmfCellIncX, column);
    EXPECT_EQ(m_metrics[code].gmfCellIncY, 0.0f);
  }
  EXPECT_EQ(m_metrics[' '].gmfBlackBoxX, 0.0f);
  EXPECT_EQ(m_metrics[' '].gmfBlackBoxY, 0.0f);
}

TEST_F(COutlineFontTest, GlyphFillsItsBlackBoxFromFrontToBack) {
  // 'A' stands on the base line and 'g' hangs below it.
  EXPECT_NEAR(m_metrics['A'].gmfptGlyphOrigin.y - m_metrics['A'].gmfBlackBoxY, 0.0f, 0.01f);
  EXPECT_LT(m_metrics['g'].gmfptGlyphOrigin.y - m_metrics['g'].gmfBlackBoxY, -0.1f);
  for (unsigned char code : {'A', 'g', '@'}) {
    SCOPED_TRACE(code);
    const GLYPHMETRICSFLOAT& m = m_metrics[code];
    const Capture capture = Feedback([&] { Draw(std::string(1, char(code))); });
    ASSERT_GT(capture.polygons, 0);
    // Starting at ±1e9 lets the first vertex set both bounds.
    std::array<float, 3> low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const auto& v : capture.vertices)
      for (int k = 0; k < 3; ++k) {
        low[k] = std::min(low[k], v[k]);
        high[k] = std::max(high[k], v[k]);
      }
    // The captured geometry's extent must match the black box within 2e-3 on x and y, and span 0
    // down to -kExtrusion on z.
    EXPECT_NEAR(low[0], m.gmfptGlyphOrigin.x, 2e-3);
    EXPECT_NEAR(high[0], m.gmfptGlyphOrigin.x + m.gmfBlackBoxX, 2e-3);
    EXPECT_NEAR(high[1], m.gmfptGlyphOrigin.y, 2e-3);
    EXPECT_NEAR(low[1], m.gmfptGlyphOrigin.y - m.gmfBlackBoxY, 2e-3);
    EXPECT_NEAR(high[2], 0.0f, 1e-4);
    EXPECT_NEAR(low[2], -kExtrusion, 1e-4);
    EXPECT_GT(m.gmfptGlyphOrigin.x, -0.1f);
    EXPECT_LT(m.gmfptGlyphOrigin.x + m.gmfBlackBoxX, m.gmfCellIncX + 0.1f);
  }
}

TEST_F(COutlineFontTest, BuildsTheListsAskedForFromTheFirstCode) {
  // Two fresh names; the call fills base with 'A' and base+1 with 'B'.
  const GLuint base = glGenLists(2);
  GLYPHMETRICSFLOAT metrics[3];
  // The 0x5A fill shows which entries the call wrote: with count 2, entry 2 must survive.
  std::memset(metrics, 0x5A, sizeof metrics);
  const GLYPHMETRICSFLOAT untouched = metrics[2];
  ASSERT_TRUE(wglUseFontOutlinesA(&m_dc, 'A', 2, base, 0.0f, kExtrusion, WGL_FONT_POLYGONS, metrics));
  EXPECT_TRUE(SameMetrics(metrics[0], m_metrics['A']));
  EXPECT_TRUE(SameMetrics(metrics[1], m_metrics['B']));
  EXPECT_TRUE(SameMetrics(metrics[2], untouched));
  // Byte 1 with this base calls list base+1, which holds 'B', so it must draw as many polygons as
  // the fixture's 'B'.
  EXPECT_EQ(Feedback([&] { Draw("\x01", base); }).polygons, Feedback([&] { Draw("B"); }).polygons);

  // A null metrics table is allowed.
  EXPECT_TRUE(wglUseFontOutlinesA(&m_dc, 'A', 2, base, 0.0f, kExtrusion, WGL_FONT_POLYGONS, nullptr));
}

TEST_F(COutlineFontTest, FormatAndExtrusionChooseTheGeometry) {
  struct Case {
    int format;
    float extrusion;
    bool polygons, lines;
  } cases[] = {
      {WGL_FONT_POLYGONS, 0.0f, true, false},  // front face only
      {WGL_FONT_LINES, 0.0f, false, true},
      {WGL_FONT_LINES, 0.5f, false, true},  // outlines stay on the front
  };
  // One list name, rebuilt with 'O' by each case.
  const GLuint base = glGenLists(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", extrusion " << c.extrusion);
    GLYPHMETRICSFLOAT metrics{};
    ASSERT_TRUE(wglUseFontOutlinesA(&m_dc, 'O', 1, base, 0.0f, c.extrusion, c.format, &metrics));
    EXPECT_TRUE(SameMetrics(metrics, m_metrics['O']));
    // Byte 0 added to base names the list just built.
    const Capture capture = Feedback([&] { Draw(std::string(1, '\0'), base); });
    EXPECT_EQ(capture.polygons > 0, c.polygons);
    EXPECT_EQ(capture.lines > 0, c.lines);
    // Every vertex stays on the front plane: extrusion 0 gives no back face, and line outlines
    // ignore extrusion.
    for (const auto& v : capture.vertices) EXPECT_NEAR(v[2], 0.0f, 1e-4);
  }
}

TEST_F(COutlineFontTest, CoarserDeviationGivesFewerPieces) {
  const GLuint base = glGenLists(1);
  // A deviation of 0.05, against the fixture's 0.0, must split 'O' into fewer polygons than the
  // fixture built.
  ASSERT_TRUE(wglUseFontOutlinesA(&m_dc, 'O', 1, base, 0.05f, kExtrusion, WGL_FONT_POLYGONS, nullptr));
  const int coarse = Feedback([&] { Draw(std::string(1, '\0'), base); }).polygons;
  const int fine = Feedback([&] { Draw("O"); }).polygons;
  EXPECT_GT(coarse, 0);
  EXPECT_LT(coarse, fine);
}

TEST_F(COutlineFontTest, RefusesBadCallsWithoutTouchingTheMetrics) {
  struct Case {
    const char* what;
    DWORD first, count, listBase;
    float deviation, extrusion;
    int format;
  } cases[] = {
      {"list base 0", 0, 255, 0, 0.0f, kExtrusion, WGL_FONT_POLYGONS},
      {"codes past 255", 200, 57, m_base, 0.0f, kExtrusion, WGL_FONT_POLYGONS},
      {"first past 255", 300, 1, m_base, 0.0f, kExtrusion, WGL_FONT_POLYGONS},
      {"negative deviation", 0, 1, m_base, -0.1f, kExtrusion, WGL_FONT_POLYGONS},
      {"deviation not a number", 0, 1, m_base, std::nanf(""), kExtrusion, WGL_FONT_POLYGONS},
      {"negative extrusion", 0, 1, m_base, 0.0f, -kExtrusion, WGL_FONT_POLYGONS},
      {"unknown format", 0, 1, m_base, 0.0f, kExtrusion, 2},
      {"list names past the last", 0, 2, 0xFFFFFFFFu, 0.0f, kExtrusion, WGL_FONT_POLYGONS},
  };
  // 256 entries, so even a call that wrongly wrote a full range would stay inside the table.
  GLYPHMETRICSFLOAT metrics[256];
  std::memset(metrics, 0x5A, sizeof metrics);
  const GLYPHMETRICSFLOAT untouched = metrics[0];
  // Ranges are checked as a whole: 200 + 57 ends at code 256, and base 0xFFFFFFFF plus two lists
  // runs past the last name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(wglUseFontOutlinesA(&m_dc, c.first, c.count, c.listBase, c.deviation, c.extrusion, c.format,
                                     metrics));
    EXPECT_TRUE(SameMetrics(metrics[0], untouched));
  }

  // Without a current context nothing is built either.
  ASSERT_TRUE(OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0));
  // With no context made current, the call fails before writing any metrics.
  EXPECT_FALSE(wglUseFontOutlinesA(&m_dc, 0, 255, m_base, 0.0f, kExtrusion, WGL_FONT_POLYGONS, metrics));
  EXPECT_TRUE(SameMetrics(metrics[0], untouched));
}

TEST_F(COutlineFontTest, HandlesTrackSelectionPerContext) {
  // A context with nothing selected builds with the default face.
  HDC__ other;
  const GLuint base = glGenLists(1);
  GLYPHMETRICSFLOAT metrics{};
  // other was never given a font, yet building still succeeds and yields a positive advance.
  EXPECT_TRUE(wglUseFontOutlinesA(&other, 'A', 1, base, 0.0f, kExtrusion, WGL_FONT_POLYGONS, &metrics));
  EXPECT_GT(metrics.gmfCellIncX, 0.0f);

  // The null context keeps a selection of its own.
  HFONT second = CreateFontA(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH, "");
  // The null context returns the default font it held, which must exist.
  const HFONT nullDefault = SelectObject(nullptr, second);
  ASSERT_NE(nullDefault, nullptr);
  // Reselecting m_font into m_dc returns m_font, so the null context's selection did not touch
  // m_dc.
  EXPECT_EQ(SelectObject(&m_dc, m_font), m_font);
  EXPECT_EQ(SelectObject(nullptr, second), second);

  // Selected fonts and unknown handles are not deleted; selecting an unknown
  // handle changes nothing.
  EXPECT_FALSE(DeleteObject(second));
  // stray never came from CreateFontA, so every call treats it as an unknown handle.
  COutlineFont stray(0, FW_NORMAL, false, DEFAULT_PITCH, "");
  EXPECT_EQ(SelectObject(nullptr, &stray), nullptr);
  EXPECT_FALSE(DeleteObject(&stray));
  EXPECT_FALSE(DeleteObject(nullptr));

  // Restoring the default returns second. Now unselected, second can be deleted once, and a second
  // delete fails.
  EXPECT_EQ(SelectObject(nullptr, nullDefault), second);
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_FALSE(DeleteObject(second));
  EXPECT_TRUE(DeleteObject(nullDefault));  // the default font is never destroyed
}

TEST_F(COutlineFontTest, DrawsDarkTextInsideItsBox) {
  const GLYPHMETRICSFLOAT& a = m_metrics['A'];
  const GLYPHMETRICSFLOAT& b = m_metrics['b'];
  const float left = a.gmfptGlyphOrigin.x;
  // The right edge is A's advance plus b's ink extent. Top and bottom take the larger span of the
  // two glyphs.
  const float right = a.gmfCellIncX + b.gmfptGlyphOrigin.x + b.gmfBlackBoxX;
  const float top = std::max(a.gmfptGlyphOrigin.y, b.gmfptGlyphOrigin.y);
  const float bottom = std::min(a.gmfptGlyphOrigin.y - a.gmfBlackBoxY, b.gmfptGlyphOrigin.y - b.gmfBlackBoxY);
  const float viewLeft = -0.2f, viewRight = 1.5f, viewBottom = -0.5f, viewTop = 1.2f;

  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(viewLeft, viewRight, viewBottom, viewTop, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(0, 0, 0);
  Draw("Ab");
  glFinish();

  // Maps object coordinates to pixels under the glOrtho view: x = -0.2 gives column 0, 1.5 gives
  // kWidth, and 0.65 gives kWidth/2.
  auto column = [&](float x) { return (x - viewLeft) / (viewRight - viewLeft) * GLTestContext::kWidth; };
  auto row = [&](float y) { return (y - viewBottom) / (viewTop - viewBottom) * GLTestContext::kHeight; };
  const std::vector<Rgba> pixels = ReadPixels();
  int inkA = 0, inkB = 0, outside = 0;
  for (int y = 0; y < GLTestContext::kHeight; ++y)
    for (int x = 0; x < GLTestContext::kWidth; ++x) {
      const Rgba& p = pixels[size_t(y) * GLTestContext::kWidth + x];
      // Red above 128 is the white background; only dark pixels count as ink.
      if (p.r > 128) continue;
      const bool inside =
          x >= column(left) - 1 && x <= column(right) + 1 && y >= row(bottom) - 1 && y <= row(top) + 1;
      if (!inside)
        ++outside;
      else if (x < column(a.gmfCellIncX))
        ++inkA;
      else
        ++inkB;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inkA, 300);
  EXPECT_GT(inkB, 300);
  // Row and column 0 map to (-0.2, -0.5), outside any glyph, so that pixel keeps the clear color.
  EXPECT_EQ(ReadPixel(0, 0), (Rgba{255, 255, 255, 255}));
}

// Seen from any side, the faces that turn towards the viewer carry normals that
// point at the viewer too: with a light at the eye, back-face culling on and
// no ambient light, what is drawn is lit.
TEST_F(COutlineFontTest, FacesTurnedToTheViewerAreLit) {
  glClearColor(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // w = 0 makes a directional light along +z. It is set after glLoadIdentity, so it stays at the
  // eye instead of turning with the glyph.
  const GLfloat none[] = {0, 0, 0, 1}, white[] = {1, 1, 1, 1}, eye[] = {0, 0, 1, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -2, 2);
  glMatrixMode(GL_MODELVIEW);
  for (float angle : {0.0f, 180.0f, 90.0f, -90.0f, 60.0f}) {
    SCOPED_TRACE(testing::Message() << "turned by " << angle);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, eye);
    glRotatef(angle, 0, 1, 0);
    // The 0.01 extrusion becomes 0.4 deep.
    glScalef(1, 1, 40);  // deep enough for the walls to show from the side
    // In scaled space 0.005 becomes 0.2, moving the depth from -0.4..0 to -0.2..0.2 so the turn is
    // about its middle.
    glTranslatef(-0.3f, -0.35f, 0.005f);
    Draw("O");
    glFinish();
    int drawn = 0, lit = 0;
    for (const Rgba& p : ReadPixels()) {
      // Pixels still in the clear color are skipped.
      if (p == Rgba{0, 0, 255, 255}) continue;
      ++drawn;
      // With no ambient light, faces whose normals point away would be near black, so red above 40
      // counts as lit.
      if (p.r > 40) ++lit;
    }
    EXPECT_GT(drawn, 200);
    // Integer math: for 1000 drawn pixels at least 901 must be lit.
    EXPECT_GT(lit, drawn * 9 / 10);
  }
}

}  // namespace

// The label font asks for "Courier MS", which no system has: it takes the
// face with Courier's metrics (Liberation Mono, which setup installs) rather
// than the generic monospaced face.
TEST(COutlineFontFaceTest, ACourierNameTakesTheCourierMetricFace) {
  struct Case {
    const char* face;
    int weight;
    const char* file;
  };
  const Case cases[] = {{"Courier MS", FW_BOLD, "LiberationMono-Bold"},
                        {"courier", FW_NORMAL, "LiberationMono-Regular"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    COutlineFont font(-12, c.weight, false, DEFAULT_PITCH | FF_DONTCARE, c.face);
    ASSERT_TRUE(font.Open());
    // Keeps only the file name after the last '/'.
    const std::string file = font.GetFilePath().substr(font.GetFilePath().rfind('/') + 1);
    // rfind(prefix, 0) == 0 is a starts-with test, so any extension after the expected name
    // passes.
    EXPECT_EQ(file.rfind(c.file, 0), 0u) << file;
  }
}
