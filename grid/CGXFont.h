#pragma once
// A cell's font as a set of changes to the grid's standard font: only the
// properties that were set are applied.

#include <optional>

#include "WinTypes.h"

class wxFont;

class CGXFont {
 public:
  CGXFont& SetBold(BOOL bold);
  BOOL GetBold() const { return m_bold.value_or(false) ? TRUE : FALSE; }
  BOOL GetIncludeBold() const { return m_bold.has_value(); }
  // Size in points.
  CGXFont& SetSize(double points);
  double GetSize() const { return m_size.value_or(0.0); }
  BOOL GetIncludeSize() const { return m_size.has_value(); }

  // Takes over every property the other font sets.
  void ChangeFont(const CGXFont& other);
  // The base font with this font's properties applied.
  wxFont Apply(const wxFont& base) const;

  bool operator==(const CGXFont& other) const { return m_bold == other.m_bold && m_size == other.m_size; }

 private:
  std::optional<bool> m_bold;
  std::optional<double> m_size;
};
