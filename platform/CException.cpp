/*
 * Supplies the base texts: the stored message or a stock one, the file-named sentence of
 * DescribeFor, and a what() text that is built once.
 */
#include "CException.h"

CException::CException(const CString& message) : m_message(message) {}

CString CException::GetErrorMessage() const {
  return m_message.IsEmpty() ? CString("An unknown error occurred.") : m_message;
}

CString CException::GetReason() const { return GetErrorMessage(); }

CString CException::DescribeFor(const char* lead, const CString& path) const {
  CString text;
  text.Format("%s \"%s\": ", lead, path.GetString());
  const CString other = GetFileName();
  // Names a second file only when it differs from the chosen path.
  if (!other.IsEmpty() && other != path) text.AppendFormat("\"%s\": ", other.GetString());
  CString reason = GetReason();
  text += reason;
  if (!reason.IsEmpty() && reason[reason.GetLength() - 1] != '.') text += ".";
  return text;
}

const char* CException::what() const noexcept {
  // If building the text throws, a fixed text is returned and the cache stays empty, so the next
  // call tries again.
  if (m_what.empty()) {
    try {
      m_what = GetErrorMessage().str();
    } catch (...) {
      return "exception";
    }
  }
  return m_what.c_str();
}
