/*
 * Gives the base object type code 8. It draws its own placed geometry, unless an output container
 * that holds it draws it, then each child, then a selection highlight. The size setters store
 * values as given and mark the transform dirty. ResizeBy adds a floored delta on one axis and
 * ignores a uniform resize. RebuildCallingLists chooses between a full list rebuild and one that
 * keeps the geometry list, and remembers in m_geometryCallsLists which one it compiled. Both the
 * parent-relative transform and the child transform include the scale factors.
 */
#include "CQor3DSkewObject2.h"

#include "CQor3DTypeCode.h"

CQor3DSkewObject2::CQor3DSkewObject2() { m_typeCode = CQor3DTypeCode::kSkew2; }

CQor3DSkewObject2::~CQor3DSkewObject2() = default;

double CQor3DSkewObject2::GetSkewX() { return m_skewX; }
double CQor3DSkewObject2::GetSkewY() { return m_skewY; }
double CQor3DSkewObject2::GetSkewZ() { return m_skewZ; }

void CQor3DSkewObject2::SetSkew(double x, double y, double z) {
  m_skewX = x;
  m_skewY = y;
  m_skewZ = z;
}

void CQor3DSkewObject2::Draw() {
  // A widget that an output container holds is drawn inside the container's
  // geometry. Drawn here as well it would come a second time, under no
  // transform of the container's: small, near the world origin.
  if (!IsDrawnByContainer()) DrawPlacedOwnGeometry();

  // The push and pop put back any matrix a child leaves changed before the highlight is drawn.
  glPushMatrix();
  m_children.ForEach([](CQor3DObject* child) { child->Draw(); });
  glPopMatrix();

  if (m_selected) DrawSelectionHighlight();
}

bool CQor3DSkewObject2::IsDrawnByContainer() {
  // Only an output-container parent can draw this object; any other parent, or none, means it
  // draws itself.
  if (!m_parent || m_parent->GetTypeCode() != CQor3DTypeCode::kOutputContainer) return false;
  const int count = m_parent->GetOutputCount();
  // Being the container's child is not enough: the object must be one of its outputs.
  for (int i = 0; i < count; ++i)
    if (m_parent->GetOutput(i) == this) return true;
  return false;
}

void CQor3DSkewObject2::RebuildCallingLists(bool calls) {
  // Calling lists needs own geometry and no alternate geometry; otherwise calls becomes false and
  // the full rebuild below runs.
  calls = calls && m_ownGeometry && !m_alternateGeometry;
  // The geometry list is kept only when the one compiled last already calls lists, so the first
  // call with calls true still rebuilds everything.
  if (calls && m_geometryCallsLists) {
    RebuildKeepingGeometry();
    return;
  }
  CQor3DObject::RebuildDisplayLists();
  // Set after the rebuild: two calls with calls true give a full rebuild first and a
  // geometry-keeping rebuild second.
  m_geometryCallsLists = calls;
}

void CQor3DSkewObject2::SetSizeX(float x) {
  StoreSizeAsGiven(0, x);
  m_transformDirty = true;
}

void CQor3DSkewObject2::SetSizeY(float y) {
  StoreSizeAsGiven(1, y);
  m_transformDirty = true;
}

void CQor3DSkewObject2::SetSizeZ(float z) {
  StoreSizeAsGiven(2, z);
  m_transformDirty = true;
}

void CQor3DSkewObject2::ResizeBy(float delta, int axis) {
  auto resized = [delta](double size) {
    const double sum = delta + size;
    // E.g. size 1.0 with delta -1.5 sums to -0.5 and gives 0.01; delta -0.5 gives 0.5.
    return static_cast<float>(sum > 0.0 ? sum : 0.01);
  };
  // A uniform resize (axis 3) keeps the size: the widgets lay out their
  // contents for the proportions they were given.
  if (axis == 0) SetSizeX(resized(GetSizeX()));
  if (axis == 1) SetSizeY(resized(GetSizeY()));
  if (axis == 2) SetSizeZ(resized(GetSizeZ()));
  m_geometryDirty = true;
}

void CQor3DSkewObject2::ApplyParentRelativeTransform() {
  // The scale comes after the base transform, so it acts in the object's own frame.
  CQor3DObject::ApplyParentRelativeTransform();
  glScalef(static_cast<float>(m_scaleFactors[0]), static_cast<float>(m_scaleFactors[1]),
           static_cast<float>(m_scaleFactors[2]));
}

void CQor3DSkewObject2::ApplyTransformToChild(int index) {
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyAngleRotations();
  glScalef(static_cast<float>(m_size[0]), static_cast<float>(m_size[1]), static_cast<float>(m_size[2]));
  glScalef(static_cast<float>(m_scaleFactors[0]), static_cast<float>(m_scaleFactors[1]),
           static_cast<float>(m_scaleFactors[2]));
  // An index that names no child leaves out the child's offset.
  if (index < 0 || index >= m_children.GetSize()) return;
  if (CQor3DObject* child = m_children.GetAt(index)) {
    glTranslatef(static_cast<float>(child->GetParentOffsetX()), static_cast<float>(child->GetParentOffsetY()),
                 static_cast<float>(child->GetParentOffsetZ()));
  }
}

void CQor3DSkewObject2::GetRotatedBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                             CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CQor3DObject::GetRotatedBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
}

void CQor3DSkewObject2::GetWorldBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                           CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  CQor3DObject::GetWorldBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
}

void CQor3DSkewObject2::ResetToDefaults() {
  CQor3DObject::ResetToDefaults();
  SetScaleFactors(1.0, 1.0, 1.0);
  SetSkew(1.0, 1.0, 1.0);
  SetTextureId(-1);
  m_geometryDirty = true;
}

void CQor3DSkewObject2::SaveSizeSnapshot() { CQor3DObject::SaveSizeSnapshot(); }
void CQor3DSkewObject2::RestoreSizeSnapshot() { CQor3DObject::RestoreSizeSnapshot(); }
double CQor3DSkewObject2::GetSizeX() { return CQor3DObject::GetSizeX(); }
double CQor3DSkewObject2::GetSizeY() { return CQor3DObject::GetSizeY(); }
double CQor3DSkewObject2::GetSizeZ() { return CQor3DObject::GetSizeZ(); }
