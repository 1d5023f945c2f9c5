#pragma once
// The user's data folder: "$XDG_DATA_HOME/dromlet/", or
// "~/.local/share/dromlet/" when XDG_DATA_HOME is unset, empty or not an
// absolute path. Fixed file names of the program (its own side files, not
// documents) live under it.

#include "CString.h"

class CDataFolder {
 public:
  // The folder, with a trailing '/'. Nothing is created.
  static CString Path();
  // Path() + relativeFile, after creating the folders above that file (mode
  // 0700) when they are missing. False, with the reason in *error, when a
  // folder cannot be made.
  static bool PrepareFile(const CString& relativeFile, CString* path, CString* error);
};
