#include "CDefinedObjectsDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <vector>

#include "CDocumentChange.h"
#include "CDocumentEdit.h"
#include "CDocumentFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CObjectDialogFactory.h"
#include "CObjectListSelection.h"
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
#include "MessageBox.h"

CDefinedObjectsDlg::CDefinedObjectsDlg(wxWindow* parent) {
  CResources::Load();
  wxXmlResource::Get()->LoadPanel(this, parent, wxString::Format("%d", IDD));
  m_listObjects = dynamic_cast<wxListBox*>(FindWindow(IDC_OBJECT_LIST));
  m_btnDelete = dynamic_cast<wxButton*>(FindWindow(IDC_DELETE));
  EnableDelete(false);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, IDC_EDIT);
  Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) {}, IDC_UNUSED);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopyProperties(); }, IDC_COPY_PROPERTIES);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, IDC_DELETE);
  Bind(wxEVT_LISTBOX, &CDefinedObjectsDlg::OnListEvent, this, IDC_OBJECT_LIST);
  Bind(wxEVT_LISTBOX_DCLICK, &CDefinedObjectsDlg::OnListEvent, this, IDC_OBJECT_LIST);
  for (int id : {IDC_EDIT, IDC_COPY_PROPERTIES, IDC_DELETE})
    if (wxWindow* button = FindWindow(id)) m_buttons.emplace_back(button, button->GetPosition());
  Bind(wxEVT_SIZE, &CDefinedObjectsDlg::OnSize, this);
}

void CDefinedObjectsDlg::OnSize(wxSizeEvent& event) {
  event.Skip();
  const int height = GetClientSize().y;
  const int margin = FromDIP(4);
  if (m_listObjects) {
    const wxPoint at = m_listObjects->GetPosition();
    m_listObjects->SetSize(at.x, at.y, m_listObjects->GetSize().x,
                           std::max(FromDIP(40), height - at.y - margin));
  }
  if (m_buttons.empty()) return;
  const wxWindow* last = m_buttons.back().first;
  if (m_buttons.back().second.y + last->GetSize().y + margin <= height) {
    for (const auto& [button, place] : m_buttons) button->Move(place);
    return;
  }
  // Lower than the layout: the buttons stack from the top with even gaps.
  int total = 0;
  for (const auto& entry : m_buttons) total += entry.first->GetSize().y;
  const int gap = std::max(FromDIP(2), (height - total) / static_cast<int>(m_buttons.size() + 1));
  int y = gap;
  for (const auto& [button, place] : m_buttons) {
    button->Move(place.x, y);
    y += button->GetSize().y + gap;
  }
}

void CDefinedObjectsDlg::EnableDelete(bool on) {
  if (m_btnDelete) m_btnDelete->Enable(on);
}

void CDefinedObjectsDlg::OnListEvent(wxCommandEvent& event) {
  if (event.GetSelection() != wxNOT_FOUND) m_nCurrentRow = event.GetSelection();
  if (event.GetEventType() == wxEVT_LISTBOX_DCLICK)
    OnListDoubleClick();
  else
    OnListSelChange();
}

void CDefinedObjectsDlg::ShowSelectedColumn() {
  CDocumentFrame* frame = m_pDoc ? m_pDoc->GetFrame() : nullptr;
  if (CNewAnimationDefinitionDlg* controller = frame ? frame->GetAnimationControllerDlg() : nullptr)
    controller->ShowSelectedColumn();
}

void CDefinedObjectsDlg::OnDocumentChanged(const CDocumentChange& change) {
  if (change.Has(CDocumentChange::kObjects) || change.Has(CDocumentChange::kDocument))
    RefreshObjectList(m_pDoc);
}

void CDefinedObjectsDlg::RefreshObjectList(CPlorvaneDoc* doc) {
  if (m_listObjects) m_listObjects->Clear();
  if (m_pDoc && m_pDoc != doc) m_pDoc->RemoveListener(this);
  m_pDoc = doc;
  if (doc) doc->AddListener(this);
  if (!doc || !doc->GetScene() || !m_listObjects) return;
  CScene* scene = doc->GetScene();
  CQor3DObjectList* objects = scene->GetObjectList();
  if (objects->GetSize() < 1) {
    m_listObjects->Append(kNoObjects);
    return;
  }
  // The names go into the list in one call: the toolkit looks at the
  // list's whole selection for every call, once per name would take time
  // that grows with the square of the objects.
  wxArrayString names;
  for (double j = 0; j < objects->GetSize(); j += 1) {
    CQor3DObject* object = objects->GetAt(j);
    if (!object) continue;
    CString name = object->GetName();
    if (name.IsEmpty()) {
      name.Format(":%i", static_cast<int>(j));
      object->SetName(name);
    }
    names.Add(CTextCodec::ToWx(name));
  }
  m_listObjects->Append(names);
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  scene->GetSelectedObjects(selected);
  for (int i = 0; i < selected.GetSize(); ++i) {
    // The first row of that name, whatever its letter case.
    const int row = m_listObjects->FindString(CTextCodec::ToWx(selected.GetAt(i)->GetName()), false);
    if (row != wxNOT_FOUND) m_listObjects->SetSelection(row);
  }
}

void CDefinedObjectsDlg::OnListSelChange() {
  if (!m_pDoc || !m_pDoc->GetScene() || !m_listObjects) return;
  wxArrayInt rows;
  m_listObjects->GetSelections(rows);
  std::vector<int> selectedRows(rows.begin(), rows.end());
  std::sort(selectedRows.begin(), selectedRows.end());
  CObjectListSelection selection(m_pDoc->GetScene());
  const CObjectListSelection::Outcome outcome = selection.Apply(selectedRows, m_nCurrentRow);
  if (outcome.disableDelete) EnableDelete(false);
  if (outcome.enableDelete) EnableDelete(true);
  // A new selection changes nothing of the document.
  if (outcome.updateViews && m_pDoc) m_pDoc->OpenEdit().Add(CDocumentChange::Picture());
}

