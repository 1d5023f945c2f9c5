/*
 * Builds the two texts of an archive error. GetReason gives words meant to follow a file name: the
 * detail given to the constructor first, then wording for cut-short or damaged data, then the
 * cause's general text. GetErrorMessage puts "Archive error: " before the detail or general text
 * and adds the quoted file name when there is one.
 */
#include "CArchiveException.h"

#include <iterator>

CArchiveException::CArchiveException(int cause, const CString& fileName)
    : m_cause(cause), m_strFileName(fileName) {}

CArchiveException::CArchiveException(int cause, const CString& fileName, const CString& detail)
    : m_cause(cause), m_strFileName(fileName), m_strDetail(detail) {}

namespace {
// The general text of a cause.
const char* CauseText(int cause) {
  // In the order of the causes.
  static const char* const kTexts[] = {"no error",
                                       "unknown error",
                                       "tried to write into an archive opened for loading",
                                       "unexpected end of file",
                                       "tried to read from an archive opened for storing",
                                       "invalid file format",
                                       "unexpected object type",
                                       "unsupported file version"};
  // A cause outside the table, such as a negative one or one past badSchema, reads as "unknown
  // error" rather than indexing past the table.
  return cause >= 0 && cause < static_cast<int>(std::size(kTexts)) ? kTexts[cause] : "unknown error";
}
}  // namespace

CString CArchiveException::GetReason() const {
  if (!m_strDetail.IsEmpty()) return m_strDetail;
  switch (m_cause) {
    case endOfFile:
      return "it ends before its data does (it is damaged or cut short)";
    case badIndex:
    case badClass:
      return "its data is damaged";
    default:
      return CauseText(m_cause);
  }
}

CString CArchiveException::GetErrorMessage() const {
  CString text("Archive error: ");
  text += m_strDetail.IsEmpty() ? CString(CauseText(m_cause)) : m_strDetail;
  if (!m_strFileName.IsEmpty()) text.AppendFormat(" (\"%s\")", m_strFileName.GetString());
  return text;
}
