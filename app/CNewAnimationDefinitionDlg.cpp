#include "CNewAnimationDefinitionDlg.h"

#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CAnimationDragDlg.h"
#include "CAnimationGridCells.h"
#include "CDefinedObjectsDlg.h"
#include "CDocumentChange.h"
#include "CGXTavrikGridWnd.h"
#include "CObjectDialogFactory.h"
#include "CDocumentFrame.h"
#include "CPaneKeyFilter.h"
#include "CPlorvaneDoc.h"
#include "CDocumentEdit.h"
#include "CDocumentView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CResources.h"
#include "CScene.h"
#include "CSceneSelectionCounts.h"
#include "CTextCodec.h"
#include "CWndMessageEvent.h"
#include "MessageBox.h"
#include "StoreIfChanged.h"

CNewAnimationDefinitionDlg::CNewAnimationDefinitionDlg(wxWindow* parent) {
  CResources::Load();
  if (!wxXmlResource::Get()->LoadPanel(this, parent, wxString::Format("%d", IDD))) return;
  m_ctrlTimeline = dynamic_cast<wxGauge*>(FindWindow(IDC_PROGRESS));
  m_percent = dynamic_cast<wxStaticText*>(FindWindow(IDC_PERCENT));
  m_sequence = dynamic_cast<wxStaticText*>(FindWindow(IDC_CURRENT_SEQUENCE));

  // The grid takes the place the layout keeps for it.
  m_pGrid = new CGXTavrikGridWnd;
  if (!m_pGrid->SubclassDlgItem(IDC_GRID, this))
    m_pGrid->Create(this, IDC_GRID, wxPoint(5, 45), wxSize(400, 100));
  m_pGrid->Initialize();
  SetUpCells();
  m_pGrid->EnableTrackColWidth(GX_TRACK_DEFAULT);
  m_pGrid->SetScrollBarMode(SB_BOTH, gxnAutomatic | gxnEnhanced);
  m_pGrid->SetColCount(2);
  m_pGrid->SetRowCount(0);
  m_pGrid->SetValueRange(CGXRange(0, 1), "Object Name");
  m_pGrid->SetValueRange(CGXRange(0, 2), "Initial Pos");
  m_pGrid->SetNotifyModifyCell(true)->SetNotifyButtonClick(true);
  m_pGrid->SetStyleRange(CGXRange().SetCols(1, 2),
                         CAnimationGridCells::CellStyle(CAnimationGridCells::kNameColumn).SetValue(""));
  m_pGrid->SetColWidth(0, 0, 0);
  m_pGrid->SetColWidth(1, 2, kFixedColumnWidth);
  m_pGrid->SetRowHeight(1, 2, kRowHeight);
  if (m_ctrlTimeline) m_ctrlTimeline->SetRange(1000);

  Bind(wxEVT_SIZE, &CNewAnimationDefinitionDlg::OnSize, this);
  Bind(wxEVT_WND_MESSAGE, &CNewAnimationDefinitionDlg::OnGridMessage, this);
  m_keyFilter =
      std::make_unique<CPaneKeyFilter>(this, [this](wxEvent& event) { return PreTranslateMessage(event); });
}

CNewAnimationDefinitionDlg::~CNewAnimationDefinitionDlg() = default;

void CNewAnimationDefinitionDlg::OnSize(wxSizeEvent& event) {
  event.Skip();
  const int cx = GetClientSize().x, cy = GetClientSize().y;
  auto place = [](wxWindow* window, int x, int y, int width, int height) {
    if (window) window->SetSize(x, y, std::max(0, width), std::max(0, height));
  };
  // The two texts keep room for their longest forms on one line; the
  // timeline takes the rest of the row.
  const int sequenceWidth = m_sequence ? m_sequence->GetTextExtent("Current Sequence: 0000").x + 8 : 0;
  const int percentWidth = m_percent ? m_percent->GetTextExtent("100.00%").x + 8 : 0;
  const int sequenceX = cx - 10 - sequenceWidth;
  const int percentX = sequenceX - 6 - percentWidth;
  place(m_pGrid, 5, 45, cx - 10, cy - 60);
  place(m_ctrlTimeline, 5, 10, percentX - 10, 20);
  place(m_percent, percentX, 10, percentWidth, 20);
  place(m_sequence, sequenceX, 10, sequenceWidth, 20);
}

