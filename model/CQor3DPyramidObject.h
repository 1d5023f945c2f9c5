#pragma once

#include "CQor3DObject.h"

// The four-sided pyramid, type code 1: apex at (0, 0.495, 0) over a square
// base at y = -0.495, stretched to the object's size by the transform. The
// sloping faces use the object's texture id, the base (-Y) an id of its own.
// The pyramid has no top face.
class CQor3DPyramidObject : public CQor3DObject {
 public:
  CQor3DPyramidObject();

  // The size is stored as given, without the base's 0.01 floor, and the
  // geometry is marked dirty.
  void SetSizeX(float x) override;
  void SetSizeY(float y) override;
  void SetSizeZ(float z) override;
  // Sets both the sloping faces' id and the base id, here and on every child.
  void SetTextureId(int id) override;
  void BuildGeometry() override;
  // Stores nothing here: only passes the id on to the children.
  void SetTopTextureId(int id) override;
  void SetBottomTextureId(int id) override;
  void SetSideTextureId(int id) override;
  // The twelve edges of the turned and placed size box, drawn directly.
  void DrawSelectionBox() override;
  int GetLowerFaceTextureId() override;
  // The base record, then the face ids: side and base from version 13 on
  // (the side id is stored a second time); up to version 12 one id, followed
  // by its embedded texture file unless it is -1, which both faces take.
  void Load(int version, CArchive& ar, CQor3DObjectHost* scene) override;
  void Save(int version, CArchive& ar, CQor3DObjectHost* scene) override;

 protected:
  int m_baseTextureId = -1;  // the square base, index into the texture table
};
