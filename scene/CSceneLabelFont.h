#pragma once

#include <GL/gl.h>

#include <vector>

#include "CString.h"
#include "WinGdi.h"

// The scene's label font: 256 outline display lists, one per character code,
// with their glyph metrics, shared with every object for its 3D text.
class CSceneLabelFont {
 public:
  CSceneLabelFont() = default;
  ~CSceneLabelFont() { DeleteLists(); }
  CSceneLabelFont(const CSceneLabelFont&) = delete;
  CSceneLabelFont& operator=(const CSceneLabelFont&) = delete;

  // Builds the lists for the view's device context and keeps their base, the
  // font and the glyph metrics. Lists built earlier stay for the objects
  // that hold them.
  void Create(HDC dc);
  // Gives the device context back the font it held before the first build
  // and deletes the font. The display lists stay: objects may still hold
  // them.
  void Release();
  // Deletes every set of display lists built, once no object holds them any
  // longer: at the scene's end, after its objects.
  void DeleteLists();

  GLuint GetListBase() const { return m_listBase; }
  HDC GetDC() const { return m_dc; }
  HFONT GetFont() const { return m_font; }
  GLYPHMETRICSFLOAT* GetGlyphMetrics() { return m_glyphMetrics; }
  // Width of the text in font units: the sum of the advances of its bytes.
  double TextWidth(const CString& text) const;
  // Draws the text from the current position along +X; nothing while no
  // font has been built.
  void DrawText(const CString& text) const;

 private:
  HDC m_dc = nullptr;  // built by the view
  GLuint m_listBase = 0;
  std::vector<GLuint> m_builtBases;  // every set built, the current one last
  HFONT m_font = nullptr;
  HFONT m_fontBefore = nullptr;  // what m_dc held before the label font
  GLYPHMETRICSFLOAT m_glyphMetrics[256] = {};
};
