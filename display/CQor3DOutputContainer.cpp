/*
 * Lays value widgets out in equal cells of a tray and draws them as part of its own geometry. Each
 * size setter stores its size, then rewrites every widget's size and position along that axis.
 * LayOut stores all three sizes again, so it runs after every change to the widget list. Font
 * data, pick id and parent are pushed to a widget when it is added. Gauges are squared to their
 * cell just before each build.
 */
#include "CQor3DOutputContainer.h"

#include <GL/gl.h>

#include "CQor3DContainment.h"
#include "CQor3DTypeCode.h"
#include "CQor3DWidgetSupport.h"

CQor3DOutputContainer::CQor3DOutputContainer() {
  m_typeCode = CQor3DTypeCode::kOutputContainer;
  ApplyMaterialPreset1();
}

CQor3DOutputContainer::~CQor3DOutputContainer() = default;

void CQor3DOutputContainer::SetSizeX(float x) {
  // NaN compares false, so the negated test refuses it along with 0 and negatives.
  if (!(x > 0.0f)) return;
  CQor3DSkewObject2::SetSizeX(x);
  const int n = m_outputs.GetSize();
  for (int i = 0; i < n; ++i) {
    CQor3DObject* w = m_outputs[i];
    // A row's cells are centred on the container's middle, so half of them
    // lie at negative X: the place is stored as it is, without the floor
    // bound that scene objects get.
    const double x0 = m_orientation ? 0.0 : (i + 0.5) / n - 0.5;
    // In a row each cell is 1/n wide (0.25 for four widgets); in a column each widget takes the
    // full width.
    w->SetSizeX(static_cast<float>(m_orientation ? 1.0 : 1.0 / n));
    w->MoveTo(static_cast<float>(x0), static_cast<float>(w->GetPositionY()),
              static_cast<float>(w->GetPositionZ()), 0);
  }
}

void CQor3DOutputContainer::SetSizeY(float y) {
  if (!(y > 0.0f)) return;
  CQor3DSkewObject2::SetSizeY(y);
  const int n = m_outputs.GetSize();
  for (int i = 0; i < n; ++i) {
    CQor3DObject* w = m_outputs[i];
    // In a column the first widget comes at the largest Y of the widget
    // frame, which is the container's -Z.
    w->SetSizeY(static_cast<float>(m_orientation ? 1.0 / n : 1.0));
    // In a column with n = 2, widget 0 is centred at 0.25 and widget 1 at -0.25; in a row every
    // widget keeps full height at Y 0.
    w->SetPositionY(m_orientation ? (n - i - 0.5) / n - 0.5 : 0.0);
  }
}

void CQor3DOutputContainer::SetSizeZ(float z) {
  if (!(z > 0.0f)) return;
  CQor3DSkewObject2::SetSizeZ(z);
  const int n = m_outputs.GetSize();
  for (int i = 0; i < n; ++i) {
    // Depth is never divided: every widget fills the tray's height, centred.
    m_outputs[i]->SetSizeZ(1.0f);
    m_outputs[i]->SetPositionZ(0.0);
  }
}

void CQor3DOutputContainer::LayOut() {
  // Storing the present sizes again runs each setter's layout loop; an axis whose size is not
  // above 0 is skipped.
  SetSizeX(static_cast<float>(GetSizeX()));
  SetSizeY(static_cast<float>(GetSizeY()));
  SetSizeZ(static_cast<float>(GetSizeZ()));
}

void CQor3DOutputContainer::SetFontListBase(unsigned int listBase) {
  CQor3DSkewObject2::SetFontListBase(listBase);
  // Widgets added later receive the same value in AddOutput.
  for (int i = 0; i < m_outputs.GetSize(); ++i) m_outputs[i]->SetFontListBase(listBase);
}

void CQor3DOutputContainer::SetGlyphMetrics(GLYPHMETRICSFLOAT* metrics) {
  CQor3DSkewObject2::SetGlyphMetrics(metrics);
  for (int i = 0; i < m_outputs.GetSize(); ++i) m_outputs[i]->SetGlyphMetrics(metrics);
}

void CQor3DOutputContainer::GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                               CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CQor3DObject::GetLocalBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
}

void CQor3DOutputContainer::ResetToDefaults() {
  // The plain object's reset, not the skewed box's: the scale and skew
  // factors keep what they are.
  ResetObjectDefaults();
  m_orientation = true;
  m_boxStyle = 1;
  m_boxColor[0] = m_boxColor[1] = m_boxColor[2] = 0.428;
  // Widgets leave the list without being deleted and keep their parent pointer.
  m_outputs.RemoveAll();
}

void CQor3DOutputContainer::SetOrientation(int orientation) {
  // Only the flag changes; widgets move at the next LayOut, such as the next add or remove.
  m_orientation = orientation != 0;
  m_geometryDirty = true;
}

void CQor3DOutputContainer::AddOutput(CQor3DObject* output) {
  // Reaches is true for the container itself and for any widget whose children or outputs lead
  // back here.
  if (!output || CQor3DContainment::Reaches(output, this)) return;
  // A bar graph gets orientation 0 in a column and 1 in a row.
  if (output->GetTypeCode() == CQor3DTypeCode::kBarGraph) output->SetOrientation(m_orientation ? 0 : 1);
  m_outputs.Add(output);
  output->SetGlyphMetrics(m_glyphMetrics);
  output->SetFontListBase(m_fontListBase);
  output->SetPickId(m_pickId);
  output->SetParent(this);
  // The layout runs after the append, so n counts the new widget.
  LayOut();
  m_geometryDirty = true;
}

