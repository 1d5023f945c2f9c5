#include "CQor3DFilledCylinderObject.h"

#include "CQor3DTypeCode.h"

CQor3DFilledCylinderObject::CQor3DFilledCylinderObject() {
  m_typeCode = CQor3DTypeCode::kFilledCylinder;
  m_sharedGeometryType = &typeid(CQor3DFilledCylinderObject);
}

void CQor3DFilledCylinderObject::BuildGeometry() {
  ClearCommands();
  const bool textured = RecordBodyStart(true);
  DrawQuadricCylinder(m_baseRadius, m_topRadius, m_cylinderHeight, 80, 1);
  // The bottom cap: a flat GLU cylinder widening from the axis to the base
  // radius, facing -Z.
  DrawQuadricCylinder(0.0, m_baseRadius, 0.0, 80, 1);
  RecordPushMatrix();
  RecordTranslate(0.0, 0.0, m_cylinderHeight);
  // The top cap, facing +Z; a point for the cone.
  DrawQuadricCylinder(m_topRadius, 0.0, 0.0, 80, 1);
  RecordPopMatrix();
  RecordBodyEnd(textured);
}
