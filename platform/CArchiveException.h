#pragma once
// Thrown by CArchive when a record cannot be read or written.

#include "CException.h"

class CArchiveException : public CException {
 public:
  enum {
    none,
    genericException,
    readOnly,   // a write into an archive opened for loading
    endOfFile,  // a read past the data
    writeOnly,  // a read from an archive opened for storing
    badIndex,
    badClass,
    badSchema
  };

  explicit CArchiveException(int cause = none, const CString& fileName = "");
  // With words that say what in the data was wrong ("the document holds
  // ..."), shown in place of the cause's general text.
  CArchiveException(int cause, const CString& fileName, const CString& detail);

  CString GetErrorMessage() const override;
  // The words, else the cause's general text.
  CString GetReason() const override;
  CString GetFileName() const override { return m_strFileName; }

  int m_cause;
  CString m_strFileName;
  CString m_strDetail;
};