CQor3DObject* CQor3DOutputContainer::RemoveOutput(int index) {
  if (index < 0 || index >= m_outputs.GetSize()) return nullptr;
  CQor3DObject* output = m_outputs[index];
  m_outputs.RemoveAt(index);
  LayOut();
  m_geometryDirty = true;
  return output;
}

CQor3DObject* CQor3DOutputContainer::GetOutput(int index) {
  if (index < 0 || index >= m_outputs.GetSize()) return nullptr;
  return m_outputs[index];
}

int CQor3DOutputContainer::GetOutputCount() { return m_outputs.GetSize(); }

void CQor3DOutputContainer::SetBoxColor(double r, double g, double b) {
  m_boxColor[0] = r;
  m_boxColor[1] = g;
  m_boxColor[2] = b;
}

void CQor3DOutputContainer::SetBoxStyle(int style) {
  m_boxStyle = style;
  m_transformDirty = true;
  m_geometryDirty = true;
}

void CQor3DOutputContainer::FitGauge(CQor3DObject* gauge) {
  // It is called only from the build loop, so at least one widget is listed and n is never 0.
  const double n = m_outputs.GetSize();
  const double cx = GetSizeX();
  const double cz = GetSizeZ();
  gauge->SetSizeY(static_cast<float>(1.0 / n));
  gauge->SetSizeX(static_cast<float>(1.0 / n));
  if (!m_orientation) {
    // In a row a cell is cx/n wide and cz deep. For cx = 3, cz = 1 and n = 2, q = 1.5, so X
    // becomes 1/3 (1 unit) and Y becomes 1 (1 unit).
    const double q = (cx / cz) / n;
    if (q <= 1.0) {
      gauge->SetSizeY(static_cast<float>(q));
    } else {
      gauge->SetSizeX(static_cast<float>(cz / cx));
      gauge->SetSizeY(1.0f);
    }
  } else {
    // In a column a cell is cx wide and cz/n deep. For cx = 2, cz = 4 and n = 4, q = 0.5, so X
    // becomes 0.5 (1 unit) while Y stays 1/4 (1 unit).
    const double q = (cz / cx) / n;
    if (q <= 1.0) {
      gauge->SetSizeX(static_cast<float>(q));
    } else {
      gauge->SetSizeX(1.0f);
      gauge->SetSizeY(static_cast<float>(cx / cz));
    }
  }
}

void CQor3DOutputContainer::BuildGeometry() {
  glPushMatrix();
  glRotated(-90.0, 1.0, 0.0, 0.0);
  for (int i = 0; i < m_outputs.GetSize(); ++i) {
    CQor3DObject* w = m_outputs[i];
    glPushMatrix();
    // Gauges are refitted on every build, after the layout has set their cells, so they stay
    // square whatever the container's proportions.
    if (w->GetTypeCode() == CQor3DTypeCode::kGauge) FitGauge(w);
    glTranslated(w->GetPositionX(), w->GetPositionY(), w->GetPositionZ());
    // Each widget builds in its own unit box, scaled into its cell.
    glScaled(w->GetSizeX(), w->GetSizeY(), w->GetSizeZ());
    w->BuildGeometry();
    glPopMatrix();
  }
  // The box is drawn inside the same turn, so its floor plate at widget z = -0.5 lies at the
  // container's y = -0.5.
  DrawBox();
  glPopMatrix();
}

void CQor3DOutputContainer::DrawBox() {
  // Style 0 returns before any colour is set; other styles outside 1 and 2 set the colour but emit
  // nothing.
  if (m_boxStyle == 0) return;
  glColor4d(m_boxColor[0], m_boxColor[1], m_boxColor[2], m_alpha);
  glPushMatrix();
  if (m_boxStyle == 1 || m_boxStyle == 2) {
    // Each quad: its normal, then its corners as signs of x, y, z; the first
    // is the floor plate, the others the walls (the side at z = 0.5 stays
    // open).
    static const signed char kQuads[5][5][3] = {
        {{0, 0, 1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, 0, 0}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}},
        {{1, 0, 0}, {1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{0, 1, 0}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
        {{0, -1, 0}, {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}};
    // Style 2 emits only the first quad, the floor plate.
    const int quads = m_boxStyle == 1 ? 5 : 1;
    glBegin(GL_QUADS);
    for (int k = 0; k < quads; ++k) {
      glNormal3d(kQuads[k][0][0], kQuads[k][0][1], kQuads[k][0][2]);
      for (int c = 1; c < 5; ++c)
        glVertex3d(0.5 * kQuads[k][c][0], 0.5 * kQuads[k][c][1], 0.5 * kQuads[k][c][2]);
    }
    glEnd();
    // Only the walled box of style 1 gets edges.
    if (m_boxStyle == 1) CQor3DWidgetSupport::DrawBoxEdges(0.5, 0.5, 0.5, m_alpha);
  }
  glPopMatrix();
}
