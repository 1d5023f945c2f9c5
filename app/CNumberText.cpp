/*
 * Writes a double in fixed notation with 0 to 17 decimals, and drops the minus sign from any
 * result whose characters after it are all zeros and points.
 */
#include "CNumberText.h"

#include <algorithm>
#include <charconv>

void CNumberText::AppendFixed(std::string& text, double value, int decimals) {
  // Enough for any double in fixed notation with the decimals a pane uses.
  char number[400];
  decimals = std::clamp(decimals, 0, 17);
  const std::to_chars_result written =
      std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, decimals);
  const char* begin = number;
  const char* end = written.ptr;
  // -0.004 with two decimals is written as "-0.00" and appended as "0.00".
  if (*begin == '-' && std::all_of(begin + 1, end, [](char c) { return c == '0' || c == '.'; })) ++begin;
  text.append(begin, end);
}

std::string CNumberText::Fixed(double value, int decimals) {
  std::string text;
  AppendFixed(text, value, decimals);
  return text;
}
