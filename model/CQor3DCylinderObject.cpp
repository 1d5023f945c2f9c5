#include "CQor3DCylinderObject.h"

#include <algorithm>
#include <cmath>

#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DTypeCode.h"

CQor3DCylinderObject::CQor3DCylinderObject() {
  m_typeCode = CQor3DTypeCode::kCylinder;
  m_sharedGeometryType = &typeid(CQor3DCylinderObject);
  m_geometryDirty = true;
}

double CQor3DCylinderObject::GetBaseRadius() { return m_baseRadius; }
double CQor3DCylinderObject::GetTopRadius() { return m_topRadius; }
double CQor3DCylinderObject::GetCylinderHeight() { return m_cylinderHeight; }
void CQor3DCylinderObject::SetBaseRadius(double radius) { m_baseRadius = radius; }
void CQor3DCylinderObject::SetTopRadius(double radius) { m_topRadius = radius; }
void CQor3DCylinderObject::SetCylinderHeight(double height) { m_cylinderHeight = height; }

bool CQor3DCylinderObject::RecordBodyStart(bool enableTextureFirst) {
  GLuint name = 0;
  const bool textured = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_textureId, &name);

  RecordPushMatrix();
  RecordTranslate(0.0, 0.0, -m_cylinderHeight / 2.0);
  RecordDisableColorMaterial();
  if (textured) {
    if (enableTextureFirst) RecordEnableTexture();
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, 1.0, 1.0, 1.0, m_alpha);
    if (!enableTextureFirst) RecordEnableTexture();
    RecordBindTexture(name);
    RecordTextureRepeatS();
  } else {
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, m_color[0], m_color[1], m_color[2], m_alpha);
  }
  RecordBothShininess(10.0);
  return textured;
}

void CQor3DCylinderObject::RecordBodyEnd(bool textured) {
  RecordEnableColorMaterial();
  if (textured) RecordDisableTexture();
  RecordPopMatrix();
}

void CQor3DCylinderObject::BuildGeometry() {
  ClearCommands();
  const bool textured = RecordBodyStart(false);
  // Open at both ends; runs from local z = 0 to h, which the recorded
  // translation centres on the origin.
  DrawQuadricCylinder(m_baseRadius, m_topRadius, m_cylinderHeight, 20, 1);
  RecordBodyEnd(textured);
}

void CQor3DCylinderObject::GetRotatedBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4,
                                                CVector3D* c5, CVector3D* c6, CVector3D* c7, CVector3D* c8) {
  // The body spans the larger radius across X and Y and half the height on
  // either side of the origin along Z, all in the unit frame that the size
  // scales. With the default radii and height it fills the size box exactly.
  // Measure the base's turned box of a size box that the body fills; the
  // size is put back at once.
  const double radius = std::max(std::fabs(m_baseRadius), std::fabs(m_topRadius));
  const double size[3] = {m_size[0], m_size[1], m_size[2]};
  m_size[0] = size[0] * 2.0 * radius;
  m_size[1] = size[1] * 2.0 * radius;
  m_size[2] = size[2] * std::fabs(m_cylinderHeight);
  CQor3DObject::GetRotatedBoxCorners(c1, c2, c3, c4, c5, c6, c7, c8);
  m_size[0] = size[0];
  m_size[1] = size[1];
  m_size[2] = size[2];
}
