/*
 * Maps system error numbers to the framework's causes and turns both into text. GetErrorMessage
 * gives the cause's general text, the quoted file name and the system's message. GetReason prefers
 * words chosen by the system error, then words chosen by the cause, then the general text.
 * ThrowOsError joins the mapping and the throw for callers that only have errno.
 */
#include "CFileException.h"

#include <cerrno>
#include <cstring>
#include <iterator>

CFileException::CFileException(int cause, long osError, const CString& fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

namespace {
// The general text of a cause.
const char* CauseText(int cause) {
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
                                       "not a regular file (a pipe, device or socket)",
                                       "file too large"};
  return cause >= 0 && cause < static_cast<int>(std::size(kTexts)) ? kTexts[cause] : "unknown error";
}
}  // namespace

CString CFileException::GetErrorMessage() const {
  CString text("File error: ");
  text += CauseText(m_cause);
  if (!m_strFileName.IsEmpty()) text.AppendFormat(": \"%s\"", m_strFileName.GetString());
  // Only positive system errors are described; -1 marks an error with no system number, as Open
  // uses for a file that is not regular.
  if (m_lOsError > 0) text.AppendFormat(" (%s)", std::strerror(static_cast<int>(m_lOsError)));
  return text;
}

CString CFileException::GetReason() const {
  // The system's error says more than the cause it maps to.
  switch (m_lOsError) {
    case EISDIR:
      return "it is a folder, not a file";
    case ELOOP:
      return "it is a symbolic link that leads round in a loop, to no file";
    case ENOTDIR:
      return "a part of its path is not a folder";
    case ENAMETOOLONG:
      return "its name is too long";
    case EACCES:
    case EPERM:
      return "you do not have permission to use it";
    case EROFS:
      return "it is on a read-only file system";
    case EDQUOT:
      return "the disk quota is used up";
    case EIO:
      return "the disk could not be read or written (input/output error)";
    default:
      break;
  }
  // These words serve causes that come without a telling system error, such as notRegularFile,
  // which Open sets with -1.
  switch (m_cause) {
    case notRegularFile:
      return "it is not a regular file (a pipe, device or socket)";
    case fileNotFound:
      return "it does not exist";
    case endOfFile:
      return "it ends unexpectedly";
    case diskFull:
      return "the disk is full";
    case fileTooLarge:
      return "it would grow past the largest file size allowed here (the file-size limit)";
    default:
      break;
  }
  // No words of our own: the general text and the system's.
  CString text(CauseText(m_cause));
  if (m_lOsError > 0) text.AppendFormat(" (%s)", std::strerror(static_cast<int>(m_lOsError)));
  return text;
}

int CFileException::OsErrorToException(long osError) {
  // Several errors collapse into one cause, so m_lOsError keeps the number for GetReason. Any
  // number not listed becomes genericException.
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
      // ENOSPC and EDQUOT share diskFull, but GetReason still tells a used-up quota apart by its
      // number.
      return diskFull;
    case EFBIG:
      return fileTooLarge;
    default:
      return genericException;
  }
}

// Always throws, and callers rely on that: CFile::Read and Write call it without returning
// afterwards.
void CFileException::ThrowOsError(long osError, const CString& fileName) {
  throw CFileException(OsErrorToException(osError), osError, fileName);
}
