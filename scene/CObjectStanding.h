#pragma once
// What grouping and ungrouping change on one object, taken before they
// change it, so that it can be put back: its parent and its offset from it,
// its pick id, whether it draws through its matrix and at once, where it
// stands and how it is turned and sized, where it was saved, and whether it
// is selected.

#include "CQor3DObject.h"

class CQor3DObjectHost;

class CObjectStanding {
 public:
  explicit CObjectStanding(CQor3DObject* object);

  CQor3DObject* GetObject() const { return m_object; }
  double GetPickId() const { return m_pickId; }
  // The object as it was taken, in the scene and with the texture table
  // given (those a scene hands every object it holds).
  void Restore(CQor3DObjectHost* scene, CQor3DTextureTable* textures) const;

 private:
  CQor3DObject* m_object;
  CQor3DObject* m_parent;
  double m_parentOffset[3];
  double m_pickId;
  bool m_matrixMode;
  bool m_immediateMode;
  double m_position[3];
  double m_savedPosition[3];
  CQor3DObject::EvaluatedState m_evaluated;
  bool m_selected;
};
