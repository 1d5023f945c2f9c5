#include "CArchiveException.h"

#include <iterator>

CArchiveException::CArchiveException(int cause, const CString& fileName)
    : m_cause(cause), m_strFileName(fileName) {}

CArchiveException::CArchiveException(int cause, const CString& fileName, const CString& detail)
    : m_cause(cause), m_strFileName(fileName), m_strDetail(detail) {}

CString CArchiveException::GetErrorMessage() const {
  // In the order of the causes.
  static const char* const kTexts[] = {"no error",
                                       "unknown error",
                                       "tried to write into an archive opened for loading",
                                       "unexpected end of file",
                                       "tried to read from an archive opened for storing",
                                       "invalid file format",
                                       "unexpected object type",
                                       "unsupported file version"};
  const char* what =
      m_cause >= 0 && m_cause < static_cast<int>(std::size(kTexts)) ? kTexts[m_cause] : "unknown error";
  CString text("Archive error: ");
  text += m_strDetail.IsEmpty() ? CString(what) : m_strDetail;
  if (!m_strFileName.IsEmpty()) text.AppendFormat(" (\"%s\")", m_strFileName.GetString());
  return text;
}
