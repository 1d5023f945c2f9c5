#include "WinGdi.h"

#include "COutlineFont.h"

#include <map>
#include <mutex>
#include <set>

namespace {

// The handle tables: every live font, and the font selected into each context.
std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<HFONT>& LiveFonts() {
  static std::set<HFONT> fonts;
  return fonts;
}

std::map<HDC, HFONT>& Selections() {
  static std::map<HDC, HFONT> selections;
  return selections;
}

// What a context holds before anything is selected into it: a monospaced face
// of normal weight. It lives as long as the process.
HFONT DefaultFont() {
  static COutlineFont font(0, FW_NORMAL, false, DEFAULT_PITCH | FF_DONTCARE, "");
  return &font;
}

HFONT SelectedFont(HDC hdc) {
  const auto it = Selections().find(hdc);
  return it != Selections().end() ? it->second : DefaultFont();
}

}  // namespace

HFONT CreateFontA(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                  DWORD italic, DWORD /*underline*/, DWORD /*strikeOut*/, DWORD /*charSet*/,
                  DWORD /*outPrecision*/, DWORD /*clipPrecision*/, DWORD /*quality*/, DWORD pitchAndFamily,
                  const char* faceName) {
  auto* font = new COutlineFont(height, weight, italic != 0, pitchAndFamily, faceName);
  std::lock_guard<std::mutex> lock(TableMutex());
  LiveFonts().insert(font);
  return font;
}

HFONT SelectObject(HDC hdc, HFONT font) {
  std::lock_guard<std::mutex> lock(TableMutex());
  if (font != DefaultFont() && LiveFonts().count(font) == 0) return nullptr;
  const HFONT previous = SelectedFont(hdc);
  Selections()[hdc] = font;
  return previous;
}

BOOL DeleteObject(HFONT font) {
  if (font == DefaultFont()) return TRUE;
  std::lock_guard<std::mutex> lock(TableMutex());
  if (LiveFonts().count(font) == 0) return FALSE;
  for (const auto& selection : Selections())
    if (selection.second == font) return FALSE;
  LiveFonts().erase(font);
  delete font;
  return TRUE;
}

BOOL wglUseFontOutlinesA(HDC hdc, DWORD first, DWORD count, DWORD listBase, float deviation, float extrusion,
                         int format, GLYPHMETRICSFLOAT* metrics) {
  HFONT font = nullptr;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    font = SelectedFont(hdc);
  }
  return font->BuildLists(first, count, listBase, deviation, extrusion, format, metrics);
}
