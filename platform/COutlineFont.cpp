#include "COutlineFont.h"

#include "CGlyphTessellator.h"
#include "CWindows1252.h"

#include <fontconfig/fontconfig.h>
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace {

using Point = CGlyphTessellator::Point;
using Contour = CGlyphTessellator::Contour;

// A curve is cut into at most this many straight pieces, whatever the
// deviation asked for.
constexpr int kMaxCurvePieces = 64;

// Collects the contours of a FreeType outline as polygons, cutting curves into
// straight pieces that stay within tolerance (font units) of the curve.
struct OutlineFlattener {
  std::vector<Contour> contours;
  double tolerance = 1.0;
  Point current{0.0, 0.0};

  static Point ToPoint(const FT_Vector* v) { return {double(v->x), double(v->y)}; }

  void Add(const Point& p) {
    if (!contours.empty()) contours.back().push_back(p);
    current = p;
  }

  // Pieces needed for a curve whose second derivative is at most bend in size:
  // straight pieces over 1/n of the parameter stray at most bend / (8 n^2).
  int Pieces(double bend) const {
    const double n = std::ceil(std::sqrt(bend / (8.0 * tolerance)));
    return int(std::clamp(n, 1.0, double(kMaxCurvePieces)));
  }

  static int MoveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<OutlineFlattener*>(user);
    f->contours.emplace_back();
    f->Add(ToPoint(to));
    return 0;
  }

  static int LineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineFlattener*>(user)->Add(ToPoint(to));
    return 0;
  }

  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<OutlineFlattener*>(user);
    const Point p0 = f->current, p1 = ToPoint(control), p2 = ToPoint(to);
    const double bend = 2.0 * std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    const int n = f->Pieces(bend);
    for (int i = 1; i <= n; ++i) {
      const double t = double(i) / n, u = 1.0 - t;
      f->Add(
          {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
  }

  static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* f = static_cast<OutlineFlattener*>(user);
    const Point p0 = f->current, p1 = ToPoint(control1), p2 = ToPoint(control2), p3 = ToPoint(to);
    const double bend = 6.0 * std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                       std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    const int n = f->Pieces(bend);
    for (int i = 1; i <= n; ++i) {
      const double t = double(i) / n, u = 1.0 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      f->Add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
    return 0;
  }
};

// Drops repeated points, the closing repetition of the first point, and
// contours too small to enclose anything.
void CleanContours(std::vector<Contour>& contours) {
  for (Contour& c : contours) {
    auto same = [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; };
    c.erase(std::unique(c.begin(), c.end(), same), c.end());
    while (c.size() > 1 && same(c.front(), c.back())) c.pop_back();
  }
  contours.erase(
      std::remove_if(contours.begin(), contours.end(), [](const Contour& c) { return c.size() < 3; }),
      contours.end());
}

// Twice the signed area: positive when the contours turn counter-clockwise
// around the filled area.
double SignedArea(const std::vector<Contour>& contours) {
  double area = 0.0;
  for (const Contour& c : contours)
    for (size_t i = 0; i < c.size(); ++i) {
      const Point& a = c[i];
      const Point& b = c[(i + 1) % c.size()];
      area += a.x * b.y - b.x * a.y;
    }
  return area;
}

void DrawFaces(const std::vector<Point>& triangles, double scale, float extrusion) {
  glBegin(GL_TRIANGLES);
  glNormal3f(0.0f, 0.0f, 1.0f);
  for (const Point& p : triangles) glVertex3f(float(p.x * scale), float(p.y * scale), 0.0f);
  glEnd();
  if (extrusion <= 0.0f) return;
  glBegin(GL_TRIANGLES);
  glNormal3f(0.0f, 0.0f, -1.0f);
  for (size_t i = triangles.size(); i-- > 0;)
    glVertex3f(float(triangles[i].x * scale), float(triangles[i].y * scale), -extrusion);
  glEnd();
}

// One quad per contour edge between the front and the back face, facing away
// from the filled area.
void DrawWalls(const std::vector<Contour>& contours, double scale, float extrusion) {
  if (extrusion <= 0.0f) return;
  const bool counterClockwise = SignedArea(contours) > 0.0;
  glBegin(GL_QUADS);
  for (const Contour& c : contours)
    for (size_t i = 0; i < c.size(); ++i) {
      const Point& a = c[i];
      const Point& b = c[(i + 1) % c.size()];
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      // Filled area on the left of a counter-clockwise contour: outward is right.
      const double nx = (counterClockwise ? dy : -dy) / length;
      const double ny = (counterClockwise ? -dx : dx) / length;
      glNormal3f(float(nx), float(ny), 0.0f);
      const float ax = float(a.x * scale), ay = float(a.y * scale);
      const float bx = float(b.x * scale), by = float(b.y * scale);
      if (counterClockwise) {
        glVertex3f(ax, ay, 0.0f);
        glVertex3f(ax, ay, -extrusion);
        glVertex3f(bx, by, -extrusion);
        glVertex3f(bx, by, 0.0f);
      } else {
        glVertex3f(ax, ay, 0.0f);
        glVertex3f(bx, by, 0.0f);
        glVertex3f(bx, by, -extrusion);
        glVertex3f(ax, ay, -extrusion);
      }
    }
  glEnd();
}

void DrawLines(const std::vector<Contour>& contours, double scale) {
  glNormal3f(0.0f, 0.0f, 1.0f);
  for (const Contour& c : contours) {
    glBegin(GL_LINE_LOOP);
    for (const Point& p : c) glVertex3f(float(p.x * scale), float(p.y * scale), 0.0f);
    glEnd();
  }
}

}  // namespace

