#include "CQor3DTypeCode.h"
#include "CScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "CQor3DObject.h"
#include "GLTestContext.h"
#include "WinGdi.h"

namespace {

const Rgba kWhite{255, 255, 255, 255};

// Shows the font list base the scene handed to an object.
class FontProbe : public CQor3DObject {
 public:
  unsigned int FontListBase() const { return m_fontListBase; }
  GLYPHMETRICSFLOAT* GlyphMetrics() const { return m_glyphMetrics; }
};

class CSceneLabelFontTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_scene = std::make_unique<CScene>();
  }
  void TearDown() override {
    m_scene.reset();
    GLTest::TearDown();
  }

  FontProbe* AddProbe() {
    auto* probe = new FontProbe;
    m_scene->AddObject(probe, 10.0f, 0.0f, 10.0f, 0);
    return probe;
  }
  // Dark pixels after drawing text from list base at the left of a view of
  // about five characters' width.
  int InkOfText(GLuint base, const char* text) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 4.5, -1.0, 2.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 0.0f, 0.0f);
    glPushAttrib(GL_LIST_BIT);
    glListBase(base);
    glCallLists(static_cast<GLsizei>(std::char_traits<char>::length(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
    glFinish();
    int ink = 0;
    for (const Rgba& p : ReadPixels()) ink += p.r < 128 ? 1 : 0;
    return ink;
  }

  HDC__ m_dc;
  std::unique_ptr<CScene> m_scene;
};

TEST_F(CSceneLabelFontTest, BuildsTheListsForTheContextAndKeepsTheHandles) {
  EXPECT_EQ(m_scene->GetLabelFontBase(), 0u);
  EXPECT_EQ(m_scene->GetLabelFont(), nullptr);

  m_scene->CreateLabelFont(&m_dc);
  const GLuint base = m_scene->GetLabelFontBase();
  ASSERT_NE(base, 0u);
  EXPECT_EQ(m_scene->GetLabelFontDC(), &m_dc);
  ASSERT_NE(m_scene->GetLabelFont(), nullptr);
  // The font is the one selected into the context.
  HFONT selected = SelectObject(&m_dc, m_scene->GetLabelFont());
  EXPECT_EQ(selected, m_scene->GetLabelFont());

  const GLYPHMETRICSFLOAT* metrics = m_scene->GetGlyphMetrics();
  EXPECT_GT(metrics['A'].gmfCellIncX, 0.0f);
  EXPECT_GT(metrics['A'].gmfBlackBoxY, 0.0f);
  EXPECT_GT(metrics[0xE9].gmfCellIncX, 0.0f);  // e acute, drawn from code page 1252
  const GLYPHMETRICSFLOAT zero{};
  EXPECT_EQ(std::memcmp(&metrics[255], &zero, sizeof zero), 0);  // never built

  EXPECT_GT(InkOfText(base, "A"), 100);
  EXPECT_EQ(InkOfText(base, "\xFF"), 0);
}

TEST_F(CSceneLabelFontTest, TextMeasuresTheSumOfItsAdvances) {
  m_scene->CreateLabelFont(&m_dc);
  const GLYPHMETRICSFLOAT* m = m_scene->GetGlyphMetrics();
  EXPECT_DOUBLE_EQ(m_scene->GetLabelTextWidth("AB"),
                   static_cast<double>(m['A'].gmfCellIncX) + m['B'].gmfCellIncX);
  EXPECT_DOUBLE_EQ(m_scene->GetLabelTextWidth("A\xFF"), m['A'].gmfCellIncX);
  EXPECT_DOUBLE_EQ(m_scene->GetLabelTextWidth("\xE9"), m[0xE9].gmfCellIncX);
  EXPECT_DOUBLE_EQ(m_scene->GetLabelTextWidth(""), 0.0);
}

TEST_F(CSceneLabelFontTest, ObjectsAddedBeforeASecondBuildKeepTheirLists) {
  m_scene->CreateLabelFont(&m_dc);
  const GLuint first = m_scene->GetLabelFontBase();
  FontProbe* early = AddProbe();
  EXPECT_EQ(early->FontListBase(), first);
  EXPECT_EQ(early->GlyphMetrics(), m_scene->GetGlyphMetrics());

  m_scene->CreateLabelFont(&m_dc);
  const GLuint second = m_scene->GetLabelFontBase();
  EXPECT_NE(second, first);
  FontProbe* late = AddProbe();
  EXPECT_EQ(late->FontListBase(), second);
  EXPECT_EQ(early->FontListBase(), first);

  // Both sets still draw.
  const int inkFirst = InkOfText(first, "Ab");
  EXPECT_GT(inkFirst, 100);
  EXPECT_EQ(InkOfText(second, "Ab"), inkFirst);
}

TEST_F(CSceneLabelFontTest, ReleasingGivesTheContextItsFontBackAndKeepsTheLists) {
  HFONT own =
      CreateFontA(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Courier MS");
  HFONT original = SelectObject(&m_dc, own);

  m_scene->CreateLabelFont(&m_dc);
  HFONT first = m_scene->GetLabelFont();
  m_scene->CreateLabelFont(&m_dc);
  HFONT second = m_scene->GetLabelFont();
  const GLuint base = m_scene->GetLabelFontBase();
  EXPECT_FALSE(DeleteObject(first));  // gone with the second build

  m_scene->ReleaseLabelFont();
  EXPECT_EQ(m_scene->GetLabelFont(), nullptr);
  EXPECT_FALSE(DeleteObject(second));
  EXPECT_EQ(SelectObject(&m_dc, original), own);
  EXPECT_TRUE(DeleteObject(own));
  EXPECT_GT(InkOfText(base, "A"), 100);
  m_scene->ReleaseLabelFont();  // a second release does nothing
}

// Each New and Open builds the font again for a new scene: the scene deletes
// every set it built when it ends, after the objects that held them.
TEST_F(CSceneLabelFontTest, TheSceneDeletesEveryListSetItBuiltWhenItEnds) {
  m_scene->CreateLabelFont(&m_dc);
  const GLuint first = m_scene->GetLabelFontBase();
  AddProbe();
  m_scene->CreateLabelFont(&m_dc);
  const GLuint second = m_scene->GetLabelFontBase();
  AddProbe();
  ASSERT_NE(first, 0u);
  for (GLuint base : {first, second}) {
    EXPECT_TRUE(glIsList(base + 'A'));
    EXPECT_TRUE(glIsList(base));
  }
  m_scene.reset();
  for (GLuint base : {first, second}) {
    EXPECT_FALSE(glIsList(base + 'A'));
    EXPECT_FALSE(glIsList(base));
  }
}

// Without a font the list base is 0, and a name's bytes would call the
// objects' own display lists: the labels must then draw nothing at all.
TEST_F(CSceneLabelFontTest, LabelsDrawNothingBeforeTheFontIsBuilt) {
  m_scene->InitGL();
  m_scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
  CQor3DObject* cube = m_scene->CreateObject(CQor3DTypeCode::kCube);
  m_scene->AddObject(cube, 10.0f, 0.5f, 10.0f, 0);
  cube->SetName("\x01\x02\x03\x04");  // the names of the cube's lists
  m_scene->SetCameraPositionX(10.0f);
  m_scene->SetCameraPositionY(4.0f);
  m_scene->SetCameraPositionZ(15.0f);
  m_scene->SetCameraPitch(-30.0f);

  EXPECT_FALSE(m_scene->GetShowLabels());
  m_scene->Draw(-1);
  const std::vector<Rgba> without = ReadPixels();
  m_scene->SetShowLabels(!m_scene->GetShowLabels());
  m_scene->Draw(-1);
  EXPECT_TRUE(ReadPixels() == without);
  m_scene->SetShowLabels(!m_scene->GetShowLabels());
  EXPECT_FALSE(m_scene->GetShowLabels());
}

}  // namespace