void CNewAnimationDefinitionDlg::SetDocument(CPlorvaneDoc* doc) {
  if (m_pDocument && m_pDocument != doc) {
    m_pDocument->RemoveListener(this);
    if (m_pDocument->GetSequenceColumns() == this) m_pDocument->SetSequenceColumns(nullptr);
  }
  ShowCellsOf(doc);
  m_pDocument = doc;
  if (!doc) return;
  doc->AddListener(this);
  doc->SetSequenceColumns(this);
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::OnDocumentChanged(const CDocumentChange& change) {
  if (!m_pDocument) return;
  m_nSelectedRow -= change.GetRemovedObjects();
  if (change.Has(CDocumentChange::kDocument) || change.Has(CDocumentChange::kCurrentAnimation)) {
    // Another animation, or everything anew: the initial column of a table
    // laid out from the lengths. Columns the edit moved on the way are no
    // guide to the colours painted.
    if (!change.GetSequenceEvents().empty()) m_cells->ForgetPainted();
    // Cells or columns chosen in the animation before name nothing of this
    // one: a copy would take them from it.
    if (m_pGrid) m_pGrid->SelectRange(CGXRange(), FALSE);
    ShowNewAnimation();
    // The document may keep a sequence selected (the initial positions
    // after New, Open and the animation commands).
    FollowSelectedSequence();
    PaintGrid();
    // No play of this animation has been seen yet. A play going on shows
    // its position again with its next frame.
    ResetTimeline();
    return;
  }
  // The columns move with the sequences that came, went or swapped, in the
  // order they did; other lengths and sequences that came or went lay the
  // columns out anew.
  bool removed = false;
  for (const CDocumentChange::SequenceEvent& event : change.GetSequenceEvents()) {
    if (event.type == CDocumentChange::SequenceEvent::kInserted) {
      SequenceInserted(event.sequence);
    } else if (event.type == CDocumentChange::SequenceEvent::kRemoved) {
      SequenceRemoved(event.sequence);
      removed = true;
    } else {
      SequencesSwapped(event.sequence, event.other);
    }
  }
  // The selection may have named a column that went.
  if (removed) ClampSelection();
  if (change.Has(CDocumentChange::kSequences) && change.Has(CDocumentChange::kLengths))
    m_bRelayoutColumns = true;
  if (change.Has(CDocumentChange::kSelectedSequence)) FollowSelectedSequence();

  // Which cells may show otherwise: the columns from first to last, of the
  // edited objects' rows alone when the records of those were all that
  // changed.
  constexpr int kLast = std::numeric_limits<int>::max();
  int first = 0, last = -1;
  auto widen = [&](int from, int to) {
    if (from > to) return;
    if (first > last) {
      first = from, last = to;
    } else {
      first = std::min(first, from), last = std::max(last, to);
    }
  };
  const std::vector<CQor3DObject*>* edited = nullptr;
  if (change.Has(CDocumentChange::kSequences)) widen(change.GetFirstSequence(), change.GetLastSequence());
  if (change.Has(CDocumentChange::kRecords)) {
    const bool alone = first > last && !change.GetObjects().empty();
    widen(change.GetRecordsFrom(), kLast);
    if (alone) edited = &change.GetObjects();
  }
  const unsigned shown = CDocumentChange::kRecords | CDocumentChange::kSequences | CDocumentChange::kLengths |
                         CDocumentChange::kObjects | CDocumentChange::kRegistered;
  if ((change.GetKinds() & shown) != 0) {
    // New or gone rows and columns, the headers and the widths come with
    // any refresh.
    RefreshSequences(first, last, edited);
    m_bRelayoutColumns = false;
  } else if (change.Has(CDocumentChange::kSelectedSequence) || !PaintedSelectionHolds()) {
    // The rows' marks follow the selection wherever it was made: the view,
    // the Object Definition list, a command.
    PaintGrid();
  }
}

void CNewAnimationDefinitionDlg::FollowSelectedSequence() {
  const int index = m_pDocument->GetSequenceIndex();
  if (index >= 0)
    m_nSelectedColumn = kFirstSequenceColumn + index;
  else if (m_nSelectedColumn >= kFirstSequenceColumn)
    m_nSelectedColumn = kInitialColumn;
}

void CNewAnimationDefinitionDlg::SetSelectedColumn(int column) {
  m_nSelectedColumn = column;
  if (m_pDocument)
    m_pDocument->SetSequenceIndex(column >= kFirstSequenceColumn ? column - kFirstSequenceColumn : -1);
}

void CNewAnimationDefinitionDlg::ResetTimeline() {
  if (m_ctrlTimeline) m_ctrlTimeline->SetValue(0);
  if (m_percent) m_percent->SetLabel("0%");
  if (m_sequence) m_sequence->SetLabel("Current Sequence: ");
}

int CNewAnimationDefinitionDlg::SequenceCount() const {
  CQor3DAnimation* animation = m_pDocument ? m_pDocument->GetCurrentAnimation() : nullptr;
  return animation ? animation->GetSequenceCount() : 0;
}

void CNewAnimationDefinitionDlg::SelectInitialColumn() {
  if (!m_pDocument) return;
  m_nSelectedColumn = kInitialColumn;
  m_pDocument->ShowSequence(-1);
  RefreshGrid();
}

void CNewAnimationDefinitionDlg::RelayoutAndSelectInitialColumn() {
  m_bRelayoutColumns = true;
  SelectInitialColumn();
  m_bRelayoutColumns = false;
}

void CNewAnimationDefinitionDlg::ShowNewAnimation() {
  m_nSelectedColumn = kInitialColumn;
  m_bRelayoutColumns = true;
  RefreshGrid();
  m_bRelayoutColumns = false;
}

void CNewAnimationDefinitionDlg::ShowSelectedColumn() {
  if (m_pDocument) m_pDocument->ShowColumnEnd(m_nSelectedColumn);
}

void CNewAnimationDefinitionDlg::UpdateTimeline(double position, int sequence) {
  const int shown =
      position >= 0.5 ? static_cast<int>(std::ceil(position)) : static_cast<int>(std::floor(position));
  if (m_ctrlTimeline) m_ctrlTimeline->SetValue(std::max(0, std::min(shown, m_ctrlTimeline->GetRange())));
  CString percent;
  percent.Format("%.2f", position / 10);
  percent += "%";
  if (m_percent) m_percent->SetLabel(CTextCodec::ToWx(percent));
  CString current;
  current.Format("Current Sequence: %d", sequence + 1);
  if (m_sequence) m_sequence->SetLabel(CTextCodec::ToWx(current));
}

int CNewAnimationDefinitionDlg::GetTimelinePosition() const {
  return m_ctrlTimeline ? m_ctrlTimeline->GetValue() : 0;
}

wxString CNewAnimationDefinitionDlg::GetPercentText() const {
  return m_percent ? m_percent->GetLabel() : wxString();
}

wxString CNewAnimationDefinitionDlg::GetSequenceText() const {
  return m_sequence ? m_sequence->GetLabel() : wxString();
}

void CNewAnimationDefinitionDlg::OnGridMessage(CWndMessageEvent& event) {
  // The left-button messages the grid forwards get the default handling,
  // which does nothing with them; every notification is answered 0, so
  // the grid's own handling follows.
  if (event.GetMessage() == WM_COMMAND) OnCommand(event.GetWParam(), event.GetLParam());
  event.SetResult(0);
}

bool CNewAnimationDefinitionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case CGXTavrikGridWnd::kEndEditing:
    case CGXTavrikGridWnd::kButtonClicked:
    case CGXTavrikGridWnd::kModifyCell:
    case 10006:
    case 10007:
      return false;
    case CGXTavrikGridWnd::kCellClicked:
      OnCellClick(lParam);
      return false;
    case CGXTavrikGridWnd::kCellDoubleClicked:
      OnCellDoubleClick();
      return false;
    case CGXTavrikGridWnd::kButtonReleased:
      OnSequenceColumnResized();
      return false;
    default:
      return false;
  }
}

