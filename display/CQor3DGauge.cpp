#include "CQor3DGauge.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DTypeCode.h"
#include "CQor3DVertex.h"

namespace {

// Turn of the dial between tick 0 and tick 10, in degrees: the ticks stand
// 225/11 degrees apart, and the needle turns by ten steps for a value of 1.
constexpr double kTickStep = 225.0 / 11.0;
constexpr double kFullSweep = 2250.0 / 11.0;
constexpr int kSlices = 40;
constexpr int kStacks = 4;

// The rim's vertices, shared by every gauge: allocated at the first rim drawn
// and kept until the program ends, so a rebuild allocates nothing.
std::vector<CQor3DVertex>& RimStore() {
  static std::vector<CQor3DVertex> store(CQor3DGauge::kRimStoreSize);
  return store;
}

}  // namespace

CQor3DGauge::CQor3DGauge() {
  m_typeCode = CQor3DTypeCode::kGauge;
  m_ownQuadric = gluNewQuadric();
  if (m_ownQuadric) gluQuadricTexture(m_ownQuadric, GL_TRUE);
  ApplyMaterialPreset1();
  SetAuxVector(0.01, 0.01, 0.01);
}

CQor3DGauge::~CQor3DGauge() {
  if (m_ownQuadric) gluDeleteQuadric(m_ownQuadric);
}

void CQor3DGauge::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                     CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CQor3DObject::GetLocalBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
}

void CQor3DGauge::SetValue(double value) { CQor3DWidgetSupport::StoreValue(*this, m_value, value); }
double CQor3DGauge::GetValue() { return m_value; }
void CQor3DGauge::SetLabel1(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[0], label, &m_textChanged);
}
void CQor3DGauge::SetLabel2(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[1], label, &m_textChanged);
}
void CQor3DGauge::SetLabel3(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[2], label, &m_textChanged);
}

void CQor3DGauge::BuildGeometry() {
  if (UpdateParts()) {
    m_parts.Call();
    return;
  }
  // Inside another list before the parts could be compiled: drawn into it.
  DrawDial();
  DrawNeedle();
  DrawLabels();
}

void CQor3DGauge::RebuildDisplayLists() {
  // The parts first: the geometry list calls them, and no other list can be
  // compiled while it is open.
  RebuildCallingLists(UpdateParts());
}

bool CQor3DGauge::UpdateParts() {
  // Everything the dial and the needle are drawn from.
  GLuint texture = 0;
  const bool textured = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_textureId, &texture);
  CQor3DWidgetParts::Key dial;
  dial.Add(m_color).Add(m_alpha).Add(m_auxColor).Add(m_auxVector).Add(textured).Add(texture);
  dial.Add(m_labels[0]).Add(m_labels[1]).Add(m_labels[2]).Add(m_glyphMetrics).Add(m_fontListBase);
  CQor3DWidgetSupport::AddLabelPlacementKey(*this, dial);
  CQor3DWidgetParts::Key needle;
  needle.Add(m_value);
  return m_parts.Update(
      dial, [this] { DrawDial(); }, needle, [this] { DrawNeedle(); }, [this] { DrawLabels(); });
}

namespace {

void Cylinder(GLUquadric* q, double base, double top, double height) {
  if (q) gluCylinder(q, base, top, height, kSlices, kStacks);
}

template <class Steps>
void Pushed(Steps steps) {
  glPushMatrix();
  steps();
  glPopMatrix();
}

}  // namespace

void CQor3DGauge::DrawDial() {
  GLUquadric* q = m_ownQuadric;
  const bool textured = CQor3DWidgetSupport::BeginBodyColor(m_textureTable, m_textureId, m_color, m_alpha);
  Pushed([&] {  // back disc
    glTranslated(0.0, 0.0, -0.5);
    Cylinder(q, 0.0, 0.45, 0.0);
  });
  Pushed([&] {  // dial face
    glTranslated(0.0, 0.0, -0.15);
    Cylinder(q, 0.45, 0.0, 0.0);
  });
  Pushed([&] {  // shaft
    glTranslated(0.0, 0.0, -0.25);
    Cylinder(q, 0.05, 0.05, 0.35);
  });
  CQor3DWidgetSupport::SetDetailColor(m_auxColor);
  Pushed([&] {  // rim, still under the texture
    glTranslated(0.0, 0.0, -0.25);
    glScaled(1.0, 1.0, 5.0);
    DrawRimTorus(25, 25);
  });
  if (textured) glDisable(GL_TEXTURE_2D);
  CQor3DWidgetSupport::SetDetailColor(m_auxColor);

  for (int i = 0; i <= 10; ++i) {
    Pushed([&] {  // tick i, pointing to the centre
      glRotated(25.0, 0.0, 0.0, 1.0);
      glRotated(-i * kTickStep, 0.0, 0.0, 1.0);
      glTranslated(-0.42, 0.0, -0.15);
      glRotated(90.0, 0.0, 1.0, 0.0);
      Cylinder(q, 0.04, 0.0, 0.04);
      Cylinder(q, 0.0, 0.04, 0.0);
    });
  }
  Pushed([&] {  // hub
    glTranslated(0.0, 0.0, 0.1);
    if (q) gluSphere(q, 0.05, 40, 40);
  });
}

