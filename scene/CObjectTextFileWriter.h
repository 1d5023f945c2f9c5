#pragma once

#include "CString.h"

class CQor3DObject;
class CModelImportState;
class CSceneSelection;

// Writes an object and its direct children as an object text file
// (".qor3D"): one value a line, integers in decimal and reals "%g" with six
// significant digits, in the C locale. Records follow the layout of
// version 3: the root's offset, rotation, position, colour and scale
// factors, then per child its type code, offset, rotation, position, colour
// and, for the primitives, their sizes (cylinders and filled cylinders their
// radii and height). Other children get their common values only.
//
// A writer prepares the object first (its group size is normalised and its
// unit scale factors computed, in the scene itself). When the file cannot be
// written the result is false and the scene's last import error says why.
class CObjectTextFileWriter {
 public:
  // The version recorded by the selected-object file: the first version
  // whose reader takes filled cylinders, so that the dispatching reader
  // reads the file back.
  static constexpr int kSelectedFileVersion = 4;
  // The selected-object file, relative to the user's data folder.
  static constexpr const char* kSelectedObjectFile = "Qor3DObjects/Object.qor3D";

  // The selection names the selected object, the state takes the last
  // error, and the group layout records the document version given.
  CObjectTextFileWriter(CSceneSelection& selection, CModelImportState& state, int documentVersion)
      : m_selection(selection), m_state(state), m_documentVersion(documentVersion) {}

  // The selected object to the selected-object file (its folder is made
  // when missing). False when nothing is selected or on a write error.
  bool WriteSelected();
  // Empties the selected-object file while there is a selection.
  bool EmptySelected();
  // The object in the group layout (the scene's document version, animation
  // flag 0, group scale, child count, then the records). False for a null
  // object or on a write error.
  bool WriteGroup(CQor3DObject* object, const CString& path);

 private:
  // The selected object while the scene has one, else null.
  CQor3DObject* SelectedObject();
  // The path of the selected-object file, its folders made; false, with the
  // error set, when they cannot be.
  bool SelectedFilePath(CString* path);
  // Writes the text as the whole file; false, with the error set, on
  // failure.
  bool WriteFile(const CString& path, const CString& text);

  CSceneSelection& m_selection;
  CModelImportState& m_state;
  int m_documentVersion;
};
