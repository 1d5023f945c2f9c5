#pragma once
// A font made by CreateFontA: its attributes, and the FreeType face fontconfig
// finds for them, opened when the font is first used. It builds the outline
// display lists and glyph metrics of wglUseFontOutlinesA.

#include "WinGdi.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

class CGlyphTessellator;

class COutlineFont {
 public:
  COutlineFont(int height, int weight, bool italic, DWORD pitchAndFamily, const char* faceName);
  ~COutlineFont();
  COutlineFont(const COutlineFont&) = delete;
  COutlineFont& operator=(const COutlineFont&) = delete;

  int GetHeight() const { return m_height; }
  int GetWeight() const { return m_weight; }
  bool IsItalic() const { return m_italic; }
  const std::string& GetFaceName() const { return m_faceName; }

  // Opens the best matching face unless it is open already. False when
  // fontconfig finds no scalable face or FreeType cannot read it.
  bool Open();
  // The file of the open face; empty before Open succeeds.
  const std::string& GetFilePath() const { return m_filePath; }

  // The body of wglUseFontOutlinesA (see WinGdi.h).
  BOOL BuildLists(DWORD first, DWORD count, DWORD listBase, float deviation, float extrusion, int format,
                  GLYPHMETRICSFLOAT* metrics);

 private:
  // Compiles the list of one character code and returns its metrics. False when
  // the glyph could not be loaded or tessellated; the list is then empty apart
  // from its advance.
  bool BuildGlyph(unsigned char code, GLuint list, double tolerance, float extrusion, int format,
                  CGlyphTessellator& tessellator, GLYPHMETRICSFLOAT& metrics);
  // Compiles a list that draws nothing and moves by advance (list units).
  static void BuildEmptyList(GLuint list, float advance);
  // Advance of the face's missing-glyph shape, in font units.
  double MissingGlyphAdvance() const;
  // How far emboldening widens the strokes, in font units (0 when the face
  // needs no emboldening).
  double EmboldenStrength() const;

  int m_height;
  int m_weight;
  bool m_italic;
  DWORD m_pitchAndFamily;
  std::string m_faceName;

  FT_Library m_library = nullptr;
  FT_Face m_face = nullptr;
  bool m_embolden = false;
  std::string m_filePath;
};
