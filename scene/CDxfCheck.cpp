/*
 * Validates the structure of a text DXF in one forward pass, pairing each group-code line with the
 * value line after it. Lines reads the buffer as views without copying and counts lines for the
 * messages. IsGroupCode and Trimmed judge each code line. Check tracks only whether a section is
 * open and whether any has been seen. The first fault found is returned as a message, and an empty
 * string means the drawing may be handed on.
 */
#include "CDxfCheck.h"

#include <cstring>
#include <string_view>

namespace {

// Newline is not among the blanks because Lines has already cut at it; a carriage return left by
// CRLF breaks is trimmed here.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// A group code: a whole number, with a minus sign for the few codes below 0.
bool IsGroupCode(std::string_view text, int* code) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Codes run to four digits; a longer number is no code.
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Any character other than a digit fails the line: "1.5" stops at the dot.
    value = value * 10 + (c - '0');
  }
  *code = negative ? -value : value;
  return true;
}

class Lines {
 public:
  explicit Lines(const std::vector<BYTE>& bytes)
      : m_text(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {
    // A byte-order mark before the first line is no part of it.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_text.remove_prefix(3);
  }
  // The next line without its line break; false at the end of the text.
  bool Next(std::string_view* line) {
    if (m_at >= m_text.size()) return false;
    const size_t end = m_text.find('\n', m_at);
    const size_t stop = end == std::string_view::npos ? m_text.size() : end;
    *line = m_text.substr(m_at, stop - m_at);
    // A last line without a break ends at the end of the text; a text ending in a break yields no
    // empty last line, since m_at then equals the size.
    m_at = end == std::string_view::npos ? m_text.size() : end + 1;
    // The first line returned is number 1, so Number names the line just read.
    ++m_number;
    return true;
  }
  unsigned long long Number() const { return m_number; }

 private:
  std::string_view m_text;
  size_t m_at = 0;
  unsigned long long m_number = 0;
};

CString AtLine(const char* what, unsigned long long line) {
  CString text;
  text.Format("%s (line %llu)", what, line);
  return text;
}

}  // namespace

CString CDxfCheck::Check(const std::vector<BYTE>& bytes) {
  if (bytes.empty()) return "the file is empty";
  static const char kBinary[] = "AutoCAD Binary DXF";
  // Only a leading signature is tested, and only when the file holds at least its length in bytes,
  // without the terminating zero.
  if (bytes.size() >= sizeof kBinary - 1 && std::memcmp(bytes.data(), kBinary, sizeof kBinary - 1) == 0)
    return "it is a binary DXF drawing, which this program does not read";
  Lines lines(bytes);
  std::string_view line;
  bool inSection = false;
  bool sawSection = false;
  while (lines.Next(&line)) {
    int code = 0;
    // Code lines are trimmed before parsing, so "  0\r" reads as code 0.
    if (!IsGroupCode(Trimmed(line), &code))
      return AtLine(
          "it is not a sound DXF drawing: a line that should hold a group code (a whole number) "
          "holds something else",
          lines.Number());
    std::string_view value;
    // A code line with no value line after it means the file stops in the middle of a pair.
    if (!lines.Next(&value))
      return "it is not a complete DXF drawing: the file ends before the drawing's end mark (EOF)";
    // Only code 0 values mark structure; every other pair is skipped unread.
    if (code != 0) continue;
    // Values are trimmed only when they may be a marker, so "SECTION\r" still matches.
    value = Trimmed(value);
    if (value == "SECTION") {
      if (inSection)
        return AtLine("it is not a sound DXF drawing: a section opens before the one before it is closed",
                      lines.Number());
      inSection = true;
      sawSection = true;
    } else if (value == "ENDSEC") {
      if (!inSection)
        return AtLine("it is not a sound DXF drawing: a section is closed that was never opened",
                      lines.Number());
      inSection = false;
    } else if (value == "EOF") {
      if (inSection)
        return AtLine("it is not a complete DXF drawing: it ends before its last section is closed",
                      lines.Number());
      // What follows the end mark is no part of the drawing.
      return sawSection ? CString() : CString("it is not a DXF drawing: it holds no section");
    }
  }
  // Running out of lines without EOF is always a fault; an open section is reported first, as the
  // more specific cause.
  if (inSection) return "it is not a complete DXF drawing: the file ends before its last section is closed";
  return "it is not a complete DXF drawing: the file ends without the drawing's end mark (EOF)";
}
