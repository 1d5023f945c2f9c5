#pragma once

#include "CQor3DObject.h"

// The open cylinder, type code 3: a GLU cylinder along local Z, centred on the
// origin and stretched to the object's size by the transform. The radii and
// the height are not stored in documents, so a cylinder read back has the
// defaults.
class CQor3DCylinderObject : public CQor3DObject {
 public:
  CQor3DCylinderObject();

  // Records the material and texture commands; the GLU surface itself is
  // drawn into the list being compiled but not recorded.
  void BuildGeometry() override;
  // The axis-aligned box around the body as drawn, turned and placed.
  void GetRotatedBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                            CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  double GetBaseRadius() override;
  double GetTopRadius() override;
  double GetCylinderHeight() override;
  // These store the value and nothing more: the caller marks the geometry
  // dirty when the change is to show.
  void SetBaseRadius(double radius) override;
  void SetTopRadius(double radius) override;
  void SetCylinderHeight(double height) override;

 protected:
  // Push, centring translation, material and texture set-up of the body;
  // the filled cylinder enables the texture before its material. Returns
  // whether the body is textured.
  bool RecordBodyStart(bool enableTextureFirst);
  // Colour material back on, texture off when it was on, pop.
  void RecordBodyEnd(bool textured);

  double m_baseRadius = 0.5;      // radius at the start of the body
  double m_topRadius = 0.5;       // radius at the end of the body
  double m_cylinderHeight = 1.0;  // length of the body along Z
};