COutlineFont::COutlineFont(int height, int weight, bool italic, DWORD pitchAndFamily, const char* faceName)
    : m_height(height),
      m_weight(weight),
      m_italic(italic),
      m_pitchAndFamily(pitchAndFamily),
      m_faceName(faceName ? faceName : "") {}

COutlineFont::~COutlineFont() {
  if (m_face) FT_Done_Face(m_face);
  if (m_library) FT_Done_FreeType(m_library);
}

namespace {

struct FontMatch {
  std::string path;
  int index = 0;
  bool embolden = false;
  bool monospaced = false;
};

// The face fontconfig matches best for the families, in order of preference,
// and the other attributes; false when it finds none.
bool MatchFace(const std::vector<std::string>& families, bool monospace, int weight, bool italic,
               FontMatch& found) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  for (const std::string& family : families)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (monospace) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  }
  if (weight > 0) FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;

  FcChar8* file = nullptr;
  FcBool embolden = FcFalse;
  int spacing = FC_PROPORTIONAL;
  found = FontMatch();
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    found.path = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
  if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) != FcResultMatch) embolden = FcFalse;
  if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch) spacing = FC_PROPORTIONAL;
  FcPatternDestroy(match);
  found.embolden = embolden == FcTrue;
  found.monospaced = spacing == FC_MONO;
  return !found.path.empty();
}

bool NamesCourier(const std::string& faceName) {
  static const char kCourier[] = "courier";
  if (faceName.size() < sizeof kCourier - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kCourier; ++i)
    if (std::tolower(static_cast<unsigned char>(faceName[i])) != kCourier[i]) return false;
  return true;
}

}  // namespace

bool COutlineFont::Open() {
  if (m_face) return true;

  const bool monospace = (m_pitchAndFamily & 3) != VARIABLE_PITCH;
  FontMatch match;
  bool found = false;
  // A Courier face the system lacks ("Courier MS") is best replaced by a face
  // with Courier's metrics, which fontconfig knows as aliases of "Courier";
  // asked together with "monospace", the generic monospaced face would win.
  // Fontconfig falls back to a proportional face when no alias is installed,
  // and that answer is not taken.
  if (!m_faceName.empty() && NamesCourier(m_faceName))
    found = MatchFace({m_faceName, "Courier"}, false, m_weight, m_italic, match) && match.monospaced;
  // A face name the system does not know falls back to a monospaced face
  // unless variable pitch is asked for.
  if (!found) {
    std::vector<std::string> families;
    if (!m_faceName.empty()) families.push_back(m_faceName);
    found = MatchFace(families, monospace, m_weight, m_italic, match);
  }
  if (!found) return false;
  const std::string path = match.path;
  const int index = match.index;
  const bool embolden = match.embolden;

  if (!m_library && FT_Init_FreeType(&m_library) != 0) {
    m_library = nullptr;
    return false;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(m_library, path.c_str(), index, &face) != 0) return false;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    FT_Done_Face(face);
    return false;
  }
  m_face = face;
  m_embolden = embolden;
  m_filePath = path;
  return true;
}

