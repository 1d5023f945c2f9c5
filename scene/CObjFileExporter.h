#pragma once

#include <map>

#include "CObjExportData.h"
#include "CString.h"

// Writes an OBJ export as a Wavefront OBJ file with its MTL material file
// beside it, and a copy of every texture the materials name, so that the
// files can be moved together: the OBJ names its MTL, and the MTL its
// textures, by file name alone. Numbers are written "%f" in the C locale,
// whatever the user's locale is.
class CObjFileExporter {
 public:
  // The path of the OBJ file; its extension is replaced by ".obj" and
  // ".mtl" when writing.
  void SetPath(const CString& path) { m_basePath = path; }
  const CString& GetBasePath() const { return m_basePath; }

  // Cuts the file name's extension off the path, then writes the texture
  // copies, base + ".mtl" and base + ".obj". Every file is written whole
  // before any of them replaces what was there, so a write that fails leaves
  // all of them as they were: false then, with the reason in GetLastError.
  bool Export(const CObjExportData& data);
  const CString& GetLastError() const { return m_lastError; }

  // The file name a texture's copy takes: the last part of the name the
  // material gives (a name from a model or a document never reaches
  // another folder), with blanks, control characters and characters other
  // systems refuse in names made '_'; "texture" for a name that leaves
  // nothing usable.
  static CString CopyName(const CString& texture);

 private:
  // Chooses each texture's copy name beside the export, its extension the
  // one the copied picture's format goes by: names that clash,
  // whatever their letter case, with another texture's, with the OBJ or
  // MTL file, or with a different file already in the folder get a number.
  void NameTextureCopies(const CObjExportData& data);

  CString m_basePath;
  CString m_lastError;
  // By texture name: the copy's file name, and the file copied (empty when
  // the texture has no readable file: the MTL still names it).
  struct TextureCopy {
    CString name;
    CString source;
  };
  std::map<CString, TextureCopy> m_copies;
};
