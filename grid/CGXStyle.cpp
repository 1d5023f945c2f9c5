/*
 * Each setter fills one optional property and returns the style for chaining; ChangeStyle merges
 * another style into this one as the GXModifyType says, and IsEmpty is true while no optional is
 * set.
 */
#include "CGXStyle.h"

CGXStyle& CGXStyle::SetControl(WORD control) {
  m_control = control;
  return *this;
}

CGXStyle& CGXStyle::SetReadOnly(BOOL readOnly) {
  // Stored as bool, so any nonzero BOOL becomes true.
  m_readOnly = readOnly != FALSE;
  return *this;
}

CGXStyle& CGXStyle::SetInterior(COLORREF colour) {
  m_interior = colour;
  return *this;
}

CGXStyle& CGXStyle::SetTextColor(COLORREF colour) {
  m_textColour = colour;
  return *this;
}

CGXStyle& CGXStyle::SetFont(const CGXFont& font) {
  m_font = font;
  return *this;
}

CGXStyle& CGXStyle::SetHorizontalAlignment(DWORD alignment) {
  m_horizontal = alignment;
  return *this;
}

CGXStyle& CGXStyle::SetVerticalAlignment(DWORD alignment) {
  m_vertical = alignment;
  return *this;
}

CGXStyle& CGXStyle::SetWrapText(BOOL wrap) {
  m_wrap = wrap != FALSE;
  return *this;
}

CGXStyle& CGXStyle::SetDraw3dFrame(GXDraw3dFrameType frame) {
  m_frame = frame;
  return *this;
}

CGXStyle& CGXStyle::SetValue(const CString& value) {
  m_value = value;
  return *this;
}

namespace {
// Copies theirs into mine unless theirs is unset, or unless the type is gxApplyNew and mine is set
// already; under gxOverride a set value always replaces.
template <class T>
void Take(std::optional<T>& mine, const std::optional<T>& theirs, GXModifyType type) {
  if (!theirs) return;
  if (type == gxApplyNew && mine) return;
  mine = theirs;
}
}  // namespace

void CGXStyle::ChangeStyle(const CGXStyle& other, GXModifyType type) {
  if (type == gxCopy) {
    *this = other;
    return;
  }
  Take(m_control, other.m_control, type);
  Take(m_readOnly, other.m_readOnly, type);
  Take(m_interior, other.m_interior, type);
  Take(m_textColour, other.m_textColour, type);
  // A set font is not replaced: under gxOverride the other font goes through ChangeFont on the
  // present one, and under gxApplyNew the present one stays.
  if (other.m_font) {
    if (!m_font)
      m_font = other.m_font;
    else if (type == gxOverride)
      m_font->ChangeFont(*other.m_font);
  }
  Take(m_horizontal, other.m_horizontal, type);
  Take(m_vertical, other.m_vertical, type);
  Take(m_wrap, other.m_wrap, type);
  Take(m_frame, other.m_frame, type);
  Take(m_value, other.m_value, type);
}

bool CGXStyle::IsEmpty() const {
  return !m_control && !m_readOnly && !m_interior && !m_textColour && !m_font && !m_horizontal &&
         !m_vertical && !m_wrap && !m_frame && !m_value;
}
