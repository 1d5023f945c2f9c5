#pragma once
// The table of the Animation Controller pane: the kit's grid window, which
// first reports six of its cell and mouse events to its parent as commands
// 10000 to 10009 (and forwards the left-button messages as they are). For a
// cell click, a double click and a button release a nonzero answer of the
// parent stops the kit's own handling.

#include <cstdint>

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

  // The parameter packing: the column in the high half and the row in the
  // low half, each whole (a table may hold far more than 32,767 rows); for
  // a release, x in the high word and y in the low one.
  static_assert(sizeof(LPARAM) >= 2 * sizeof(std::uint32_t), "a cell travels in one parameter");
  static LPARAM PackCell(ROWCOL row, ROWCOL col) {
    return static_cast<LPARAM>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
                               static_cast<std::uint32_t>(row));
  }
  static ROWCOL CellRow(LPARAM packed) {
    return static_cast<ROWCOL>(static_cast<std::uint64_t>(packed) & 0xFFFFFFFFu);
  }
  static ROWCOL CellColumn(LPARAM packed) {
    return static_cast<ROWCOL>(static_cast<std::uint64_t>(packed) >> 32);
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
