/*
 * Draws a labelled box widget. The setters store the labels. BuildGeometry emits the box, measures
 * labels 1 and 2, and places them on the front face in the text colour. Their offsets are scaled
 * by the measured extents and the support's text scales.
 */
#include "CQor3DGenericOutput.h"

#include <GL/gl.h>

#include "CQor3DTypeCode.h"

CQor3DGenericOutput::CQor3DGenericOutput() {
  m_typeCode = CQor3DTypeCode::kGenericOutput;
  // The text colour starts nearly black.
  SetAuxVector(0.01, 0.01, 0.01);
}

CQor3DGenericOutput::~CQor3DGenericOutput() = default;

void CQor3DGenericOutput::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                             CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CQor3DObject::GetLocalBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
}

void CQor3DGenericOutput::SetLabel1(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[0], label, &m_textChanged);
}
void CQor3DGenericOutput::SetLabel2(const CString& label) {
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[1], label, &m_textChanged);
}
void CQor3DGenericOutput::SetLabel3(const CString& label) {
  // No change flag is passed, since label 3 has no extent to measure again.
  CQor3DWidgetSupport::StoreLabel(*this, m_labels[2], label, nullptr);
}

void CQor3DGenericOutput::BuildGeometry() {
  DrawBox();
  // A count of 2 matches the two-entry m_labelExtents, so labels 1 and 2 are measured and label 3
  // is not.
  CQor3DWidgetSupport::MeasureLabels(m_labels, m_labelExtents, 2, m_glyphMetrics, m_textChanged);
  // When labels cannot be placed, the box is still emitted, but no text.
  if (!CQor3DWidgetSupport::CanPlaceLabels(*this)) return;
  double sx = 1.0, sy = 1.0;
  CQor3DWidgetSupport::TextScales(*this, &sx, &sy);
  const CQor3DWidgetSupport::Extent* e = m_labelExtents;
  // Label 1 moves left by a tenth of its width times sx and down from y = 0.5 by a fifth of its
  // height times sy; for a width of 5 and sx = 1, x = -0.5.
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, -0.1 * e[0].width * sx, 0.5 - 0.2 * e[0].height * sy,
                                  0.5, 0.2, m_labels[0]);
  // Label 2 stays on the middle line y = 0, moved left by 0.15 of its scaled width.
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, -0.15 * e[1].width * sx, 0.0, 0.5, 0.3, m_labels[1]);
}

void CQor3DGenericOutput::DrawLabelText(const CString& text) {
  CQor3DWidgetSupport::DrawLabel(*this, m_fontListBase, text);
}

void CQor3DGenericOutput::DrawBox() {
  constexpr double x = 0.5, y = 0.5, z = 0.45;
  // Each face: its outward normal, then its four corners as signs of x, y, z.
  static const signed char kFaces[6][5][3] = {
      {{0, 0, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
      {{0, 0, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
      {{0, 1, 0}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
      {{0, -1, 0}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
      {{1, 0, 0}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
      {{-1, 0, 0}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}};
  // One colour with the object's alpha serves all six faces; no texture is bound here.
  glColor4d(m_color[0], m_color[1], m_color[2], m_alpha);
  glBegin(GL_QUADS);
  for (const auto& face : kFaces) {
    glNormal3d(face[0][0], face[0][1], face[0][2]);
    // Corner signs times the half sizes give a box of ±0.5 in x and y but only ±0.45 in z.
    for (int k = 1; k < 5; ++k) glVertex3d(face[k][0] * x, face[k][1] * y, face[k][2] * z);
  }
  glEnd();

  // The edges come after the faces and use the same half sizes.
  CQor3DWidgetSupport::DrawBoxEdges(x, y, z, m_alpha);
}
