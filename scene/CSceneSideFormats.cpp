// The scene's entry points to the OBJ export, the object text files and
// dissolving groups; the work is done by the classes they call.
#include "CScene.h"

#include "CGroupDissolver.h"
#include "CObjExportCollector.h"
#include "CObjectTextFileReader.h"
#include "CObjectTextFileWriter.h"

std::unique_ptr<float[]> CScene::ExportSelectionToObj(const CString& path) {
  return CObjExportCollector::ExportScene(m_objects, *this, m_textures, m_importState, path);
}

// Each call builds a fresh reader on the scene and m_importState, so only m_importState carries
// anything from one read to the next; this entry lets the reader choose the version, while the
// ones below fix it.
CQor3DObject* CScene::ReadObjectFile(const CString& path) {
  return CObjectTextFileReader(*this, m_importState).ReadAnyVersion(path);
}

// The unskewed fixed-version reads always pass 0 as the flag.
CQor3DObject* CScene::ReadObjectFileV1(const CString& path) {
  return CObjectTextFileReader(*this, m_importState).Read(CObjectTextFileReader::kVersion1, path, 0);
}

CQor3DObject* CScene::ReadObjectFileV3(const CString& path) {
  return CObjectTextFileReader(*this, m_importState).Read(CObjectTextFileReader::kVersion3, path, 0);
}

CQor3DObject* CScene::ReadObjectFileV4(const CString& path) {
  return CObjectTextFileReader(*this, m_importState).Read(CObjectTextFileReader::kVersion4, path, 0);
}

// The skew and group reads pass the caller's flag through unchanged.
CQor3DObject* CScene::ReadSkewObjectFileV2(const CString& path, int flag) {
  return CObjectTextFileReader(*this, m_importState).Read(CObjectTextFileReader::kSkewVersion2, path, flag);
}

CQor3DObject* CScene::ReadSkewObjectFileV2AtOrigin(const CString& path, int flag) {
  return CObjectTextFileReader(*this, m_importState)
      .Read(CObjectTextFileReader::kSkewVersion2AtOrigin, path, flag);
}

CQor3DObject* CScene::ReadSkewObjectFileV3AtOrigin(const CString& path, int flag) {
  return CObjectTextFileReader(*this, m_importState)
      .Read(CObjectTextFileReader::kSkewVersion3AtOrigin, path, flag);
}

CQor3DObject* CScene::ReadSkewObjectFileV4AtOrigin(const CString& path, int flag) {
  return CObjectTextFileReader(*this, m_importState)
      .Read(CObjectTextFileReader::kSkewVersion4AtOrigin, path, flag);
}

CQor3DObject* CScene::ReadGroupObjectFile(const CString& path, int flag) {
  return CObjectTextFileReader(*this, m_importState).Read(CObjectTextFileReader::kGroupFile, path, flag);
}

// The writer takes m_fileVersion, so the format written follows the scene's current file version.
bool CScene::WriteSelectedObjectFile() {
  return CObjectTextFileWriter(*this, m_importState, m_fileVersion).WriteSelected();
}

void CScene::EmptySelectedObjectFile() {
  CObjectTextFileWriter(*this, m_importState, m_fileVersion).EmptySelected();
}

// The group is dissolved only after it was written; if writing fails, false is returned and the
// group stays whole. True is returned even when DissolveGroup returns early on a negative
// m_selectedId.
bool CScene::WriteGroupObjectFile(CQor3DObject* object, const CString& path) {
  if (!CObjectTextFileWriter(*this, m_importState, m_fileVersion).WriteGroup(object, path)) return false;
  DissolveGroup(object);
  return true;
}

void CScene::DissolveSelectedGroup() {
  // Nothing happens unless a selection exists with a non-negative id; the group is then looked up
  // by that id, not passed in.
  if (m_selectedId < 0.0f || !m_hasSelection) return;
  CGroupDissolver(*this).Dissolve(FindObjectById(m_selectedId), false);
}

// Only m_selectedId is checked, not m_hasSelection, and the given group is dissolved with true
// rather than false.
void CScene::DissolveGroup(CQor3DObject* group) {
  if (m_selectedId < 0.0f) return;
  CGroupDissolver(*this).Dissolve(group, true);
}
