/*
 * Hosts the engine's wxGrid in a window of its own, routing the left button and motion of each of
 * the table's part windows to the engine's mouse processing. Edits go the other way: the changing
 * event asks OnEndEditing and may veto, and the changed event stores the text as the cell's value,
 * then raises OnModifyCell. Motion also keeps a tooltip with a cell's text when its renderer
 * reports the text does not fit.
 */
#include "CGXGridWnd.h"

#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/tooltip.h>

#include "CGXCellRenderer.h"

#include "CWindows1252.h"

CGXGridWnd::CGXGridWnd() = default;

// A press still being tracked is forgotten before the window and its table go.
CGXGridWnd::~CGXGridWnd() { CancelTracking(); }

bool CGXGridWnd::Create(wxWindow* parent, int id, const wxPoint& position, const wxSize& size) {
  if (!wxWindow::Create(parent, id, position, size, wxBORDER_SUNKEN | wxCLIP_CHILDREN | wxWANTS_CHARS))
    return false;
  // The table fills the client area and OnSize keeps it so; ClientPoint relies on it sitting at
  // (0, 0).
  m_pTable = new wxGrid(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxWANTS_CHARS | wxBORDER_NONE);
  AttachTable(m_pTable);
  Bind(wxEVT_SIZE, &CGXGridWnd::OnSize, this);
  m_pTable->Bind(wxEVT_GRID_CELL_CHANGING, &CGXGridWnd::OnCellChanging, this);
  m_pTable->Bind(wxEVT_GRID_CELL_CHANGED, &CGXGridWnd::OnCellChanged, this);
  // Called here so the part windows that exist now get hooked; a later change of the frozen parts
  // calls it again.
  OnTableWindowsChanged();
  return true;
}

BOOL CGXGridWnd::SubclassDlgItem(int id, wxWindow* parent) {
  wxWindow* placeholder = parent ? parent->FindWindow(id) : nullptr;
  // Without a placeholder of that id there is nothing to take the place of; the grid takes the
  // placeholder's rectangle and id once it is destroyed.
  if (!placeholder || placeholder == this) return FALSE;
  const wxRect rect = placeholder->GetRect();
  placeholder->Destroy();
  return Create(parent, id, rect.GetPosition(), rect.GetSize()) ? TRUE : FALSE;
}

void CGXGridWnd::OnSize(wxSizeEvent& event) {
  if (m_pTable) m_pTable->SetSize(GetClientSize());
  event.Skip();
}

void CGXGridWnd::OnTableWindowsChanged() {
  if (!m_pTable) return;
  HookTableWindow(m_pTable->GetGridWindow());
  HookTableWindow(m_pTable->GetFrozenCornerGridWindow());
  HookTableWindow(m_pTable->GetFrozenRowGridWindow());
  HookTableWindow(m_pTable->GetFrozenColGridWindow());
}

void CGXGridWnd::HookTableWindow(wxWindow* window) {
  if (!window) return;
  // Bound handlers come before the table's own, which never sees the left
  // button; binding again after a change of the frozen parts is harmless.
  for (const wxEventTypeTag<wxMouseEvent>& type :
       {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION}) {
    window->Unbind(type, &CGXGridWnd::OnTableMouse, this);
    window->Bind(type, &CGXGridWnd::OnTableMouse, this);
  }
  window->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &CGXGridWnd::OnTableCaptureLost, this);
  window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGXGridWnd::OnTableCaptureLost, this);
}

UINT CGXGridWnd::KeyFlags(const wxMouseEvent& event) {
  UINT flags = 0;
  if (event.LeftIsDown()) flags |= MK_LBUTTON;
  if (event.ShiftDown()) flags |= MK_SHIFT;
  if (event.ControlDown()) flags |= MK_CONTROL;
  return flags;
}

CPoint CGXGridWnd::ClientPoint(const wxMouseEvent& event) const {
  wxPoint point = event.GetPosition();
  // The table fills this window; its parts sit at their places in it.
  if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); window && window != this) {
    // Each window's position is added until this window is reached: a point (5, 7) in a part
    // placed at (40, 20) inside the table, which sits at (0, 0), becomes (45, 27).
    for (wxWindow* w = window; w && w != this; w = w->GetParent()) point += w->GetPosition();
  }
  return CPoint(point.x, point.y);
}

