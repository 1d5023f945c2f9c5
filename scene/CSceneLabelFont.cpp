#include "CSceneLabelFont.h"

void CSceneLabelFont::Create(HDC dc) {
  m_dc = dc;
  m_listBase = glGenLists(256);
  if (m_listBase != 0) m_builtBases.push_back(m_listBase);
  const HFONT previous = m_font;
  m_font = CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Courier MS");
  const HFONT before = ::SelectObject(dc, m_font);
  if (before != previous) m_fontBefore = before;
  // Codes 0 to 254; list base + 255 stays empty and its metrics zero.
  wglUseFontOutlinesA(dc, 0, 255, m_listBase, 0.0f, 0.01f, WGL_FONT_POLYGONS, m_glyphMetrics);
  // The lists built with the earlier font stay for the objects that hold
  // them; the font itself is needed no longer. It is kept while some other
  // context still has it selected (DeleteObject refuses).
  if (previous) ::DeleteObject(previous);
}

void CSceneLabelFont::Release() {
  if (!m_font) return;
  if (m_fontBefore) ::SelectObject(m_dc, m_fontBefore);
  ::DeleteObject(m_font);
  m_font = nullptr;
  m_fontBefore = nullptr;
}

void CSceneLabelFont::DeleteLists() {
  for (GLuint base : m_builtBases) glDeleteLists(base, 256);
  m_builtBases.clear();
  m_listBase = 0;
}

double CSceneLabelFont::TextWidth(const CString& text) const {
  double width = 0.0;
  const char* bytes = text.GetString();
  for (int i = 0; i < text.GetLength(); ++i)
    width += m_glyphMetrics[static_cast<unsigned char>(bytes[i])].gmfCellIncX;
  return width;
}

void CSceneLabelFont::DrawText(const CString& text) const {
  // Without lists, list base 0 would make the bytes call whatever lists the
  // objects own.
  if (m_listBase == 0 || text.GetLength() == 0) return;
  glPushAttrib(GL_LIST_BIT);
  glListBase(m_listBase);
  glCallLists(text.GetLength(), GL_UNSIGNED_BYTE, text.GetString());
  glPopAttrib();
}
