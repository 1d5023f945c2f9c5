#pragma once
// Numbers as the panes and dialogs show them: a fixed number of decimals,
// and no minus sign before a number that shows as zero. "-0.00" reads as a
// value below zero that is not there (a rounding remainder, or a zero
// that arithmetic gave a sign).

#include <string>

class CNumberText {
 public:
  // Appends the value with the decimals; NaN and the infinities as the
  // standard conversion writes them.
  static void AppendFixed(std::string& text, double value, int decimals);
  static std::string Fixed(double value, int decimals);
};
