/*
 * Draws a bar graph from GLU cylinders. BuildGeometry asks UpdateParts to compile or reuse two
 * keyed parts, the scale and the bar, and then calls them; DrawRodAndLabels is handed over as a
 * third draw step. When the parts cannot be compiled, the same three draw functions run directly.
 * DrawScale and DrawRodAndLabels share one matrix push, which is made only when the bar lies, so
 * they must run as a pair and in that order.
 */
#include "CQor3DBarGraph.h"

#include <GL/gl.h>

#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DTypeCode.h"

namespace {

// Every cylinder is tessellated with these slices around its axis and stacks along it.
constexpr int kSlices = 40;
constexpr int kStacks = 4;

}  // namespace

// If gluNewQuadric returns null, every Cylinder call draws nothing, because Cylinder checks the
// quadric first.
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
  // The fallback keeps the same order as the compiled parts: the matrix pushed in DrawScale for a
  // lying bar is popped in DrawRodAndLabels.
  if (UpdateParts()) {
    m_parts.Call();
    return;
  }
  // Inside another list before the parts could be compiled: drawn into it.
  DrawScale();
  DrawBar();
  DrawRodAndLabels();
}

void CQor3DBarGraph::RebuildDisplayLists() {
  // The parts first: the geometry list calls them, and no other list can be
  // compiled while it is open.
  RebuildCallingLists(UpdateParts());
}

bool CQor3DBarGraph::UpdateParts() {
  // Everything the scale and the bar are drawn from.
  GLuint texture = 0;
  // Both whether the texture exists and its GL name go into the key, so a change in the texture
  // table also changes the scale's key.
  const bool textured = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_textureId, &texture);
  CQor3DWidgetParts::Key body;
  body.Add(m_color).Add(m_alpha).Add(textured).Add(texture).Add(m_orientation);
  body.Add(m_auxColor).Add(m_auxVector);
  body.Add(m_labels[0]).Add(m_labels[1]).Add(m_labels[2]).Add(m_glyphMetrics).Add(m_fontListBase);
  CQor3DWidgetSupport::AddLabelPlacementKey(*this, body);
  // The bar's key holds only m_value, so a new value changes this key alone and not the scale's.
  CQor3DWidgetParts::Key bar;
  bar.Add(m_value);
  return m_parts.Update(
      body, [this] { DrawScale(); }, bar, [this] { DrawBar(); }, [this] { DrawRodAndLabels(); });
}

namespace {

void Cylinder(GLUquadric* q, double base, double top, double height) {
  if (q) gluCylinder(q, base, top, height, kSlices, kStacks);
}

// A part placed from the bottom of the scale, between a push and a pop of
// its own.
template <class Draw>
void Part(double y, double turnX, Draw draw) {
  glPushMatrix();
  glTranslated(0.0, y, 0.0);
  glRotated(turnX, 1.0, 0.0, 0.0);
  draw();
  glPopMatrix();
}

}  // namespace

void CQor3DBarGraph::DrawScale() {
  CQor3DWidgetSupport::BeginBodyColor(m_textureTable, m_textureId, m_color, m_alpha);
  // Lying, the scale is drawn along Y and turned onto X; the turn lasts to
  // the end of the rod.
  if (!m_orientation) {
    glPushMatrix();
    glRotated(-90.0, 0.0, 0.0, 1.0);
  }
  // Eleven ticks are drawn at y = 0.09 i - 0.5, from -0.5 at i 0 to 0.4 at i 10. Ticks 0, 5 and 10
  // are 0.3 long and the others 0.15.
  for (int i = 0; i <= 10; ++i) {
    glPushMatrix();
    glTranslated(0.0, 0.09 * i - 0.5, 0.0);
    glRotated(90.0, 0.0, 1.0, 0.0);
    // This half turn about the tick's local X reverses the direction of its axis, so a lying bar's
    // ticks point the other way.
    if (!m_orientation) glRotated(180.0, 1.0, 0.0, 0.0);
    Cylinder(m_ownQuadric, 0.01, 0.01, i % 5 == 0 ? 0.3 : 0.15);
    glPopMatrix();
  }
}

void CQor3DBarGraph::DrawBar() {
  GLUquadric* q = m_ownQuadric;
  const double v = m_value;
  // The bar rises 0.9 v from -0.5. For example, v 0.5 puts its top at -0.05, which is where the
  // cap is placed.
  Part(-0.5, -90.0, [&] {  // bar
    if (v != 0.0) Cylinder(q, 0.3, 0.3, 0.9 * v);
  });
  // A cylinder of zero height with unequal radii is a flat ring: here it runs from radius 0.1 to
  // 0.3 and is drawn at every value, 0 included.
  Part(-0.5, -90.0, [&] { Cylinder(q, 0.1, 0.3, 0.0); });  // bottom ring
  Part(-0.5 + 0.9 * v, 90.0, [&] {                         // top cap
    if (v != 0.0) Cylinder(q, 0.0, 0.3, 0.0);
  });
}

void CQor3DBarGraph::DrawRodAndLabels() {
  GLUquadric* q = m_ownQuadric;
  if (CQor3DWidgetSupport::HasBodyTexture(m_textureTable, m_textureId)) glDisable(GL_TEXTURE_2D);
  CQor3DWidgetSupport::SetDetailColor(m_auxColor);
  Part(0.4, 90.0, [&] { Cylinder(q, 0.0, 0.1, 0.0); });  // rod top
  Part(0.0, 90.0, [&] {                                  // rod, from 0.4 down to -0.5
    // After the quarter turn the axis runs along y, so starting 0.4 back and running 0.9 long
    // spans the scale from 0.4 to -0.5.
    glTranslated(0.0, 0.0, -0.4);
    Cylinder(q, 0.1, 0.1, 0.9);
  });
  Part(-0.5, -90.0, [&] { Cylinder(q, 0.0, 0.1, 0.0); });  // rod bottom
  // This pops the turn DrawScale pushed, so the labels are placed unturned whichever way the bar
  // runs.
  if (!m_orientation) glPopMatrix();

  CQor3DWidgetSupport::MeasureLabels(m_labels, m_labelExtents, 3, m_glyphMetrics, m_textChanged);
  if (!CQor3DWidgetSupport::CanPlaceLabels(*this)) return;
  double sx = 1.0, sy = 1.0;
  CQor3DWidgetSupport::TextScales(*this, &sx, &sy);
  const CQor3DWidgetSupport::Extent* e = m_labelExtents;
  // Each offset grows with the label's measured extent times the text scale. For example, label 1
  // moves left by 0.05 × width × sx.
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, -0.05 * e[0].width * sx, 0.5 - 0.1 * e[0].height * sy,
                                  0.05, 0.1, m_labels[0]);
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, -0.1 * e[1].width * sx, 0.2 * e[1].height * sy - 0.5,
                                  0.5, 0.2, m_labels[1]);
  CQor3DWidgetSupport::PlaceLabel(*this, m_auxVector, 0.5 - 0.11 * e[2].width * sx,
                                  0.5 - 0.11 * e[2].height * sy, 0.0, 0.11, m_labels[2]);
}

void CQor3DBarGraph::DrawLabelText(const CString& text) {
  // The push and pop keep the caller's matrix whatever DrawLabel changes.
  glPushMatrix();
  CQor3DWidgetSupport::DrawLabel(*this, m_fontListBase, text);
  glPopMatrix();
}
