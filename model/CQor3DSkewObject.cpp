/*
 * Gives the base object type code 7 and three stored skew factors, and draws only its placed
 * geometry, with axis handles over it when selected. The transform it applies for a child stacks
 * position, angle rotations, size and scale factors, then that child's offset. A reset returns
 * scale and skew to 1 and drops the texture. Resizing and size snapshots go straight to the base.
 */
#include "CQor3DSkewObject.h"

#include "CQor3DTypeCode.h"

CQor3DSkewObject::CQor3DSkewObject() { m_typeCode = CQor3DTypeCode::kSkew; }

CQor3DSkewObject::~CQor3DSkewObject() = default;

double CQor3DSkewObject::GetSkewX() { return m_skewX; }
double CQor3DSkewObject::GetSkewY() { return m_skewY; }
double CQor3DSkewObject::GetSkewZ() { return m_skewZ; }

void CQor3DSkewObject::SetSkew(double x, double y, double z) {
  m_skewX = x;
  m_skewY = y;
  m_skewZ = z;
}

void CQor3DSkewObject::Draw() {
  DrawPlacedOwnGeometry();

  // Handles come after the geometry, so they are drawn over it.
  if (m_selected) DrawAxisHandles();
}

void CQor3DSkewObject::ResizeBy(float delta, int axis) { CQor3DObject::ResizeBy(delta, axis); }

void CQor3DSkewObject::ApplyTransformToChild(int index) {
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyAngleRotations();
  glScalef(static_cast<float>(m_size[0]), static_cast<float>(m_size[1]), static_cast<float>(m_size[2]));
  // The two scales multiply: a size of 2 with a scale factor of 1.5 stretches that axis by 3 for
  // the child.
  glScalef(static_cast<float>(m_scaleFactors[0]), static_cast<float>(m_scaleFactors[1]),
           static_cast<float>(m_scaleFactors[2]));
  // An index that names no child leaves out the child's offset.
  if (index < 0 || index >= m_children.GetSize()) return;
  if (CQor3DObject* child = m_children.GetAt(index)) {
    glTranslatef(static_cast<float>(child->GetParentOffsetX()), static_cast<float>(child->GetParentOffsetY()),
                 static_cast<float>(child->GetParentOffsetZ()));
  }
}

void CQor3DSkewObject::ResetToDefaults() {
  CQor3DObject::ResetToDefaults();
  SetScaleFactors(1.0, 1.0, 1.0);
  SetSkew(1.0, 1.0, 1.0);
  SetTextureId(-1);
  // Set after the setters, so the next rebuild sees the reset scale, skew and texture.
  m_geometryDirty = true;
}

void CQor3DSkewObject::SaveSizeSnapshot() { CQor3DObject::SaveSizeSnapshot(); }
void CQor3DSkewObject::RestoreSizeSnapshot() { CQor3DObject::RestoreSizeSnapshot(); }
