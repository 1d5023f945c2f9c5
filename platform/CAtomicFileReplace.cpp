#include "CAtomicFileReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "CFileException.h"

namespace {

// Makes the file durable: its data, then (after a rename) the folder entry.
void SyncPath(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  // The folder's entry is made durable where the system lets us; the file
  // is saved either way.
  if (fd < 0 && folder) return;
  if (fd < 0) CFileException::ThrowOsError(errno, path.c_str());
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced && !folder) CFileException::ThrowOsError(error, path.c_str());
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
    throw error;
  }
}

CAtomicFileReplace::~CAtomicFileReplace() {
  if (m_committed) return;
  m_file.Abort();
  ::unlink(m_temporary.c_str());
}

void CAtomicFileReplace::Commit() {
  m_file.Close();
  if (::chmod(m_temporary.c_str(), ModeFor(m_target)) != 0) CFileException::ThrowOsError(errno, m_path);
  SyncPath(m_temporary, false);
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) CFileException::ThrowOsError(errno, m_path);
  m_committed = true;
  SyncPath(m_folder, true);
}
