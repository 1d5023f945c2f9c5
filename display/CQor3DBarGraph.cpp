#include "CQor3DBarGraph.h"

#include <GL/gl.h>

#include "CQor3DTypeCode.h"

namespace {

constexpr int kSlices = 40;
constexpr int kStacks = 4;

}  // namespace

CQor3DBarGraph::CQor3DBarGraph() {
  m_typeCode = CQor3DTypeCode::kBarGraph;
  m_ownQuadric = gluNewQuadric();
  if (m_ownQuadric) gluQuadricTexture(m_ownQuadric, GL_TRUE);
  SetAuxVector(0.01, 0.01, 0.01);
  ApplyMaterialPreset2();
}

CQor3DBarGraph::~CQor3DBarGraph() {
  if (m_ownQuadric) gluDeleteQuadric(m_ownQuadric);
}

void CQor3DBarGraph::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                        CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CQor3DObject::GetLocalBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
}

void CQor3DBarGraph::SetValue(double value) { CQor3DWidgetSupport::StoreValue(*this, m_value, value); }
double CQor3DBarGraph::GetValue() { return m_value; }
void CQor3DBarGraph::SetLabel1(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[0], label, &m_textChanged);
}
void CQor3DBarGraph::SetLabel2(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[1], label, &m_textChanged);
}
void CQor3DBarGraph::SetLabel3(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[2], label, &m_textChanged);
}

void CQor3DBarGraph::SetOrientation(int orientation) {
  m_orientation = orientation != 0;
  m_geometryDirty = true;
}

void CQor3DBarGraph::BuildGeometry() {
  GLUquadric* q = m_ownQuadric;
  auto cylinder = [q](double base, double top, double height) {
    if (q) gluCylinder(q, base, top, height, kSlices, kStacks);
  };
  // Each part is placed from the bottom of the scale, between a push and a
  // pop of its own.
  auto part = [](double y, double turnX, auto draw) {
    glPushMatrix();
    glTranslated(0.0, y, 0.0);
    glRotated(turnX, 1.0, 0.0, 0.0);
    draw();
    glPopMatrix();
  };
  const double v = m_value;

  const bool textured = CQor3DWidgetSupport::BeginBodyColor(m_textureTable, m_textureId, m_color, m_alpha);
  // Lying, the scale is drawn along Y and turned onto X.
  if (!m_orientation) {
    glPushMatrix();
    glRotated(-90.0, 0.0, 0.0, 1.0);
  }
  for (int i = 0; i <= 10; ++i) {
    glPushMatrix();
    glTranslated(0.0, 0.09 * i - 0.5, 0.0);
    glRotated(90.0, 0.0, 1.0, 0.0);
    if (!m_orientation) glRotated(180.0, 1.0, 0.0, 0.0);
    cylinder(0.01, 0.01, i % 5 == 0 ? 0.3 : 0.15);
    glPopMatrix();
  }
  part(-0.5, -90.0, [&] {  // bar
    if (v != 0.0) cylinder(0.3, 0.3, 0.9 * v);
  });
  part(-0.5, -90.0, [&] { cylinder(0.1, 0.3, 0.0); });  // bottom ring
  part(-0.5 + 0.9 * v, 90.0, [&] {                      // top cap
    if (v != 0.0) cylinder(0.0, 0.3, 0.0);
  });
  if (textured) glDisable(GL_TEXTURE_2D);
  CQor3DWidgetSupport::SetDetailColor(m_auxColor);
  part(0.4, 90.0, [&] { cylinder(0.0, 0.1, 0.0); });  // rod top
  part(0.0, 90.0, [&] {                               // rod, from 0.4 down to -0.5
    glTranslated(0.0, 0.0, -0.4);
    cylinder(0.1, 0.1, 0.9);
  });
  part(-0.5, -90.0, [&] { cylinder(0.0, 0.1, 0.0); });  // rod bottom
  if (!m_orientation) glPopMatrix();

  CQor3DWidgetSupport::MeasureLabels(m_labels, m_labelExtents, 3, m_glyphMetrics, m_textChanged);
  if (!CQor3DWidgetSupport::CanPlaceLabels(*this)) return;
  double sx = 1.0, sy = 1.0;
  CQor3DWidgetSupport::TextScales(*this, &sx, &sy);
  const CQor3DWidgetSupport::Extent* e = m_labelExtents;
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, -0.05 * e[0].width * sx, 0.5 - 0.1 * e[0].height * sy,
                                  0.05, 0.1, m_labels[0]);
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, -0.1 * e[1].width * sx, 0.2 * e[1].height * sy - 0.5,
                                  0.5, 0.2, m_labels[1]);
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, 0.5 - 0.11 * e[2].width * sx,
                                  0.5 - 0.11 * e[2].height * sy, 0.0, 0.11, m_labels[2]);
}

void CQor3DBarGraph::DrawLabelText(const CString& text) {
  glPushMatrix();
  CQor3DWidgetSupport::DrawLabel(*this, m_fontListBase, text);
  glPopMatrix();
}
