#pragma once
// The program's temporary folder: one private folder per process, made on
// first use (mode 0700) in the system temporary folder (TMPDIR, else /tmp;
// /tmp also when TMPDIR names no usable folder) and named "dromlet-XXXXXX".
// Each scene keeps its texture copies and the files it extracts from
// documents in a folder of its own inside it, removed when the scene ends;
// the private folder itself is removed when the process exits normally.
//
// Each private folder is locked (flock) for as long as the process that made
// it lives: the system drops the lock when the process ends, however it
// ends, so a folder whose lock can be taken belongs to a run that has ended
// (a process id could be reused; a lock cannot outlive its holder). The
// folder gets its name only once locked, so that no one sees it unlocked.

#include "CString.h"

class CTempFolder {
 public:
  // The folder, with a trailing '/'. Throws CFileException when it cannot
  // be made.
  static CString Path();
  // The folder, or the empty string when it cannot be made.
  static CString TryPath();
  // Makes a new private folder "dromlet-XXXXXX" (mode 0700) in base, else in
  // /tmp when base is empty or no folder can be made there, locked for the
  // life of the process, and returns it with a trailing '/'. Throws
  // CFileException when neither works.
  static CString MakePrivateFolder(const CString& base);
  // Removes from base the private folders of runs that have ended: folders
  // named "dromlet-XXXXXX", of this user, whose lock is free. A live run's
  // folder, anything that is not a folder (a link is never followed) and
  // everything else in base are left alone. The number removed.
  static int RemoveEndedFolders(const CString& base);
  // Removes the private folder now, for a process about to end without
  // running its exit handlers.
  static void RemoveNow();
  // Makes a new folder "<prefix>XXXXXX" (mode 0700) inside the private
  // folder and returns it with a trailing '/'; empty when it cannot be made.
  static CString MakeSubfolder(const char* prefix);
  // Removes a folder made by MakeSubfolder with everything in it; a path
  // outside the private folder is left alone.
  static void RemoveSubfolder(const CString& folder);
  // Copies a file; with failIfExists an existing target is kept and the
  // result is false. False on any error.
  static bool CopyFile(const CString& from, const CString& to, bool failIfExists);
  // Whether the path, made absolute and normalised lexically (so "a/../b"
  // counts as "b"; links are not followed), names something inside the
  // folder. The folder itself is not inside. Used so that a file name read
  // from a document cannot steer a write elsewhere.
  static bool IsInside(const CString& path);
};
