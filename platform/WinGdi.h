#pragma once
// Device contexts, fonts and outline-font display lists: the handful of GDI and
// WGL calls the scene makes to build its 3D label font. A device context here is
// only an identity under which a font is selected; outlines come from FreeType
// faces found with fontconfig (see COutlineFont).

#include "WinTypes.h"

// A device context. The view owns one and passes its address; a null context is
// allowed and has a font selection of its own.
struct HDC__ {
  int reserved = 0;
};
typedef HDC__* HDC;

class COutlineFont;
typedef COutlineFont* HFONT;

struct POINTFLOAT {
  float x;
  float y;
};

// Metrics of one glyph in display-list units (one em = 1).
struct GLYPHMETRICSFLOAT {
  float gmfBlackBoxX;           // width of the smallest box enclosing the glyph
  float gmfBlackBoxY;           // its height
  POINTFLOAT gmfptGlyphOrigin;  // left and top of that box, from the glyph's origin
  float gmfCellIncX;            // advance along X to the next character
  float gmfCellIncY;            // advance along Y (0 for horizontal text)
};

// Font attributes.
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD OUT_TT_PRECIS = 4;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;
constexpr DWORD FF_DONTCARE = 0;
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// Formats of the outline display lists.
constexpr int WGL_FONT_LINES = 0;
constexpr int WGL_FONT_POLYGONS = 1;

// Makes a font object; the face is looked up when the font is first used, so a
// font is returned even when no face matches (building lists then fails).
// Weight, italic, pitch and face name choose the face; the other attributes do
// not change the outlines.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* faceName);

// Selects the font into the context and returns the font selected before (the
// default font when none was). Returns null and changes nothing when the font
// is not a live font handle.
HFONT SelectObject(HDC hdc, HFONT font);

// Destroys a font. FALSE for an unknown handle and for a font still selected
// into a context; deleting the default font is allowed and does nothing.
BOOL DeleteObject(HFONT font);

// Builds display lists listBase .. listBase+count-1 for character codes
// first .. first+count-1 (Windows-1252) with the font selected into hdc, and
// fills metrics[0 .. count-1] when metrics is not null. Each list draws its glyph
// at the current position and then translates by the glyph's advance along X.
// deviation is the largest distance of the flattened curves from the outline in
// list units (0: one design unit of the font); extrusion is the depth of the
// glyph along -Z. Returns FALSE, building nothing and leaving metrics untouched,
// when no OpenGL context is current, listBase is 0, the codes pass 255, an
// argument is out of range or no font face can be opened; returns FALSE also
// when a glyph could not be loaded or tessellated (its list is then empty).
BOOL wglUseFontOutlinesA(HDC hdc, DWORD first, DWORD count, DWORD listBase, float deviation, float extrusion,
                         int format, GLYPHMETRICSFLOAT* metrics);
