/*
 * Turns an object and its direct children into the text of an object file, then writes that text
 * in one step. WriteSelected and WriteGroup both start by calling Prepare, which changes the
 * object in the scene. They then build the whole text in memory: a header, then Records, then
 * WriteFile. The header is the version and child count, and the group layout adds an animation
 * count and the group scale. Every failure reports through the shared import state, and a
 * successful write clears its last error.
 */
#include "CObjectTextFileWriter.h"

#include <cstring>

#include "CAtomicFileReplace.h"
#include "CDataFolder.h"
#include "CFileException.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CModelImportState.h"
#include "CSceneSelection.h"

namespace {

// One value per line; Real's "%g" keeps six significant digits, so 1.2345678 is written as
// 1.23457.
void Integer(CString& out, int value) { out.AppendFormat("%d\n", value); }
void Real(CString& out, double value) { out.AppendFormat("%g\n", value); }

// The twelve values every record starts with: offset, rotation, position, then colour, each as x,
// y, z or red, green, blue.
void Common(CString& out, CQor3DObject* o) {
  Real(out, o->GetParentOffsetX());
  Real(out, o->GetParentOffsetY());
  Real(out, o->GetParentOffsetZ());
  Real(out, o->GetRotationX());
  Real(out, o->GetRotationY());
  Real(out, o->GetRotationZ());
  Real(out, o->GetPositionX());
  Real(out, o->GetPositionY());
  Real(out, o->GetPositionZ());
  Real(out, o->GetColorR());
  Real(out, o->GetColorG());
  Real(out, o->GetColorB());
}

// The children that the records hold: every entry that is not empty.
double ChildCount(CQor3DObject* object) {
  // The count comes from the same ForEach walk that Records makes, so the header's count matches
  // the number of child records written.
  double count = 0;
  object->GetChildren()->ForEach([&count](CQor3DObject*) { ++count; });
  return count;
}

// The root record, then one record per child.
void Records(CString& out, CQor3DObject* root) {
  Common(out, root);
  Real(out, root->GetScaleFactorX());
  Real(out, root->GetScaleFactorY());
  Real(out, root->GetScaleFactorZ());
  root->GetChildren()->ForEach([&out](CQor3DObject* child) {
    // The type code comes first in each child record so that a reader can tell which size values,
    // if any, follow.
    const int code = child->GetTypeCode();
    Integer(out, code);
    Common(out, child);
    if (code == CQor3DTypeCode::kPyramid || code == CQor3DTypeCode::kCube ||
        code == CQor3DTypeCode::kSphere) {
      Real(out, child->GetSizeX());
      Real(out, child->GetSizeY());
      Real(out, child->GetSizeZ());
    } else if (code == CQor3DTypeCode::kCylinder || code == CQor3DTypeCode::kFilledCylinder) {
      Real(out, child->GetBaseRadius());
      Real(out, child->GetTopRadius());
      Real(out, child->GetCylinderHeight());
    }
  });
}

void Prepare(CQor3DObject* object) {
  object->NormalizeGroupSize();
  object->ComputeUnitScaleFactors();
}

}  // namespace

CQor3DObject* CObjectTextFileWriter::SelectedObject() {
  // A negative selected id counts as no selection, even when HasSelection reports one.
  if (m_selection.GetSelectedId() < 0.0 || !m_selection.HasSelection()) return nullptr;
  return m_selection.GetSelectedObject();
}

bool CObjectTextFileWriter::SelectedFilePath(CString* path) {
  CString error;
  if (CDataFolder::PrepareFile(kSelectedObjectFile, path, &error)) return true;
  m_state.SetLastImportError(error);
  return false;
}

bool CObjectTextFileWriter::WriteSelected() {
  CQor3DObject* object = SelectedObject();
  if (!object) {
    m_state.SetLastImportError("No object is selected.");
    return false;
  }
  Prepare(object);
  CString path;
  if (!SelectedFilePath(&path)) return false;
  CString text;
  Integer(text, kSelectedFileVersion);
  Real(text, ChildCount(object));
  Records(text, object);
  return WriteFile(path, text);
}

bool CObjectTextFileWriter::EmptySelected() {
  // With nothing selected this returns false without setting an error, unlike WriteSelected.
  if (!SelectedObject()) return false;
  CString path;
  if (!SelectedFilePath(&path)) return false;
  return WriteFile(path, CString());
}

bool CObjectTextFileWriter::WriteGroup(CQor3DObject* object, const CString& path) {
  if (!object) return false;
  Prepare(object);
  CString text;
  Integer(text, m_documentVersion);
  Integer(text, 0);  // no animation tracks follow the records
  Real(text, object->GetGroupScale());
  Real(text, ChildCount(object));
  Records(text, object);
  return WriteFile(path, text);
}

bool CObjectTextFileWriter::WriteFile(const CString& path, const CString& text) {
  // The text replaces the file only once it is whole on disk: a write that
  // fails part way leaves the file that was there.
  try {
    CAtomicFileReplace replacement(path);
    replacement.GetFile().Write(text.GetString(), static_cast<UINT>(text.GetLength()));
    replacement.Commit();
  } catch (const CFileException& e) {
    // The operating system's message is used when the exception carries a positive error number;
    // otherwise a generic phrase takes its place.
    CString reason;
    reason.Format("Cannot write the object file \"%s\": %s", path.GetString(),
                  e.m_lOsError > 0 ? std::strerror(static_cast<int>(e.m_lOsError)) : "an input/output error");
    m_state.SetLastImportError(reason);
    return false;
  }
  // Clearing the error keeps one left by an earlier failed write from being read as current.
  m_state.ClearLastImportError();
  return true;
}
