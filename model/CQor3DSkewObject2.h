#pragma once

#include "CQor3DObject.h"

// The sibling of CQor3DSkewObject (type code 8): the base of the extended
// vertex-defined solid, the extended nested animation object and the display
// widgets (bar graph, gauge, generic output, output container). It draws its
// children after itself, keeps its sizes as given (a widget may be flat), and
// scales its children by its scale factors. The three skew factors are kept
// and read back only.
class CQor3DSkewObject2 : public CQor3DObject {
 public:
  CQor3DSkewObject2();

  double GetSkewX() override;
  double GetSkewY() override;
  double GetSkewZ() override;
  // Stores the factors; marks nothing dirty.
  void SetSkew(double x, double y, double z) override;
  ~CQor3DSkewObject2() override;
  // Draws the geometry list (never an alternate list) without sphere mapping,
  // unless an output container holds the object and draws it; then every
  // child with its own Draw; a selected object shows the selection highlight.
  void Draw() override;
  // Store the size unchanged, without the floor of 0.01; transform and
  // geometry dirty.
  void SetSizeX(float x) override;
  void SetSizeY(float y) override;
  void SetSizeZ(float z) override;
  // Axes 0, 1, 2 add delta to that size, giving 0.01 where the sum is not
  // above 0; the remembered sizes are left alone. Axis 3 (uniform) and any
  // other axis change no size. Every call marks the geometry dirty.
  void ResizeBy(float delta, int axis) override;
  // The base transform, then a scale by the scale factors.
  void ApplyParentRelativeTransform() override;
  // Position, rotations, size and scale factors of this object, then the
  // offset of the child at that index.
  void ApplyTransformToChild(int index) override;
  void GetRotatedBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                            CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  void GetWorldBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                          CVector3D* c6, CVector3D* c7, CVector3D* c8) override;
  // The base reset, then scale and skew factors 1, no texture, geometry dirty.
  void ResetToDefaults() override;
  void SaveSizeSnapshot() override;
  void RestoreSizeSnapshot() override;
  double GetSizeX() override;
  double GetSizeY() override;
  double GetSizeZ() override;

 protected:
  // True while the parent is an output container that holds this object.
  bool IsDrawnByContainer();
  // The list rebuild of an object whose geometry list only calls lists that
  // it compiles in place (a value widget's parts). calls: whether the
  // geometry list compiled now would call them. Once it does, it is kept as
  // it is, and a new value or label compiles only the transform list here.
  void RebuildCallingLists(bool calls);

  double m_skewX = 1.0;
  double m_skewY = 1.0;
  double m_skewZ = 1.0;

 private:
  bool m_geometryCallsLists = false;
};
