#include "CException.h"

CException::CException(const CString& message) : m_message(message) {}

CString CException::GetErrorMessage() const {
  return m_message.IsEmpty() ? CString("An unknown error occurred.") : m_message;
}

const char* CException::what() const noexcept {
  if (m_what.empty()) {
    try {
      m_what = GetErrorMessage().str();
    } catch (...) {
      return "exception";
    }
  }
  return m_what.c_str();
}
