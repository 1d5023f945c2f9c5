#pragma once

#include "CQor3DObject.h"

// An object whose geometry comes from elsewhere (type code 7): the base of the
// vertex-defined solid and the nested animation object. Its geometry list is
// compiled from the recorded commands, which stay empty unless a subclass or an
// importer records into them. It keeps three skew factors that are copied with
// the object and read back, but that play no part in drawing and are not
// stored in documents.
class CQor3DSkewObject : public CQor3DObject {
 public:
  CQor3DSkewObject();

  double GetSkewX() override;
  double GetSkewY() override;
  double GetSkewZ() override;
  // Stores the factors; marks nothing dirty.
  void SetSkew(double x, double y, double z) override;
  ~CQor3DSkewObject() override;
  // Draws the geometry list (never an alternate list) without children and
  // without sphere mapping; a selected object shows its axis handles.
  void Draw() override;
  void ResizeBy(float delta, int axis) override;
  // Position, rotations, size and scale factors of this object, then the
  // offset of the child at that index.
  void ApplyTransformToChild(int index) override;
  // The base reset, then scale and skew factors 1, no texture, geometry dirty.
  void ResetToDefaults() override;
  void SaveSizeSnapshot() override;
  void RestoreSizeSnapshot() override;

 protected:
  double m_skewX = 1.0;
  double m_skewY = 1.0;
  double m_skewZ = 1.0;
};
