/*
 * Wraps a POSIX descriptor. Open turns the framework's flags into open() flags, refuses anything
 * but a regular file, then clears non-blocking mode. Read, Write, Seek and the queries first check
 * that the file is open, and report system errors as CFileException naming m_path. Close reports a
 * failed close, while Abort and the destructor do not.
 */
#include "CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "CFileException.h"
#include "CInvalidArgException.h"

CFile::CFile() = default;

CFile::CFile(const char* path, UINT flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const char* path, UINT flags, CFileException* error) {
  const CString name(path);
  auto fail = [&](int cause, long osError) {
    if (error) *error = CFileException(cause, osError, name);
    return FALSE;
  };
  // Opening over an open file fails without touching it, so the current descriptor stays valid.
  if (IsOpen()) return fail(CFileException::genericException, -1);
  if (name.IsEmpty()) return fail(CFileException::badPath, -1);

  int oflags = O_CLOEXEC;
  // The low two bits choose the access mode; 0x3, with both the modeWrite and modeReadWrite bits
  // set, is rejected with EINVAL.
  switch (flags & 0x3) {
    case modeRead:
      oflags |= O_RDONLY;
      break;
    case modeWrite:
      oflags |= O_WRONLY;
      break;
    case modeReadWrite:
      oflags |= O_RDWR;
      break;
    default:
      return fail(CFileException::genericException, EINVAL);
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    // Without modeCreate an existing file is never truncated; with it, modeNoTruncate keeps the
    // existing content.
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }

  // Opened without blocking: a FIFO named like a document or a model would
  // otherwise hold the program in open() until a writer came. Only regular
  // files are read or written; a pipe or a device never ends.
  int fd;
  do {
    fd = ::open(name.GetString(), oflags | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int err = errno;
    // A FIFO opened for writing without a reader.
    if (err == ENXIO) return fail(CFileException::notRegularFile, -1);
    return fail(CFileException::OsErrorToException(err), err);
  }
  struct stat st;
  const int statError = ::fstat(fd, &st) != 0 ? errno : 0;
  // Anything but a regular file is closed again; a folder reports EISDIR so that GetReason can say
  // it is a folder.
  if (statError != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (statError != 0) return fail(CFileException::OsErrorToException(statError), statError);
    if (S_ISDIR(st.st_mode)) return fail(CFileException::OsErrorToException(EISDIR), EISDIR);
    return fail(CFileException::notRegularFile, -1);
  }
  const int statusFlags = ::fcntl(fd, F_GETFL);
  // Non-blocking mode is cleared once the file is known to be regular, so later reads and writes
  // are ordinary blocking calls.
  if (statusFlags < 0 || ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(CFileException::OsErrorToException(err), err);
  }
  m_fd = fd;
  m_path = name;
  return TRUE;
}

void CFile::CheckOpen() const {
  if (!IsOpen()) throw CFileException(CFileException::invalidFile, -1, m_path);
}

UINT CFile::Read(void* buffer, UINT count) {
  CheckOpen();
  if (count == 0) return 0;
  if (buffer == nullptr) throw CInvalidArgException();
  char* p = static_cast<char*>(buffer);
  UINT done = 0;
  // Loops because read may return fewer bytes than asked. A zero read means the end, so the count
  // returned falls short only at the end of the file.
  while (done < count) {
    const ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(errno, m_path);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  CheckOpen();
  if (count == 0) return;
  if (buffer == nullptr) throw CInvalidArgException();
  const char* p = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::write(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(errno, m_path);
    }
    // A write that makes no progress is reported as a full disk, so the loop cannot spin forever.
    if (n == 0) CFileException::ThrowOsError(ENOSPC, m_path);
    done += static_cast<UINT>(n);
  }
}

uint64_t CFile::Seek(int64_t offset, UINT from) {
  CheckOpen();
  int whence;
  switch (from) {
    case begin:
      whence = SEEK_SET;
      break;
    case current:
      whence = SEEK_CUR;
      break;
    case end:
      whence = SEEK_END;
      break;
    default:
      throw CInvalidArgException();
  }
  const off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  // A position before the start, such as Seek(-1, begin), fails in lseek and becomes badSeek
  // carrying the system's errno.
  if (at < 0) throw CFileException(CFileException::badSeek, errno, m_path);
  return static_cast<uint64_t>(at);
}

uint64_t CFile::GetLength() const {
  CheckOpen();
  struct stat st;
  if (::fstat(m_fd, &st) != 0) CFileException::ThrowOsError(errno, m_path);
  return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::GetPosition() const {
  CheckOpen();
  const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
  if (at < 0) throw CFileException(CFileException::badSeek, errno, m_path);
  return static_cast<uint64_t>(at);
}

void CFile::Flush() {
  // Writes go straight to the system; there is nothing held back to hand over.
  CheckOpen();
}

void CFile::Close() {
  if (!IsOpen()) return;
  const int fd = m_fd;
  // m_fd is cleared before close, so even a throw leaves the object closed, and the destructor
  // cannot close the descriptor a second time.
  m_fd = -1;
  // The descriptor is released even when close reports an error, so no retry.
  if (::close(fd) != 0 && errno != EINTR) CFileException::ThrowOsError(errno, m_path);
}

void CFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

// Takes what follows the last '/': "/a/b.doc" gives "b.doc".
CString CFile::GetFileName() const { return m_path.Mid(m_path.ReverseFind('/') + 1); }
