#pragma once

#include "CString.h"

class CQor3DObject;
class CScene;

// Reads SketchUp models (".skp") into a template's geometry display list.
// This build has no SketchUp model reader yet, so every read fails with the
// reason in the scene's last import error, and nothing is cached.
class CSketchUpImportPath {
 public:
  explicit CSketchUpImportPath(CScene& scene);

  // A new template of the model, or null with the scene's last import error
  // set. angles: null, or three degrees the model is turned by.
  CQor3DObject* LoadModel(const CString& path, int mode, const double* angles);

 private:
  CScene& m_scene;
};
