#include "CGXTavrikGridWnd.h"

#include "CWndMessageEvent.h"

CGXTavrikGridWnd* CGXTavrikGridWnd::SetNotifyButtonClick(bool notify) {
  m_bNotifyButtonClick = notify;
  return this;
}

CGXTavrikGridWnd* CGXTavrikGridWnd::SetNotifyModifyCell(bool notify) {
  m_bNotifyModifyCell = notify;
  return this;
}

LRESULT CGXTavrikGridWnd::SendToParent(UINT message, WPARAM wParam, LPARAM lParam) {
  return CWndMessageEvent::Send(GetParent(), message, wParam, lParam);
}

LRESULT CGXTavrikGridWnd::Notify(WPARAM id, LPARAM lParam) { return SendToParent(WM_COMMAND, id, lParam); }

// Whatever escapes the parent's handling or the kit's own ends the hook
// quietly with the answer that stops further handling.

BOOL CGXTavrikGridWnd::OnEndEditing(ROWCOL row, ROWCOL col) {
  try {
    Notify(kEndEditing, PackCell(row, col));
    return CGXGridWnd::OnEndEditing(row, col);
  } catch (...) {
    return FALSE;
  }
}

void CGXTavrikGridWnd::OnClickedButtonRowCol(ROWCOL row, ROWCOL col) {
  try {
    if (!m_bNotifyButtonClick) {
      CGXGridWnd::OnClickedButtonRowCol(row, col);
      return;
    }
    Notify(kButtonClicked, PackCell(row, col));
    if (row <= GetRowCount() && col <= GetColCount()) CGXGridWnd::OnClickedButtonRowCol(row, col);
  } catch (...) {
  }
}

void CGXTavrikGridWnd::OnModifyCell(ROWCOL row, ROWCOL col) {
  try {
    if (m_bNotifyModifyCell) Notify(kModifyCell, PackCell(row, col));
    CGXGridWnd::OnModifyCell(row, col);
  } catch (...) {
  }
}

BOOL CGXTavrikGridWnd::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) {
  try {
    if (!m_bNotifyCellClick) return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, point);
    if (Notify(kCellClicked, PackCell(row, col))) return TRUE;
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, point);
  } catch (...) {
    return TRUE;
  }
}

BOOL CGXTavrikGridWnd::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) {
  try {
    if (Notify(kCellDoubleClicked, PackCell(row, col))) return TRUE;
    return CGXGridWnd::OnLButtonDblClkRowCol(row, col, flags, point);
  } catch (...) {
    return TRUE;
  }
}

BOOL CGXTavrikGridWnd::DoLButtonUp(UINT flags, CPoint point) {
  try {
    if (Notify(kButtonReleased, PackPoint(point))) return TRUE;
    return CGXGridWnd::DoLButtonUp(flags, point);
  } catch (...) {
    return TRUE;
  }
}

void CGXTavrikGridWnd::OnLButtonDown(UINT flags, CPoint point) {
  SendToParent(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
  CGXGridWnd::OnLButtonDown(flags, point);
}

void CGXTavrikGridWnd::OnLButtonUp(UINT flags, CPoint point) {
  // The kit's release handling runs twice around the forwarded message: the
  // first pass ends a column drag, so only the second notification of the
  // release sees the new width.
  CGXGridWnd::OnLButtonUp(flags, point);
  SendToParent(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
  CGXGridWnd::OnLButtonUp(flags, point);
}

void CGXTavrikGridWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  // A second press that came just before the double click (the toolkit
  // reports both) starts nothing.
  CancelTracking();
  SendToParent(WM_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
  CGXGridWnd::OnLButtonDblClk(flags, point);
  CGXGridWnd::OnLButtonUp(flags, point);
}
