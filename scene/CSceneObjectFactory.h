#pragma once

class CQor3DObject;

// The classes a scene makes from type codes. A class joins by a case in
// MakerAt at the position of its code in the type-code table (see
// CSceneObjectFactory.cpp and CScene::TypePosition).
class CSceneObjectFactory {
 public:
  // The code held at each position of the type-code table; -1 outside it.
  static int TypeIdAt(int position);
  // A new object of the class whose code the table given holds (one code per
  // CScene::TypePosition), not reset and bound to no scene; null when no
  // class has the code.
  static CQor3DObject* Create(const int* typeIds, int typeCode);
};
