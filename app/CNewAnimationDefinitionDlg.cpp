#include "CNewAnimationDefinitionDlg.h"

#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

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
#include "CDocumentView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CResources.h"
#include "CScene.h"
#include "CTextCodec.h"
#include "CWndMessageEvent.h"
#include "MessageBox.h"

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
  m_pGrid->SetStyleRange(CGXRange().SetCols(1, 2), CellStyle(RGB(200, 200, 200)).SetValue(""));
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
  if (change.Has(CDocumentChange::kDocument)) {
    RelayoutAndSelectInitialColumn();
    ResetTimeline();
  } else if (change.Has(CDocumentChange::kCurrentAnimation)) {
    ShowNewAnimation();
  } else if (change.Has(CDocumentChange::kSequences)) {
    // The document moved the columns with the sequences already and let
    // the empty ones go; the ones it names show other records, and other
    // lengths lay the columns out anew.
    if (change.Has(CDocumentChange::kLengths)) m_bRelayoutColumns = true;
    RefreshSequences(change.GetFromSequence(), change.GetToSequence());
    m_bRelayoutColumns = false;
  } else if (change.Has(CDocumentChange::kLengths)) {
    // Lengths show in the headers and widths; sequences that came or went
    // bring their columns.
    RefreshLengths();
  } else if (change.Has(CDocumentChange::kRecords)) {
    if (change.GetObjects().empty())
      RefreshSequences(change.GetFromSequence(), std::numeric_limits<int>::max());
    else
      RefreshObjects(change.GetObjects(), change.GetFromSequence());
  } else if (change.Has(CDocumentChange::kObjects) || change.Has(CDocumentChange::kRegistered)) {
    RefreshObjectRows();
  }
}

void CNewAnimationDefinitionDlg::ResetTimeline() {
  if (m_ctrlTimeline) m_ctrlTimeline->SetValue(0);
  if (m_percent) m_percent->SetLabel("0%");
  if (m_sequence) m_sequence->SetLabel("Current Sequence: ");
}

void CNewAnimationDefinitionDlg::AnnounceOwnEdit() {
  if (m_pDocument) m_pDocument->Announce(CDocumentChange::Sequences().ShownBy(this));
}

int CNewAnimationDefinitionDlg::SequenceCount() const {
  CQor3DAnimation* animation = m_pDocument ? m_pDocument->GetCurrentAnimation() : nullptr;
  return animation ? animation->GetSequenceCount() : 0;
}

void CNewAnimationDefinitionDlg::SelectInitialColumn() {
  if (!m_pDocument) return;
  m_nSelectedColumn = kInitialColumn;
  ShowSelectedColumn();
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
  CQor3DObject* target = nullptr;
  CQor3DObject* last = nullptr;
  int selected = 0;
  int number = 0;
  CQor3DObjectList* objects = scene->GetObjectList();
  for (double i = 0; i < objects->GetSize(); i += 1) {
    CQor3DObject* object = objects->GetAt(i);
    if (!object) continue;
    if (++number == row) {
      target = object;
      object->SetSelected(toggle ? !object->IsSelected() : true);
    }
    if (object->IsSelected()) {
      ++selected;
      last = object;
    }
  }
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
  // A click writes nothing: the view's player replays from what it kept.
  if (m_pDocument) m_pDocument->ShowChosenColumnEnd(m_nSelectedColumn);
  PaintGrid();
  m_pDocument->SetSequenceIndex(col >= kFirstSequenceColumn ? col - kFirstSequenceColumn : -1);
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

  if (m_nSelectedColumn == kInitialColumn) {
    if (CQor3DAnimationInitialSpot* spot = animation->FindSpot(target)) {
      accepted = m_initialPositionEditor && m_initialPositionEditor(spot, selected, animation, pastePosition,
                                                                    pasteRotation, pasteSize, pasteMatrix);
    }
    ShowSelectedColumn();
  } else if (m_nSelectedColumn >= kFirstSequenceColumn) {
    // A column or a step that is not there is no target.
    const int q = m_nSelectedColumn - kFirstSequenceColumn;
    CQor3DAnimationSequence* sequence =
        q < animation->GetSequenceCount() ? animation->GetSequenceAt(q) : nullptr;
    CQor3DAnimationSimulStep* step = sequence ? sequence->FindStep(target) : nullptr;
    if (!step) {
      target->SetSelected(false);
      PaintGrid();
      return;
    }
    const CString caption =
        CObjectDialogFactory::SequenceCaption(m_pDocument->GetSequenceIndex(), sequence->GetLength());
    accepted = m_stepEditor && m_stepEditor(step, selected, q, animation, pastePosition, caption);
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DObject* object = selected.GetAt(i);
      CQor3DAnimationSimulStep* own = sequence->FindStep(object);
      if (own && (own->GetKind() == CQor3DAnimationSimulStep::kRotateAbout ||
                  own->GetKind() == CQor3DAnimationSimulStep::kOrbit))
        own->SetMatrix(object->GetMatrix());
    }
  } else {
    scene->DeselectAll();
  }
  ShowSelectedColumn();

  if (accepted) {
    for (int k = std::max(m_pDocument->GetSequenceIndex() + 1, 0); k < animation->GetSequenceCount(); ++k) {
      CQor3DAnimationSequence* sequence = animation->GetSequenceAt(k);
      if (!sequence) continue;
      for (int i = 0; i < selected.GetSize(); ++i) {
        CQor3DObject* object = selected.GetAt(i);
        CQor3DAnimationSimulStep* step = sequence->FindStep(object);
        if (!step) continue;
        if (m_pDocument->GetPropagatePositionsOn())
          step->SetX(object->GetPositionX())
              .SetY(object->GetSettablePositionY())
              .SetZ(object->GetPositionZ());
        if (m_pDocument->GetPropagateRotationsOn()) {
          step->SetRotationX(0).SetRotationY(0).SetRotationZ(0);
          step->SetMatrix(object->GetMatrix());
        }
      }
    }
  }

  // A cancelled editor changed nothing: the document stays as it was.
  if (CDocumentView* view = m_pDocument->GetView()) view->RefreshAfterEdit(accepted);
  // The Object Definition list lists names: it refills for a new one, and
  // otherwise only shows the selection.
  CDocumentFrame* frame = m_pDocument->GetFrame();
  if (target->GetName().str() != name.str())
    m_pDocument->Announce(CDocumentChange::Objects());
  else if (CDefinedObjectsDlg* objects = frame ? frame->GetObjectDefinitionDlg() : nullptr)
    objects->SyncSelectionFromScene();
  // The editors change the records of the selected objects only, in the
  // column edited and (carried forward) the ones after it; a cancelled
  // edit changes none that the table shows. One refresh shows it all.
  std::vector<CQor3DObject*> edited{target};
  for (int i = 0; i < selected.GetSize(); ++i) edited.push_back(selected.GetAt(i));
  if (!accepted)
    RefreshSequences(0, -1);
  else
    RefreshSequences(std::min(std::max(m_nSelectedColumn, kInitialColumn) - kFirstSequenceColumn,
                              m_pDocument->GetSequenceIndex() + 1),
                     std::numeric_limits<int>::max(), &edited);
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
