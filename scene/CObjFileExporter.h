#pragma once

#include "CObjExportData.h"
#include "CString.h"

// Writes an OBJ export as a Wavefront OBJ file with its MTL material file
// beside it. Numbers are written "%f" in the C locale, whatever the user's
// locale is.
class CObjFileExporter {
 public:
  // The path of the OBJ file; its extension is replaced by ".obj" and
  // ".mtl" when writing.
  void SetPath(const CString& path) { m_basePath = path; }
  const CString& GetBasePath() const { return m_basePath; }

  // Cuts the file name's extension off the path, then writes base + ".mtl"
  // and base + ".obj", each replacing the file before it only once it is
  // whole. False, with the reason in GetLastError, when either file cannot
  // be written; a file that was not written keeps what it held.
  bool Export(const CObjExportData& data);
  const CString& GetLastError() const { return m_lastError; }

 private:
  bool WriteMaterials(const CObjExportData& data);
  bool WriteMesh(const CObjExportData& data);

  CString m_basePath;
  CString m_lastError;
};