void CGXGridWnd::OnTableMouse(wxMouseEvent& event) {
  SetMouseWindow(dynamic_cast<wxWindow*>(event.GetEventObject()));
  const UINT flags = KeyFlags(event);
  const CPoint point = ClientPoint(event);
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN) {
    OnLButtonDown(flags, point);
  } else if (type == wxEVT_LEFT_UP) {
    OnLButtonUp(flags, point);
  } else if (type == wxEVT_LEFT_DCLICK) {
    OnLButtonDblClk(flags, point);
  } else {
    UpdateCellTip(dynamic_cast<wxWindow*>(event.GetEventObject()), point);
    // Motion the engine does not take goes on to the table.
    if (!DoMouseMove(flags, point)) event.Skip();
    return;
  }
  // A press gives this window the keyboard focus, as the table would.
  if (type == wxEVT_LEFT_DOWN && m_pTable) m_pTable->SetFocus();
}

void CGXGridWnd::UpdateCellTip(wxWindow* part, CPoint point) {
  if (!part || !m_pTable) return;
  wxString tip;
  ROWCOL row = 0, col = 0;
  if (HitTestCell(point, row, col)) {
    const int r = static_cast<int>(row), c = static_cast<int>(col);
    const wxString text = m_pTable->GetCellValue(r, c);
    // The engine's table gives each cell's look as the table draws it.
    wxGridCellAttr* attr =
        m_pTable->GetTable() ? m_pTable->GetTable()->GetAttr(r, c, wxGridCellAttr::Any) : nullptr;
    // The attribute and the renderer are references this code owns, released below; only the
    // engine's own renderers can tell whether the text fits, so with any other renderer no tip is
    // shown.
    wxGridCellRenderer* renderer = attr ? attr->GetRenderer(m_pTable, r, c) : nullptr;
    auto* own = dynamic_cast<CGXCellRenderer*>(renderer);
    wxClientDC dc(part);
    if (own &&
        !own->ShowsWhole(dc, attr->GetFont(), text, wxSize(m_pTable->GetColSize(c), m_pTable->GetRowSize(r))))
      tip = text;
    if (renderer) renderer->DecRef();
    if (attr) attr->DecRef();
  }
  // Set only when it changes: the toolkit restarts a shown tip on each set.
  if (tip.empty()) {
    if (part->GetToolTip()) part->UnsetToolTip();
  } else if (part->GetToolTipText() != tip) {
    part->SetToolTip(tip);
  }
}

void CGXGridWnd::OnTableCaptureLost(wxMouseCaptureLostEvent& /*event*/) { CancelTracking(); }

void CGXGridWnd::OnLButtonDown(UINT flags, CPoint point) { DoLButtonDown(flags, point); }

void CGXGridWnd::OnLButtonUp(UINT flags, CPoint point) {
  // What the engine does not take goes to the window's default handling,
  // which does nothing with it.
  DoLButtonUp(flags, point);
}

void CGXGridWnd::OnLButtonDblClk(UINT flags, CPoint point) { DoLButtonDblClk(flags, point); }

void CGXGridWnd::OnCellChanging(wxGridEvent& event) {
  // A false answer from OnEndEditing vetoes the change, so the cell keeps its old text.
  if (!OnEndEditing(static_cast<ROWCOL>(event.GetRow()), static_cast<ROWCOL>(event.GetCol()))) event.Veto();
}

void CGXGridWnd::OnCellChanged(wxGridEvent& event) {
  const int row = event.GetRow(), col = event.GetCol();
  // The new text becomes the cell's value.
  std::string value;
  // Each character is mapped to one Windows-1252 byte, as CGXGridTable::SetValue does.
  for (wxUniChar c : m_pTable->GetCellValue(row, col))
    value.push_back(CWindows1252::FromUtf16(static_cast<unsigned>(c.GetValue())));
  SetStyleRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)),
                CGXStyle().SetValue(CString(value)));
  // Raised after the value is stored, so the hook already sees the new value.
  OnModifyCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
}
