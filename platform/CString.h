#pragma once
// Narrow text as the documents store it: Windows-1252 bytes, held byte for
// byte. Nothing in here converts between encodings; the user interface does
// that at its edge. Case operations touch the ASCII letters only, and all
// number formatting uses the C locale whatever the process locale is.

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <type_traits>

class CString {
 public:
  CString() = default;
  CString(const char* text);              // null gives the empty string
  CString(const char* text, int length);  // the first length bytes, NULs included
  CString(const std::string& text);
  CString(std::string&& text);
  CString(char ch, int repeat);  // repeat <= 0 gives the empty string
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  const char* GetString() const { return m_str.c_str(); }
  operator const char*() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  // Index outside [0, GetLength()) throws CInvalidArgException.
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  // A template so that any integer index picks this over the built-in
  // subscript of the const char* conversion.
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
  char operator[](I index) const {
    return GetAt(CheckedIndex(index));
  }

  // printf rules in the C locale. A null format throws CInvalidArgException.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  void AppendFormatV(const char* format, va_list args);

  // Byte-wise comparison as unsigned bytes: negative, 0 or positive.
  int Compare(const char* other) const;
  // The same with ASCII letters folded to lower case.
  int CompareNoCase(const char* other) const;

  CString& operator+=(const CString& other);
  CString& operator+=(const char* other);
  CString& operator+=(char ch);

  // Out-of-range arguments are clamped to the string, never an error.
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;

  // Index of the first match at or after start, or -1. A start outside the
  // string finds nothing.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;

  // Whitespace is the C locale's: space, \t, \n, \v, \f, \r.
  CString& Trim();
  CString& Trim(char ch);
  CString& Trim(const char* chars);
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* chars);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* chars);

  CString& MakeLower();
  CString& MakeUpper();
  CString& MakeReverse();

  // Replaces every non-overlapping occurrence, left to right; returns how
  // many. An empty or null old text replaces nothing.
  int Replace(const char* oldText, const char* newText);
  int Replace(char oldCh, char newCh);
  // Insert and Delete clamp the index to the string; both return the new length.
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);
  // Removes every ch; returns how many.
  int Remove(char ch);

  // The leading run of bytes that are (are not) in chars.
  CString SpanIncluding(const char* chars) const;
  CString SpanExcluding(const char* chars) const;

 private:
  template <typename I>
  static int CheckedIndex(I index) {
    if constexpr (std::is_signed_v<I>) {
      if (index < 0 || static_cast<long long>(index) > 0x7fffffffLL) return -1;
    } else {
      if (static_cast<unsigned long long>(index) > 0x7fffffffULL) return -1;
    }
    return static_cast<int>(index);
  }

  std::string m_str;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

std::ostream& operator<<(std::ostream& out, const CString& s);

namespace std {
template <>
struct hash<CString> {
  size_t operator()(const CString& s) const noexcept { return hash<string>()(s.str()); }
};
}  // namespace std
