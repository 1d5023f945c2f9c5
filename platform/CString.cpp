/*
 * Implements CString on one std::string member, so length, embedded NUL bytes and storage follow
 * std::string. A null const char* argument reads as the empty string through OrEmpty, except where
 * a method's own check throws or returns first. Indexed access throws CInvalidArgException outside
 * the string, while the substring, insert and delete methods clamp their arguments. Formatting
 * measures the output under a CCLocaleScope, formats into a separate buffer and then appends, and
 * Format is built on the append path by swapping the old text out first. Case mapping and
 * whitespace tests use the ASCII-only helpers below.
 */
#include "CString.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "CCLocaleScope.h"
#include "CInvalidArgException.h"

namespace {

// The test does not depend on the locale, and no byte outside these six counts as space, including
// bytes of 0x80 and above.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Only A to Z change. Bytes of 0x80 and above, which hold accented letters in Windows-1252, pass
// through unchanged.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// std::string::compare may return any magnitude; this folds the result to -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

// Callers pass hi as GetLength() - first only after first is clamped, so lo <= hi holds.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

const char* OrEmpty(const char* s) { return s ? s : ""; }

}  // namespace

CString::CString(const char* text) : m_str(OrEmpty(text)) {}

CString::CString(const char* text, int length) {
  // A null text with length 0 is accepted and gives the empty string.
  if (length < 0 || (text == nullptr && length > 0)) throw CInvalidArgException();
  if (length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(const std::string& text) : m_str(text) {}

CString::CString(std::string&& text) : m_str(std::move(text)) {}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_str.assign(static_cast<size_t>(repeat), ch);
}

char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) throw CInvalidArgException();
  return m_str[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) throw CInvalidArgException();
  m_str[static_cast<size_t>(index)] = ch;
}

