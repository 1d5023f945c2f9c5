#pragma once
// Thrown by CFile when a file cannot be opened, read, written or closed.

#include "CException.h"

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
    // Not ours in the framework: a pipe, device or socket where a file was
    // expected.
    notRegularFile,
    // Not ours either: the file would grow past the largest size the system
    // lets it have (the user's file-size limit).
    fileTooLarge
  };

  explicit CFileException(int cause = none, long osError = -1, const CString& fileName = "");

  CString GetErrorMessage() const override;
  // What is wrong with the file, from the system's error where there is one:
  // "it is a folder, not a file", "the disk is full".
  CString GetReason() const override;
  CString GetFileName() const override { return m_strFileName; }

  // The cause that matches an errno value.
  static int OsErrorToException(long osError);
  // Throws the exception for an errno value.
  [[noreturn]] static void ThrowOsError(long osError, const CString& fileName = "");

  int m_cause;
  long m_lOsError;  // errno, or -1 when there is none
  CString m_strFileName;
};
