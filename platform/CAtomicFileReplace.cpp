#include "CAtomicFileReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "CFileException.h"

namespace {

// Makes the file durable: its data, then (after a rename) the folder entry.
// Errors name the file the person chose.
void SyncPath(const std::string& path, bool folder, const CString& chosen) {
  const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  // The folder's entry is made durable where the system lets us; the file
  // is saved either way.
  if (fd < 0 && folder) return;
  if (fd < 0) CFileException::ThrowOsError(errno, chosen);
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced && !folder) CFileException::ThrowOsError(error, chosen);
}

// The mode a new file gets from the umask, or the mode of the file it
// replaces.
mode_t ModeFor(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

CAtomicFileReplace::CAtomicFileReplace(const CString& path) : m_path(path) {
  namespace fs = std::filesystem;
  fs::path target(path.str());
  std::error_code ignored;
  if (fs::is_symlink(fs::symlink_status(target, ignored))) {
    const fs::path resolved = fs::canonical(target, ignored);
    if (!ignored) target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  m_target = target.string();
  m_folder = folder.string();
  m_temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(m_temporary.data());
  if (fd < 0) CFileException::ThrowOsError(errno, path);
  ::close(fd);

  CFileException error;
  if (!m_file.Open(m_temporary.c_str(), CFile::modeWrite | CFile::typeBinary, &error)) {
    ::unlink(m_temporary.c_str());
    throw CFileException(error.m_cause, error.m_lOsError, path);
  }
  // The temporary file is ours, not the person's: a write that fails says
  // which of their files could not be saved.
  m_file.SetFilePath(path);
}

CAtomicFileReplace::~CAtomicFileReplace() {
  if (m_committed) return;
  m_file.Abort();
  ::unlink(m_temporary.c_str());
}

void CAtomicFileReplace::Commit() {
  m_file.Close();
  if (::chmod(m_temporary.c_str(), ModeFor(m_target)) != 0) CFileException::ThrowOsError(errno, m_path);
  SyncPath(m_temporary, false, m_path);
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) CFileException::ThrowOsError(errno, m_path);
  m_committed = true;
  SyncPath(m_folder, true, m_path);
}