void CString::Format(const char* format, ...) {
  va_list args;
  // Each va_start needs a matching va_end, so it runs on the throwing path before the rethrow as
  // well.
  va_start(args, format);
  try {
    FormatV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  try {
    AppendFormatV(format, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  if (format == nullptr) throw CInvalidArgException();
  std::string old;
  // The old text is swapped out so that the append starts from empty. The catch swaps it back, so
  // a failed Format leaves the string as it was.
  old.swap(m_str);
  try {
    AppendFormatV(format, args);
  } catch (...) {
    m_str.swap(old);
    throw;
  }
}

void CString::AppendFormatV(const char* format, va_list args) {
  if (format == nullptr) throw CInvalidArgException();
  CCLocaleScope cLocale;
  va_list measure;
  // A va_list can be walked only once, so the measuring pass uses a copy. For "%d" with 42, needed
  // is 2, the buffer gets 3 bytes for the terminator, and it is then cut back to 2.
  va_copy(measure, args);
  const int needed = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (needed < 0) throw CInvalidArgException();
  // Formatted apart first: an argument may point into this very string,
  // which growing it in place would move.
  std::string formatted(static_cast<size_t>(needed) + 1, '\0');
  std::vsnprintf(&formatted[0], formatted.size(), format, args);
  formatted.resize(static_cast<size_t>(needed));
  m_str += formatted;
}

int CString::Compare(const char* other) const {
  // std::char_traits<char> compares as unsigned char, as strcmp does.
  return Sign(m_str.compare(OrEmpty(other)));
}

int CString::CompareNoCase(const char* other) const {
  // The other text stops at its first NUL, while m_str may hold NULs. When one side is a prefix of
  // the other, the shorter one sorts first, so "ab" against "ABC" gives -1.
  const std::string b(OrEmpty(other));
  const size_t n = std::min(m_str.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto la = static_cast<unsigned char>(AsciiLower(m_str[i]));
    const auto lb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (la != lb) return la < lb ? -1 : 1;
  }
  return m_str.size() == b.size() ? 0 : (m_str.size() < b.size() ? -1 : 1);
}

CString& CString::operator+=(const CString& other) {
  m_str += other.m_str;
  return *this;
}

CString& CString::operator+=(const char* other) {
  m_str += OrEmpty(other);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str += ch;
  return *this;
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// "hello".Mid(3, 10) gives "lo", and Mid(-2, 3) gives "hel".
CString CString::Mid(int first, int count) const {
  first = Clamp(first, 0, GetLength());
  count = Clamp(count, 0, GetLength() - first);
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  // "abc".Right(10) clamps count to 3 and returns the whole string.
  count = Clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

int CString::Find(char ch, int start) const {
  // A start equal to the length finds nothing here. The substring form below accepts it, so
  // "abc".Find("", 3) returns 3.
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = m_str.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  if (sub == nullptr || start < 0 || start > GetLength()) return -1;
  const size_t at = m_str.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const size_t at = m_str.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* chars) const {
  const size_t at = m_str.find_first_of(OrEmpty(chars));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }

CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft() {
  m_str.erase(m_str.begin(), std::find_if_not(m_str.begin(), m_str.end(), IsSpace));
  return *this;
}

CString& CString::TrimLeft(char ch) {
  // find_first_not_of gives npos when every byte is ch; min turns that into erasing the whole
  // string.
  m_str.erase(0, std::min(m_str.find_first_not_of(ch), m_str.size()));
  return *this;
}

CString& CString::TrimLeft(const char* chars) {
  // A null or empty set makes find_first_not_of return 0, so nothing is removed.
  m_str.erase(0, std::min(m_str.find_first_not_of(OrEmpty(chars)), m_str.size()));
  return *this;
}

CString& CString::TrimRight() {
  // base() of the reverse iterator points just past the last non-space byte. For "ab  " it is
  // index 2, and the erase removes the two spaces.
  m_str.erase(std::find_if_not(m_str.rbegin(), m_str.rend(), IsSpace).base(), m_str.end());
  return *this;
}

CString& CString::TrimRight(char ch) {
  const size_t keep = m_str.find_last_not_of(ch);
  // npos means every byte is ch, or the string is empty, so erase(0) clears it.
  m_str.erase(keep == std::string::npos ? 0 : keep + 1);
  return *this;
}

CString& CString::TrimRight(const char* chars) {
  const size_t keep = m_str.find_last_not_of(OrEmpty(chars));
  m_str.erase(keep == std::string::npos ? 0 : keep + 1);
  return *this;
}

CString& CString::MakeLower() {
  std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiLower);
  return *this;
}

CString& CString::MakeUpper() {
  std::transform(m_str.begin(), m_str.end(), m_str.begin(), AsciiUpper);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

int CString::Replace(const char* oldText, const char* newText) {
  if (oldText == nullptr || *oldText == '\0') return 0;
  const std::string from(oldText);
  const std::string to(OrEmpty(newText));
  std::string result;
  int count = 0;
  size_t pos = 0;
  // The search continues after each match and the output is built apart, so replacement text is
  // never searched again. Overlaps are skipped: "aaa" with "aa" to "X" gives "Xa" and a count of
  // 1.
  for (size_t at; (at = m_str.find(from, pos)) != std::string::npos; pos = at + from.size()) {
    result.append(m_str, pos, at - pos);
    result += to;
    ++count;
  }
  // A string with no match is left untouched.
  if (count > 0) {
    result.append(m_str, pos, std::string::npos);
    m_str.swap(result);
  }
  return count;
}

int CString::Replace(char oldCh, char newCh) {
  int count = 0;
  for (char& c : m_str) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Insert(int index, char ch) {
  // An index past the end appends, and a negative one prepends.
  m_str.insert(static_cast<size_t>(Clamp(index, 0, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  m_str.insert(static_cast<size_t>(Clamp(index, 0, GetLength())), OrEmpty(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = Clamp(index, 0, GetLength());
  // "hello".Delete(3, 5) trims count to 2, leaves "hel" and returns 3.
  count = Clamp(count, 0, GetLength() - index);
  m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

int CString::Remove(char ch) {
  const size_t before = m_str.size();
  // std::remove packs the kept bytes at the front; the erase cuts off the rest, and the size
  // difference is the number removed.
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return static_cast<int>(before - m_str.size());
}

CString CString::SpanIncluding(const char* chars) const {
  // When every byte is in chars, npos is clamped to the size and the whole string is returned. A
  // null set gives the empty string here and the whole string from SpanExcluding.
  return Left(static_cast<int>(std::min(m_str.find_first_not_of(OrEmpty(chars)), m_str.size())));
}

CString CString::SpanExcluding(const char* chars) const {
  return Left(static_cast<int>(std::min(m_str.find_first_of(OrEmpty(chars)), m_str.size())));
}

// The CString pair compares every byte, embedded NULs included. The const char* forms go through
// Compare, where a null pointer equals the empty string.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
// std::string ordering uses the same unsigned-byte rule as Compare, so the two kinds of overload
// agree.
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// The operands are swapped, so the sign test flips: a < b exactly when b compares above a.
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return b < a; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return !(b < a); }
bool operator>=(const CString& a, const CString& b) { return !(a < b); }

CString operator+(const CString& a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, const char* b) { return CString(a) += b; }
CString operator+(const char* a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, char b) { return CString(a) += b; }
// The repeat constructor with a count of 1 makes the one-byte string.
CString operator+(char a, const CString& b) { return CString(a, 1) += b; }

std::ostream& operator<<(std::ostream& out, const CString& s) {
  // Writing by length keeps embedded NULs, which writing through the const char* conversion would
  // stop at.
  return out.write(s.GetString(), static_cast<std::streamsize>(s.GetLength()));
}
