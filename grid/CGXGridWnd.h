#pragma once
// The grid window: a child window that carries the grid engine and its
// table. It takes the left mouse button's messages of every part of the
// table and runs the engine's processing for them; a derived window
// overrides the message handlers or the engine's hooks to report them.

#include <wx/window.h>

#include "CGXGridCore.h"

class wxGrid;
class wxGridEvent;
class wxMouseEvent;
class wxMouseCaptureLostEvent;

class CGXGridWnd : public wxWindow, public CGXGridCore {
 public:
  // The window is made by Create or SubclassDlgItem.
  CGXGridWnd();
  ~CGXGridWnd() override;

  bool Create(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);
  // Takes the place of the parent's child window with the id (a placeholder
  // of the dialog's layout): same parent, id, position and size; the
  // placeholder goes. False when the parent has no such child.
  BOOL SubclassDlgItem(int id, wxWindow* parent);

  // The key flags of a mouse event, and its point in this window's client
  // area, as the message handlers receive them.
  static UINT KeyFlags(const wxMouseEvent& event);
  CPoint ClientPoint(const wxMouseEvent& event) const;

 protected:
  // The window's left-button messages. The base versions are the engine's
  // own handling: press and double click run their processing; a release
  // runs the button-up processing (DoLButtonUp).
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);

  void OnTableWindowsChanged() override;

 private:
  void HookTableWindow(wxWindow* window);
  // The tooltip of the table's part under the pointer: the whole text of the
  // cell at the point when the cell cannot show all of it, else none.
  void UpdateCellTip(wxWindow* part, CPoint point);
  void OnTableMouse(wxMouseEvent& event);
  void OnTableCaptureLost(wxMouseCaptureLostEvent& event);
  void OnCellChanging(wxGridEvent& event);
  void OnCellChanged(wxGridEvent& event);
  void OnSize(wxSizeEvent& event);

  wxGrid* m_pTable = nullptr;
};