CQor3DObject* CNewAnimationDefinitionDlg::SelectRowObject(int row, bool toggle) {
  CScene* scene = m_pDocument ? m_pDocument->GetScene() : nullptr;
  if (!scene) return nullptr;
  // The scene keeps its rows and their selection: the row's object and the
  // selected ones are looked up, not walked to.
  CSceneSelectionCounts& counts = scene->GetSelectionCounts();
  CQor3DObject* target = row >= 1 ? counts.ObjectAtRow(static_cast<size_t>(row - 1)) : nullptr;
  if (target) target->SetSelected(toggle ? !target->IsSelected() : true);
  const std::vector<CQor3DObject*>& chosen = counts.GetSelected();
  const size_t selected = chosen.size();
  CQor3DObject* last = chosen.empty() ? nullptr : chosen.back();
  if (selected > 1) {
    scene->SetMultiSelect(TRUE);
    scene->SetSelectedId(last->GetPickId());
  } else if (selected == 1) {
    scene->SetMultiSelect(FALSE);
    scene->SelectObject(last);
  } else {
    scene->SetMultiSelect(FALSE);
  }
  return target;
}

void CNewAnimationDefinitionDlg::OnCellClick(LPARAM lParam) {
  const int col = static_cast<int>(CGXTavrikGridWnd::CellColumn(lParam));
  const int row = static_cast<int>(CGXTavrikGridWnd::CellRow(lParam));
  CScene* scene = m_pDocument ? m_pDocument->GetScene() : nullptr;
  if (!scene) return;
  if (col != m_nSelectedColumn) {
    ObjectArray selected;
    scene->GetSelectedObjects(selected);
    for (int i = 0; i < selected.GetSize(); ++i) selected.GetAt(i)->SetSelected(false);
    m_nSelectedColumn = col;
  }
  m_nSelectedRow = row;
  SelectRowObject(row, true);
  // The document owns the selected sequence and shows its state; the rows'
  // selection is the scene's, which the table paints.
  m_pDocument->ShowSequence(col >= kFirstSequenceColumn ? col - kFirstSequenceColumn : -1);
  PaintGrid();
}

