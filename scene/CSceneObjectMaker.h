#pragma once

class CQor3DObject;

// Makes objects from their type codes (CQor3DTypeCode) for the scene's model
// and side-format readers, which need nothing else of the scene. The scene
// implements it.
class CSceneObjectMaker {
 public:
  virtual ~CSceneObjectMaker() = default;

  // A new object of the class whose type code is given, reset and bound to
  // the scene but in no list yet; null when no class has that code.
  virtual CQor3DObject* CreateObject(int typeCode) = 0;
};
