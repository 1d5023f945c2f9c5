#pragma once
// The table of the Animation Controller pane: the kit's grid window, which
// first reports six of its cell and mouse events to its parent as commands
// 10000 to 10009 (and forwards the left-button messages as they are). For a
// cell click, a double click and a button release a nonzero answer of the
// parent stops the kit's own handling.

#include "CGXGridWnd.h"

class CGXTavrikGridWnd : public CGXGridWnd {
 public:
  // Notification numbers, sent as the command id of WM_COMMAND.
  static constexpr WPARAM kEndEditing = 10000;
  static constexpr WPARAM kButtonClicked = 10001;
  static constexpr WPARAM kModifyCell = 10002;
  static constexpr WPARAM kCellClicked = 10003;
  static constexpr WPARAM kCellDoubleClicked = 10008;
  static constexpr WPARAM kButtonReleased = 10009;

  CGXTavrikGridWnd() = default;

  CGXTavrikGridWnd* SetNotifyButtonClick(bool notify);
  CGXTavrikGridWnd* SetNotifyModifyCell(bool notify);

  // The parameter packing: column in the high word and row in the low
  // word; for a release, x high and y low.
  static LPARAM PackCell(ROWCOL row, ROWCOL col) {
    return MAKELPARAM(static_cast<int>(row), static_cast<int>(col));
  }
  static LPARAM PackPoint(CPoint point) { return MAKELPARAM(point.y, point.x); }

  BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
  void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;
  void OnModifyCell(ROWCOL row, ROWCOL col) override;
  BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) override;
  BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint point) override;
  BOOL DoLButtonUp(UINT flags, CPoint point) override;

  bool m_bNotifyButtonClick = false;
  bool m_bNotifyModifyCell = false;
  bool m_bNotifyCellClick = true;

 protected:
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;

 private:
  LRESULT Notify(WPARAM id, LPARAM lParam);
  LRESULT SendToParent(UINT message, WPARAM wParam, LPARAM lParam);
};
