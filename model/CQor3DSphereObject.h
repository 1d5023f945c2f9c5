#pragma once

#include "CQor3DObject.h"

// The sphere, type code 2: a GLU sphere of radius 0.5, stretched to the
// object's size by the transform. The radius is fixed and not stored in
// documents.
class CQor3DSphereObject : public CQor3DObject {
 public:
  CQor3DSphereObject();

  // The size is stored as given, without the base's 0.01 floor, and the
  // geometry is marked dirty.
  void SetSizeX(float x) override;
  void SetSizeY(float y) override;
  void SetSizeZ(float z) override;
  // Records the material and texture commands; the GLU surface itself is
  // drawn into the list being compiled but not recorded.
  void BuildGeometry() override;
  double GetSphereRadius() override;

 protected:
  double m_sphereRadius = 0.5;  // handed to the GLU sphere
};
