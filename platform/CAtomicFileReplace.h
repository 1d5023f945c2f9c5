#pragma once
// Replaces a file all at once: the new content goes into a temporary file in
// the target's folder, which takes the target's place only once it is whole
// and on disk. Until Commit succeeds the target stays as it was; a
// replacement that is not committed removes its temporary file.

#include <string>

#include "CFile.h"
#include "CString.h"

class CAtomicFileReplace {
 public:
  // Makes and opens the temporary file beside the target. A target that is a
  // symbolic link replaces the file it names, as opening it would write
  // there. Throws CFileException when the file cannot be made.
  explicit CAtomicFileReplace(const CString& path);
  // Without a successful Commit: closes and removes the temporary file.
  ~CAtomicFileReplace();
  CAtomicFileReplace(const CAtomicFileReplace&) = delete;
  CAtomicFileReplace& operator=(const CAtomicFileReplace&) = delete;

  // The temporary file, open for writing.
  CFile& GetFile() { return m_file; }
  // Closes the temporary file, gives it the target's mode (a new target the
  // mode the umask leaves), makes it durable and renames it over the target,
  // then makes the folder's entry durable where the system lets it. Throws
  // CFileException, with the path as given, when a step fails; the target is
  // then untouched.
  void Commit();

 private:
  CString m_path;        // as given, for the errors
  std::string m_target;  // the file replaced, links resolved
  std::string m_folder;
  std::string m_temporary;
  CFile m_file;
  bool m_committed = false;
};
