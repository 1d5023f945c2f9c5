#pragma once
// The program's temporary folder: one private folder per process, made on
// first use (mode 0700) in the system temporary folder (TMPDIR, else /tmp) and
// named "dromlet-XXXXXX". Texture copies and files extracted from documents
// go here. The folder is left on disk at exit: the program reuses the files in
// it during the session and never deletes them.

#include "CString.h"

class CTempFolder {
 public:
  // The folder, with a trailing '/'. Throws CFileException when it cannot
  // be made.
  static CString Path();
  // Copies a file; with failIfExists an existing target is kept and the
  // result is false. False on any error.
  static bool CopyFile(const CString& from, const CString& to, bool failIfExists);
  // Whether the path, made absolute and normalised lexically (so "a/../b"
  // counts as "b"; links are not followed), names something inside the
  // folder. The folder itself is not inside. Used so that a file name read
  // from a document cannot steer a write elsewhere.
  static bool IsInside(const CString& path);
};
