#include "CFileException.h"

#include <cerrno>
#include <cstring>
#include <iterator>

CFileException::CFileException(int cause, long osError, const CString& fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

CString CFileException::GetErrorMessage() const {
  // In the order of the causes.
  static const char* const kTexts[] = {"no error",
                                       "unknown error",
                                       "file not found",
                                       "invalid path",
                                       "too many open files",
                                       "access denied",
                                       "invalid file handle",
                                       "cannot remove the current folder",
                                       "folder full",
                                       "cannot set the file position",
                                       "hardware input/output error",
                                       "sharing violation",
                                       "lock violation",
                                       "disk full",
                                       "unexpected end of file",
                                       "not a regular file (a pipe, device or socket)"};
  const char* what =
      m_cause >= 0 && m_cause < static_cast<int>(std::size(kTexts)) ? kTexts[m_cause] : "unknown error";
  CString text("File error: ");
  text += what;
  if (!m_strFileName.IsEmpty()) text.AppendFormat(": \"%s\"", m_strFileName.GetString());
  if (m_lOsError > 0) text.AppendFormat(" (%s)", std::strerror(static_cast<int>(m_lOsError)));
  return text;
}

int CFileException::OsErrorToException(long osError) {
  switch (osError) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    case ENOLCK:
      return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    default:
      return genericException;
  }
}

void CFileException::ThrowOsError(long osError, const CString& fileName) {
  throw CFileException(OsErrorToException(osError), osError, fileName);
}