void CNewAnimationDefinitionDlg::OnCellDoubleClick() {
  if (!m_pDocument) return;
  CQor3DAnimation* animation = m_pDocument->GetCurrentAnimation();
  if (!animation) {
    AfxMessageBox("Please select an animation sequence first before editing the object detail", MB_OK);
    return;
  }
  CScene* scene = m_pDocument->GetScene();
  CQor3DObject* target = SelectRowObject(m_nSelectedRow, false);
  if (m_nSelectedRow < 1 || !target) return;
  // The editors may rename the object they edit.
  const CString name = target->GetName();

  double pastePosition[3], pasteSize[3], pasteRotation[3], pasteMatrix[16];
  m_pDocument->GetPastePosition(pastePosition[0], pastePosition[1], pastePosition[2]);
  m_pDocument->GetPasteSize(pasteSize[0], pasteSize[1], pasteSize[2]);
  m_pDocument->GetPasteRotation(pasteRotation[0], pasteRotation[1], pasteRotation[2], pasteMatrix);
  bool accepted = true;
  ObjectArray selected;
  scene->GetSelectedObjects(selected);
  std::vector<CQor3DObject*> edited{target};
  edited.insert(edited.end(), selected.begin(), selected.end());

  // The editor writes the records of the selected objects (and may rename
  // the one it edits) within one edit of the document: OK closes it,
  // Cancel drops it with all it wrote.
  CDocumentEdit edit = m_pDocument->OpenEdit();
  edit.KeepName(target);
  // The person waits for the dialog: the picture of the first click follows
  // it.
  if (CDocumentView* view = m_pDocument->GetView()) view->DrawAfterIdle();
  if (m_nSelectedColumn == kInitialColumn) {
    if (CQor3DAnimationInitialSpot* spot = edit.Spot(target))
      accepted =
          m_initialPositionEditor && m_initialPositionEditor(spot, selected, animation, pastePosition,
                                                             pasteRotation, pasteSize, pasteMatrix, edit);
  } else if (m_nSelectedColumn >= kFirstSequenceColumn) {
    // A column or a step that is not there is no target.
    const int q = m_nSelectedColumn - kFirstSequenceColumn;
    const CQor3DAnimationSequence* sequence =
        q < animation->GetSequenceCount() ? animation->GetSequenceAt(q) : nullptr;
    CQor3DAnimationSimulStep* step = sequence ? edit.Step(q, target) : nullptr;
    if (!step) {
      edit.Cancel();
      target->SetSelected(false);
      PaintGrid();
      return;
    }
    const CString caption =
        CObjectDialogFactory::SequenceCaption(m_pDocument->GetSequenceIndex(), sequence->GetLength());
    accepted = m_stepEditor && m_stepEditor(step, selected, q, animation, pastePosition, caption, edit);
    // A step that turns about a pivot takes its object's matrix. A value
    // equal to the one stored keeps the stored bits: the evaluation may give
    // -0.0 where the file held 0.0, and a dialog confirmed unchanged leaves
    // the document as it was.
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      CQor3DAnimationSimulStep* own = edit.Step(q, object);
      if (own && (own->GetKind() == CQor3DAnimationSimulStep::kRotateAbout ||
                  own->GetKind() == CQor3DAnimationSimulStep::kOrbit)) {
        double matrix[16];
        std::copy(own->GetMatrix(), own->GetMatrix() + 16, matrix);
        for (int v = 0; v < 16; ++v) StoreIfChanged(matrix[v], object->GetMatrix()[v]);
        own->SetMatrix(matrix);
      }
    }
  } else {
    scene->DeselectAll();
  }
  if (!accepted) {
    // A cancelled editor changes nothing: what was written, the turning
    // steps' matrices included, goes back, and the objects show the column
    // as it was. They are shown as a click shows them, from the states the
    // view kept: a Cancel that put records back is counted by the document,
    // and the view then plays anew; one that found nothing written (the
    // common case) costs no evaluation from the first sequence, which at
    // tens of thousands of objects took longer than the picture.
    if (CDocumentView* view = m_pDocument->GetView()) view->RefreshAfterEdit(false);
    edit.Cancel();
    m_pDocument->ShowSequence(m_pDocument->GetSequenceIndex());
  } else {
    const int from = std::max(m_pDocument->GetSequenceIndex() + 1, 0);
    // The editors change the records of the selected objects only, in the
    // column edited and (carried forward) the ones after it: the objects
    // are shown from the states before it.
    edit.Add(CDocumentChange::Records(
        edited, std::min(std::max(m_nSelectedColumn, kInitialColumn) - kFirstSequenceColumn, from)));
    m_pDocument->ShowEditedColumnEnd(m_nSelectedColumn);
    const std::vector<CQor3DObject*> carried(selected.begin(), selected.end());
    m_pDocument->CarryForward(edit, carried, from,
                              CPlorvaneDoc::kCarryPositions | CPlorvaneDoc::kCarryRotations);
    if (CDocumentView* view = m_pDocument->GetView()) view->RefreshAfterEdit(true);
    const bool renamed = target->GetName().str() != name.str();
    // The Object Definition list lists names: it refills for a new one.
    if (renamed) edit.Add(CDocumentChange::Objects());
    edit.Close();
    if (!renamed) {
      CDocumentFrame* frame = m_pDocument->GetFrame();
      if (CDefinedObjectsDlg* objects = frame ? frame->GetObjectDefinitionDlg() : nullptr)
        objects->SyncSelectionFromScene();
    }
  }
  // The edited object's row shows it no longer selected.
  target->SetSelected(false);
  PaintGrid();
}

bool CNewAnimationDefinitionDlg::PreTranslateMessage(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP && type != wxEVT_CHAR)
    return false;
  auto* key = dynamic_cast<wxKeyEvent*>(&event);
  if (key && key->GetKeyCode() == WXK_CONTROL) m_bCtrlDown = type != wxEVT_KEY_UP;
  // Page Up and Page Down scroll the rows, as in any list; the selection
  // stays.
  if (key && m_pGrid && (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN)) {
    if (key->GetKeyCode() == WXK_PAGEDOWN || key->GetKeyCode() == WXK_NUMPAD_PAGEDOWN)
      m_pGrid->ScrollRowPages(1);
    if (key->GetKeyCode() == WXK_PAGEUP || key->GetKeyCode() == WXK_NUMPAD_PAGEUP)
      m_pGrid->ScrollRowPages(-1);
  }
  return true;
}