BOOL COutlineFont::BuildLists(DWORD first, DWORD count, DWORD listBase, float deviation, float extrusion,
                              int format, GLYPHMETRICSFLOAT* metrics) {
  if (format != WGL_FONT_LINES && format != WGL_FONT_POLYGONS) return FALSE;
  if (!std::isfinite(deviation) || deviation < 0.0f) return FALSE;
  if (!std::isfinite(extrusion) || extrusion < 0.0f) return FALSE;
  if (listBase == 0 || first > 256 || count > 256 - first) return FALSE;
  if (count > 0 && listBase - 1 > UINT32_MAX - count) return FALSE;
  // Without a current context there is nothing to compile lists into.
  if (!glGetString(GL_VERSION)) return FALSE;
  if (!Open()) return FALSE;
  CGlyphTessellator tessellator;
  if (!tessellator.IsValid()) return FALSE;

  const double tolerance = deviation > 0.0f ? double(deviation) * m_face->units_per_EM : 1.0;
  bool ok = true;
  for (DWORD i = 0; i < count; ++i) {
    GLYPHMETRICSFLOAT glyph{};
    if (!BuildGlyph(static_cast<unsigned char>(first + i), GLuint(listBase + i), tolerance, extrusion, format,
                    tessellator, glyph))
      ok = false;
    if (metrics) metrics[i] = glyph;
  }
  return ok ? TRUE : FALSE;
}

bool COutlineFont::BuildGlyph(unsigned char code, GLuint list, double tolerance, float extrusion, int format,
                              CGlyphTessellator& tessellator, GLYPHMETRICSFLOAT& metrics) {
  const double scale = 1.0 / m_face->units_per_EM;
  metrics = GLYPHMETRICSFLOAT{};

  // Control codes, codes the code page leaves undefined and characters the face
  // lacks draw nothing but keep the column width of the face.
  const bool control = code < 0x20 || code == 0x7F;
  const char32_t unicode = control ? 0 : CWindows1252::ToUnicode(code);
  const FT_UInt index = unicode ? FT_Get_Char_Index(m_face, unicode) : 0;
  const float missingAdvance = float(MissingGlyphAdvance() * scale);
  if (index == 0) {
    metrics.gmfCellIncX = missingAdvance;
    BuildEmptyList(list, metrics.gmfCellIncX);
    return true;
  }
  if (FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    metrics.gmfCellIncX = missingAdvance;
    BuildEmptyList(list, metrics.gmfCellIncX);
    return false;
  }

  FT_Outline& outline = m_face->glyph->outline;
  const double strength = EmboldenStrength();
  if (strength > 0.0) FT_Outline_Embolden(&outline, FT_Pos(strength));
  metrics.gmfCellIncX = float((m_face->glyph->metrics.horiAdvance + strength) * scale);

  OutlineFlattener flattener;
  flattener.tolerance = tolerance;
  FT_Outline_Funcs funcs{};
  funcs.move_to = &OutlineFlattener::MoveTo;
  funcs.line_to = &OutlineFlattener::LineTo;
  funcs.conic_to = &OutlineFlattener::ConicTo;
  funcs.cubic_to = &OutlineFlattener::CubicTo;
  if (outline.n_points > 0 && FT_Outline_Decompose(&outline, &funcs, &flattener) != 0) {
    BuildEmptyList(list, metrics.gmfCellIncX);
    return false;
  }
  std::vector<Contour>& contours = flattener.contours;
  CleanContours(contours);

  FT_BBox box{};
  if (!contours.empty() && FT_Outline_Get_BBox(&outline, &box) == 0) {
    metrics.gmfBlackBoxX = float((box.xMax - box.xMin) * scale);
    metrics.gmfBlackBoxY = float((box.yMax - box.yMin) * scale);
    metrics.gmfptGlyphOrigin.x = float(box.xMin * scale);
    metrics.gmfptGlyphOrigin.y = float(box.yMax * scale);
  }

  std::vector<Point> triangles;
  if (format == WGL_FONT_POLYGONS && !contours.empty() &&
      !tessellator.Tessellate(contours, (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0, triangles)) {
    BuildEmptyList(list, metrics.gmfCellIncX);
    return false;
  }

  glNewList(list, GL_COMPILE);
  if (format == WGL_FONT_POLYGONS) {
    DrawFaces(triangles, scale, extrusion);
    DrawWalls(contours, scale, extrusion);
  } else {
    DrawLines(contours, scale);
  }
  glTranslatef(metrics.gmfCellIncX, 0.0f, 0.0f);
  glEndList();
  return true;
}

void COutlineFont::BuildEmptyList(GLuint list, float advance) {
  glNewList(list, GL_COMPILE);
  glTranslatef(advance, 0.0f, 0.0f);
  glEndList();
}

double COutlineFont::MissingGlyphAdvance() const {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(m_face, 0, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0;
  return double(advance) + EmboldenStrength();
}

double COutlineFont::EmboldenStrength() const {
  // FreeType's own emboldening widens strokes by a 24th of the em.
  return m_embolden ? m_face->units_per_EM / 24.0 : 0.0;
}
