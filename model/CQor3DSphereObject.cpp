/*
 * Records the sphere's commands: material and texture state around a quadric sphere, inside one
 * pushed matrix.
 */
#include "CQor3DSphereObject.h"

#include "CQor3DPrimitiveRecorder.h"
#include "CQor3DTypeCode.h"

CQor3DSphereObject::CQor3DSphereObject() {
  m_sphereRadius = 0.5;
  m_size[0] = m_size[1] = m_size[2] = 1.0;
  m_typeCode = CQor3DTypeCode::kSphere;
  m_sharedGeometryType = &typeid(CQor3DSphereObject);
}

void CQor3DSphereObject::SetSizeX(float x) { StoreSizeForPlacement(0, x); }
void CQor3DSphereObject::SetSizeY(float y) { StoreSizeForPlacement(1, y); }
void CQor3DSphereObject::SetSizeZ(float z) { StoreSizeForPlacement(2, z); }

double CQor3DSphereObject::GetSphereRadius() { return m_sphereRadius; }

void CQor3DSphereObject::BuildGeometry() {
  ClearCommands();
  GLuint name = 0;
  // The sphere is textured only when the lookup finds the id; otherwise name stays 0 and the
  // colour is used.
  const bool textured = CQor3DPrimitiveRecorder::LookUpTexture(m_textureTable, m_textureId, &name);

  RecordPushMatrix();
  RecordDisableColorMaterial();
  if (textured) {
    // White shows the texture's own colours with the object's alpha, while the untextured branch
    // is always opaque.
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, 1.0, 1.0, 1.0, m_alpha);
    RecordEnableTexture();
    RecordBindTexture(name);
    RecordTextureRepeatS();
  } else {
    CQor3DPrimitiveRecorder::RecordSurfaceMaterial(*this, m_color[0], m_color[1], m_color[2], 1.0);
    RecordDisableTexture();
  }
  // No shininess: the sphere keeps the one that is current. The scene's
  // quadric generates the texture coordinates.
  DrawQuadricSphere(m_sphereRadius, 40, 50);
  // Afterwards colour material is back on and texturing is off, in both branches.
  RecordEnableColorMaterial();
  if (textured) RecordDisableTexture();
  RecordPopMatrix();
}
