#pragma once
// Text that is nearly always empty, held in one pointer: a record kept by
// the million (a step per object per sequence) pays for a string only where
// it holds one. It is read and written as a CString.

#include <memory>
#include <string>

#include "CString.h"

class CCompactString {
 public:
  CCompactString() = default;
  CCompactString(const CCompactString& other) : m_text(Copy(other.m_text)) {}
  CCompactString(CCompactString&&) noexcept = default;
  CCompactString& operator=(const CCompactString& other) {
    if (this != &other) m_text = Copy(other.m_text);
    return *this;
  }
  CCompactString& operator=(CCompactString&&) noexcept = default;
  CCompactString& operator=(const CString& text) {
    if (text.IsEmpty())
      m_text.reset();
    else if (m_text)
      *m_text = text;
    else
      m_text = std::make_unique<CString>(text);
    return *this;
  }

  // NOLINTNEXTLINE(google-explicit-constructor): stands where a CString did
  operator CString() const { return m_text ? *m_text : CString(); }
  bool IsEmpty() const { return !m_text; }
  const std::string& str() const {
    static const std::string empty;
    return m_text ? m_text->str() : empty;
  }

  friend bool operator==(const CCompactString& a, const CString& b) { return a.str() == b.str(); }

 private:
  static std::unique_ptr<CString> Copy(const std::unique_ptr<CString>& text) {
    return text ? std::make_unique<CString>(*text) : nullptr;
  }

  std::unique_ptr<CString> m_text;  // null while empty
};