void CQor3DGauge::DrawLabels() {
  CQor3DWidgetSupport::MeasureLabels(m_labels, m_labelExtents, 3, m_glyphMetrics, m_textChanged);
  if (!CQor3DWidgetSupport::CanPlaceLabels(*this)) return;
  struct Placement {
    int label;
    double x, y, scale;
    int alignment;
  };
  static const Placement kPlacements[3] = {
      {0, 0.0, 0.3, 0.08, 1}, {2, 0.32, -0.15, 0.1, 2}, {1, 0.0, -0.3, 0.12, 1}};
  for (const Placement& p : kPlacements) {
    Pushed([&] {
      CQor3DWidgetSupport::SetTextColor(m_auxVector);
      const CQor3DWidgetSupport::Extent& extent = m_labelExtents[p.label];
      DrawLabelAt(m_labels[p.label], extent.width, extent.height, 0.1, p.x, p.y, 0.01, p.scale, p.alignment);
    });
  }
}

void CQor3DGauge::DrawNeedle() {
  GLUquadric* q = m_ownQuadric;
  Pushed([&] {
    glTranslated(0.0, 0.0, 0.1);
    glRotated(-m_value * kFullSweep, 0.0, 0.0, 1.0);
    glRotated(25.0, 0.0, 0.0, 1.0);
    glRotated(-90.0, 0.0, 1.0, 0.0);
    Cylinder(q, 0.05, 0.035, 0.15);
    glTranslated(0.0, 0.0, 0.15);
    Cylinder(q, 0.06, 0.0, 0.075);
  });
}

void CQor3DGauge::DrawRimTorus(int tubeSegments, int ringSegments) {
  const int r = tubeSegments;
  const int s = ringSegments;
  // A ring that would overrun the shared store, or has no segments, is not
  // drawn.
  if (r <= 0 || s <= 0 || r * (s + 1) * 2 > kRimStoreSize) return;

  glPushMatrix();
  glScaled(0.9091, 0.9091, 0.9091);
  glScaled(0.5, 0.5, 0.5);

  // The turn is taken as 6.28: the ring closes on itself only nearly, as
  // documents have always shown it.
  std::vector<CQor3DVertex>& store = RimStore();
  int n = 0;
  for (int k = 0; k < r; ++k) {
    for (int l = 0; l <= s; ++l) {
      for (int e = 1; e >= 0; --e) {
        const double a = (((k + e) % r) + 0.5) * 6.28 / r;
        const double b = (l % s) * 6.28 / s;
        const double tube = 1.0 + 0.1 * std::cos(a);
        store[n++].SetPosition(tube * std::cos(b), tube * std::sin(b), 0.1 * std::sin(a));
      }
    }
  }

  CQor3DVertex normal;
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      ComputeFaceNormal(store[0], store[1], store[2], &normal);
      glNormal3d(normal.GetX(), normal.GetY(), normal.GetZ());
    } else if (i > 2 && i % 2 == 0) {
      ComputeFaceNormal(store[i - 2], store[i - 1], store[i], &normal);
      glNormal3d(normal.GetX(), normal.GetY(), normal.GetZ());
    }
    glVertex3d(store[i].GetX(), store[i].GetY(), store[i].GetZ());
  }
  glEnd();
  glPopMatrix();
}

void CQor3DGauge::DrawLabelAt(const CString& text, double width, double height, double depth, double x,
                              double y, double z, double scale, int alignment) {
  if (!CQor3DWidgetSupport::CanPlaceLabels(*this)) return;
  glTranslated(x, y, z);
  glScaled(scale, scale, scale);
  UndoSizesForLabel();
  if (alignment == 1) glTranslated(-width / 2.0, 0.0, 0.0);
  if (alignment == 2) glTranslated(-width, 0.0, 0.0);
  glTranslated(0.0, -height, depth / 2.0);
  CQor3DWidgetSupport::CallGlyphs(m_fontListBase, text);
}

void CQor3DGauge::DrawLabelText(const CString& text) {
  if (!CQor3DWidgetSupport::CanPlaceLabels(*this)) return;
  UndoSizesForLabel();
  CQor3DWidgetSupport::CallGlyphs(m_fontListBase, text);
}

void CQor3DGauge::UndoSizesForLabel() {
  if (!m_parent) {
    CQor3DWidgetSupport::UndoOwnSizes(*this);
    return;
  }
  // Inside a container the gauge's cell is scaled by the container's sizes
  // as well. Both are undone where the label stands, which already lies at
  // its place on the dial, so nothing moves; the text then takes the scale a
  // gauge standing alone gives it: the smaller of the dial's width and
  // height as they show, the container's sizes applied. The widget frame's
  // X, Y and Z run along the container's X, -Z and Y.
  const double width = GetSizeX() * m_parent->GetSizeX();
  const double height = GetSizeY() * m_parent->GetSizeZ();
  const double depth = GetSizeZ() * m_parent->GetSizeY();
  glScaled(1.0 / width, 1.0 / height, 1.0 / depth);
  const double m = std::min(width, height);
  glScaled(m, m, m);
}
