#pragma once

#include "CString.h"

// What the scene's model readers and import paths share with the scene that
// runs them: whether an import keeps the model's proportions, the shininess
// every imported material records, and why the last import, model read or
// side-format read or write failed (empty after a success), and what the user
// should know of a model that was read all the same (pictures it shows
// without), which the import commands show to the user. The scene owns one;
// a reader is handed it rather than the whole scene.
class CModelImportState {
 public:
  const CString& GetLastImportError() const { return m_lastImportError; }
  void SetLastImportError(const CString& text) { m_lastImportError = text; }
  // Clears the note too.
  void ClearLastImportError() {
    m_lastImportError.Empty();
    m_importNote.Empty();
  }
  // Of the last import that read its model: what it lacks; empty when whole.
  const CString& GetImportNote() const { return m_importNote; }
  void SetImportNote(const CString& text) { m_importNote = text; }

  // Set by the proportional import command, cleared by the plain one.
  void SetProportionalImport(bool on) { m_proportionalImport = on; }
  bool IsProportionalImport() const { return m_proportionalImport; }

  double GetShininess() const { return m_shininess; }

 private:
  CString m_lastImportError;
  CString m_importNote;
  bool m_proportionalImport = false;
  double m_shininess = 10.0;
};
