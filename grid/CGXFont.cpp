/*
 * Holds bold and size as optional overrides. ChangeFont copies only the properties the other font
 * has set, and Apply puts those on a base wxFont, skipping any size that is not positive.
 */
#include "CGXFont.h"

#include <wx/font.h>

CGXFont& CGXFont::SetBold(BOOL bold) {
  m_bold = bold != FALSE;
  return *this;
}

CGXFont& CGXFont::SetSize(double points) {
  m_size = points;
  return *this;
}

void CGXFont::ChangeFont(const CGXFont& other) {
  if (other.m_bold) m_bold = other.m_bold;
  if (other.m_size) m_size = other.m_size;
}

wxFont CGXFont::Apply(const wxFont& base) const {
  wxFont font(base);
  if (m_bold) font.SetWeight(*m_bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  if (m_size && *m_size > 0) font.SetFractionalPointSize(*m_size);
  return font;
}
