#include "CSketchUpImportPath.h"

#include "CScene.h"

CSketchUpImportPath::CSketchUpImportPath(CScene& scene) : m_scene(scene) {}

CQor3DObject* CSketchUpImportPath::LoadModel(const CString& path, int, const double*) {
  CString text;
  text.Format("Cannot read the SketchUp model \"%s\": this build reads no SketchUp models.", path.GetString());
  m_scene.SetLastImportError(text);
  return nullptr;
}
