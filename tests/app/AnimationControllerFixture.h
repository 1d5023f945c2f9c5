#pragma once
// The real main frame with its Animation Controller pane shown, a new
// document, objects and sequences built directly in the current animation,
// and mouse events sent to the pane's grid the way the toolkit sends them.

#include <wx/aui/auibook.h>
#include <wx/grid.h>

#include <vector>

#include "CDockableDialogWrapper.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CWndMessageEvent.h"
#include "DocumentFixture.h"
#include "GridCellSpot.h"

class AnimationControllerTest : public DocumentTest {
 protected:
  // Wide enough to show the name, initial and two sequence columns.
  void SizeFrame() override { m_frame->SetSize(1500, 800); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DocumentTest::SetUp());
    m_pane = m_frame->GetAnimationControllerDlg();
    ASSERT_NE(m_pane, nullptr);
    m_grid = m_pane->GetGrid();
    ASSERT_NE(m_grid, nullptr);
    wxAuiNotebook* notebook = m_frame->GetPaneNotebook();
    notebook->SetSelection(
        static_cast<size_t>(notebook->GetPageIndex(m_frame->GetAnimationControllerPane())));
    ASSERT_TRUE(WaitFor([&] { return m_grid->IsShownOnScreen(); }, "the Animation Controller's table shown"));
    Settle();
  }

  // A sequence of the length in which every object stays where it is.
  CQor3DAnimationSequence* AddSequence(double length) {
    CQor3DAnimationSequence* sequence = m_doc->GetScene()->CreateSequence(length);
    CQor3DObjectList* objects = m_doc->GetScene()->GetObjectList();
    for (double i = 0; i < objects->GetSize(); i += 1)
      if (CQor3DObject* object = objects->GetAt(i)) sequence->AddStepForObject(object);
    m_doc->GetCurrentAnimation()->AddSequence(sequence);
    return sequence;
  }

  // The table laid out anew from the document, as after New or Open.
  void Relayout() {
    m_pane->RequestRelayout();
    m_pane->RefreshGrid();
    Settle();
  }

  // Where a cell lies: the part of the table that shows it and a point in
  // that part, dx pixels from the cell's left edge (its middle when -1).
  using Spot = GridCellSpot;
  Spot CellSpot(int row, int col, int dx = -1) const { return SpotOfCell(m_grid, row, col, dx); }

  static void SendMouse(const Spot& spot, wxEventType type, bool leftDown) {
    wxMouseEvent event(type);
    event.SetEventObject(spot.window);
    event.SetPosition(spot.local);
    event.m_leftDown = leftDown;
    spot.window->GetEventHandler()->ProcessEvent(event);
  }

  void Click(int row, int col) {
    const Spot spot = CellSpot(row, col);
    SendMouse(spot, wxEVT_LEFT_DOWN, true);
    SendMouse(spot, wxEVT_LEFT_UP, false);
  }

  // As the toolkit reports a double click: press, release, press, double
  // click, release.
  void DoubleClick(int row, int col) {
    const Spot spot = CellSpot(row, col);
    SendMouse(spot, wxEVT_LEFT_DOWN, true);
    SendMouse(spot, wxEVT_LEFT_UP, false);
    SendMouse(spot, wxEVT_LEFT_DOWN, true);
    SendMouse(spot, wxEVT_LEFT_DCLICK, true);
    SendMouse(spot, wxEVT_LEFT_UP, false);
  }

  COLORREF Interior(int row, int col) const {
    return m_grid->ComposeStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).GetInterior();
  }

  CNewAnimationDefinitionDlg* m_pane = nullptr;
  CGXTavrikGridWnd* m_grid = nullptr;
};

// Records the messages the grid sends to the pane, in order, and lets the
// pane handle them as it would.
class GridMessageLog {
 public:
  struct Entry {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int width3;  // column 3's width when the message arrived
  };

  explicit GridMessageLog(CNewAnimationDefinitionDlg* pane) : m_pane(pane) {
    m_pane->Bind(wxEVT_WND_MESSAGE, &GridMessageLog::OnMessage, this);
  }
  ~GridMessageLog() { m_pane->Unbind(wxEVT_WND_MESSAGE, &GridMessageLog::OnMessage, this); }

  const std::vector<Entry>& Entries() const { return m_entries; }
  // Each message as its number, or its command id for WM_COMMAND.
  std::vector<WPARAM> Ids() const {
    std::vector<WPARAM> ids;
    for (const Entry& entry : m_entries)
      ids.push_back(entry.message == WM_COMMAND ? entry.wParam : entry.message);
    return ids;
  }

 private:
  void OnMessage(CWndMessageEvent& event) {
    m_entries.push_back(
        {event.GetMessage(), event.GetWParam(), event.GetLParam(), m_pane->GetGrid()->GetColWidth(3)});
    event.Skip();
  }

  CNewAnimationDefinitionDlg* m_pane;
  std::vector<Entry> m_entries;
};
