#pragma once

#include "CQor3DObject.h"

// The box primitive, type code 4: a unit box in +-0.5 with its six faces and
// twelve edges, stretched to the object's size by the transform. The four side
// faces use the object's texture id; the top (+Y) and bottom (-Y) faces have
// ids of their own.
class CQor3DCubeObject : public CQor3DObject {
 public:
  CQor3DCubeObject();

  // The size is stored as given, without the base's 0.01 floor, and the
  // geometry (not only the transform) is marked dirty.
  void SetSizeX(float x) override;
  void SetSizeY(float y) override;
  void SetSizeZ(float z) override;
  // Sets the side, top and bottom ids, here and on every child.
  void SetTextureId(int id) override;
  void BuildGeometry() override;
  void SetTopTextureId(int id) override;
  void SetBottomTextureId(int id) override;
  void SetSideTextureId(int id) override;
  int GetTopTextureId() override;
  int GetBottomTextureId() override;
  int GetUpperFaceTextureId() override;
  int GetLowerFaceTextureId() override;
  // The base record, then the face ids: bottom, top and side from version
  // 13 on (the side id is stored a second time and read last); up to
  // version 12 the bottom and the top id, each followed by its embedded
  // texture file unless it is -1.
  void Load(int version, CArchive& ar, CQor3DObjectHost* scene) override;
  void Save(int version, CArchive& ar, CQor3DObjectHost* scene) override;

 protected:
  int m_topTextureId = -1;     // +Y face, index into the texture table
  int m_bottomTextureId = -1;  // -Y face, index into the texture table
};
