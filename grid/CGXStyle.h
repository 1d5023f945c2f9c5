#pragma once
// The look and content of a cell, a column or a header: each property is
// either set or left to the styles beneath it. Setters return the style so
// that a style can be written as one chain.

#include <optional>

#include "CGXFont.h"
#include "CString.h"
#include "GridWinTypes.h"

// Cell controls.
constexpr WORD GX_IDS_CTRL_EDIT = 1;
constexpr WORD GX_IDS_CTRL_STATIC = 2;

// Alignments (the drawing flags' values).
constexpr DWORD DT_LEFT = 0x0000;
constexpr DWORD DT_CENTER = 0x0001;
constexpr DWORD DT_RIGHT = 0x0002;
constexpr DWORD DT_TOP = 0x0000;
constexpr DWORD DT_VCENTER = 0x0004;
constexpr DWORD DT_BOTTOM = 0x0008;

enum GXDraw3dFrameType { gxFrameNormal = 0, gxFrameInset = 1, gxFrameRaised = 2 };

// How a style is put onto a cell that has one already.
enum GXModifyType {
  gxOverride,  // the new style's properties replace the cell's
  gxApplyNew,  // only properties the cell does not set yet are taken
  gxCopy,      // the new style replaces the cell's style as a whole
};

class CGXStyle {
 public:
  CGXStyle& SetControl(WORD control);
  CGXStyle& SetReadOnly(BOOL readOnly);
  CGXStyle& SetInterior(COLORREF colour);
  CGXStyle& SetTextColor(COLORREF colour);
  CGXStyle& SetFont(const CGXFont& font);
  CGXStyle& SetHorizontalAlignment(DWORD alignment);
  CGXStyle& SetVerticalAlignment(DWORD alignment);
  CGXStyle& SetWrapText(BOOL wrap);
  CGXStyle& SetDraw3dFrame(GXDraw3dFrameType frame);
  CGXStyle& SetValue(const CString& value);
  CGXStyle& SetValue(const char* value) { return SetValue(CString(value)); }

  BOOL GetIncludeControl() const { return m_control.has_value(); }
  WORD GetControl() const { return m_control.value_or(GX_IDS_CTRL_EDIT); }
  BOOL GetIncludeReadOnly() const { return m_readOnly.has_value(); }
  BOOL GetReadOnly() const { return m_readOnly.value_or(false); }
  BOOL GetIncludeInterior() const { return m_interior.has_value(); }
  COLORREF GetInterior() const { return m_interior.value_or(RGB(255, 255, 255)); }
  BOOL GetIncludeTextColor() const { return m_textColour.has_value(); }
  COLORREF GetTextColor() const { return m_textColour.value_or(RGB(0, 0, 0)); }
  BOOL GetIncludeFont() const { return m_font.has_value(); }
  CGXFont GetFont() const { return m_font.value_or(CGXFont()); }
  BOOL GetIncludeHorizontalAlignment() const { return m_horizontal.has_value(); }
  DWORD GetHorizontalAlignment() const { return m_horizontal.value_or(DT_LEFT); }
  BOOL GetIncludeVerticalAlignment() const { return m_vertical.has_value(); }
  DWORD GetVerticalAlignment() const { return m_vertical.value_or(DT_TOP); }
  BOOL GetIncludeWrapText() const { return m_wrap.has_value(); }
  BOOL GetWrapText() const { return m_wrap.value_or(false); }
  BOOL GetIncludeDraw3dFrame() const { return m_frame.has_value(); }
  GXDraw3dFrameType GetDraw3dFrame() const { return m_frame.value_or(gxFrameNormal); }
  BOOL GetIncludeValue() const { return m_value.has_value(); }
  CString GetValue() const { return m_value.value_or(CString()); }

  // Puts the other style onto this one as the modify type says.
  void ChangeStyle(const CGXStyle& other, GXModifyType type);
  // True when no property is set.
  bool IsEmpty() const;

 private:
  std::optional<WORD> m_control;
  std::optional<bool> m_readOnly;
  std::optional<COLORREF> m_interior;
  std::optional<COLORREF> m_textColour;
  std::optional<CGXFont> m_font;
  std::optional<DWORD> m_horizontal;
  std::optional<DWORD> m_vertical;
  std::optional<bool> m_wrap;
  std::optional<GXDraw3dFrameType> m_frame;
  std::optional<CString> m_value;
};