void CDefinedObjectsDlg::OnEdit() {
  if (!m_pDoc || !m_pDoc->GetScene()) return;
  m_bEditAccepted = true;
  if (!m_pDoc->GetCurrentAnimation()) {
    AfxMessageBox(kNoAnimation);
    m_bEditAccepted = false;
    return;
  }
  OnListSelChange();
  CScene* scene = m_pDoc->GetScene();
  CQor3DObject* object = scene->GetSelectedObject();
  if (!object) {
    m_bEditAccepted = false;
    return;
  }
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  scene->GetSelectedObjects(selected);
  std::vector<CQor3DObject*> edited{object};
  edited.insert(edited.end(), selected.begin(), selected.end());
  CObjectDialogFactory& dialogs = CObjectDialogFactory::Get();
  // The dialog writes the records of the objects (and may rename the one
  // it edits) within one edit of the document: OK closes it, Cancel drops
  // it with all it wrote.
  CDocumentEdit edit = m_pDoc->OpenEdit();
  edit.KeepName(object);
  // Without a spot or a step there is nothing to edit and no dialog opens.
  const CDocumentEdit::Target target = edit.TargetOf(object);
  const CString name = object->GetName();
  bool opened = false;
  bool accepted = false;
  if (target.spot) {
    opened = true;
    accepted = dialogs.EditInitialPosition(m_pDoc, edit, target.spot, &selected);
  } else if (target.step) {
    opened = true;
    accepted = dialogs.EditStep(m_pDoc, edit, m_pDoc->GetSequenceIndex(), target.step, &selected);
  }
  if (opened && !accepted) {
    m_bEditAccepted = false;
    // Apply may have moved the objects with their spots: once the spots
    // are put back, the objects show where they stand again.
    const bool written = edit.Stored();
    edit.Cancel();
    if (written) m_pDoc->ShowSequence(m_pDoc->GetSequenceIndex());
  }
  // A new name refills the list, once the edit is told; otherwise its rows
  // only show the selection.
  if (object->GetName().str() != name.str())
    edit.Add(CDocumentChange::Objects());
  else
    SyncSelectionFromScene();
  if (opened && accepted) edit.Add(CDocumentChange::Records(std::move(edited), -1));
}

void CDefinedObjectsDlg::OnListDoubleClick() { OnEdit(); }

void CDefinedObjectsDlg::OnCopyProperties() {
  CScene* scene = m_pDoc ? m_pDoc->GetScene() : nullptr;
  CQor3DObject* object = scene ? scene->GetSelectedObject() : nullptr;
  if (!object) {
    MessageBox(kNoSelection, kSelectionError, MB_OK);
    return;
  }
  if (!CObjectDialogFactory::Get().ShowPositionInfo(object)) return;
  // The object's values at this moment, not those the dialog showed.
  m_pDoc->SetPastePosition(object->GetPositionX(), object->GetSettablePositionY(), object->GetPositionZ());
  m_pDoc->SetPasteRotation(object->GetRotationAngleX(), object->GetRotationAngleY(),
                           object->GetRotationAngleZ(), object->GetMatrix());
  m_pDoc->SetPasteSize(object->GetSizeX(), object->GetSizeY(), object->GetSizeZ());
}

void CDefinedObjectsDlg::OnDelete() {
  CScene* scene = m_pDoc ? m_pDoc->GetScene() : nullptr;
  if (!scene) return;
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  scene->GetSelectedObjects(selected);
  if (selected.GetSize() == 0) return;
  if (AfxMessageBox(kDeleteQuestion, MB_YESNO) != IDYES) return;
  // The list, the Animation Controller's rows (its selected row moving up
  // with them) and the drawing lose the deleted objects as the document
  // tells of them.
  m_pDoc->DeleteObjects(std::vector<CQor3DObject*>(selected.begin(), selected.end()));
}

void CDefinedObjectsDlg::SyncSelectionFromScene() {
  CScene* scene = m_pDoc ? m_pDoc->GetScene() : nullptr;
  if (!scene || !m_listObjects) return;
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  scene->GetSelectedObjects(selected);
  for (unsigned row = 0; row < m_listObjects->GetCount(); ++row) {
    m_listObjects->Deselect(static_cast<int>(row));
    scene->SetHasSelection(FALSE);
  }
  for (int i = 0; i < selected.GetSize(); ++i) {
    const int row = m_listObjects->FindString(CTextCodec::ToWx(selected.GetAt(i)->GetName()), false);
    if (row == wxNOT_FOUND) continue;
    m_listObjects->SetSelection(row);
    scene->SetHasSelection(TRUE);
  }
}

bool CDefinedObjectsDlg::SelectAndEdit(CPlorvaneDoc* doc) {
  CQor3DObject* object = doc && doc->GetScene() ? doc->GetScene()->GetSelectedObject() : nullptr;
  if (!object) return false;
  if (m_listObjects) {
    // The row that bears exactly the object's name: a row that only begins
    // with it ("Box 1" for "Box") is another object, which OK would write
    // into as well.
    const wxString name = CTextCodec::ToWx(object->GetName());
    for (unsigned row = 0; row < m_listObjects->GetCount(); ++row) {
      if (m_listObjects->GetString(row) != name) continue;
      m_listObjects->SetSelection(static_cast<int>(row));
      m_nCurrentRow = static_cast<int>(row);
      break;
    }
  }
  OnEdit();
  ShowSelectedColumn();
  return m_bEditAccepted;
}
