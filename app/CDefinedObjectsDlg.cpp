#include "CDefinedObjectsDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/xrc/xmlres.h>

#include "CPlorvaneDoc.h"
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
}

void CDefinedObjectsDlg::EnableDelete(bool on) {
  if (m_btnDelete) m_btnDelete->Enable(on);
}

void CDefinedObjectsDlg::SyncSelectionFromScene() {
  if (!m_listObjects || !m_pDoc || !m_pDoc->GetScene()) return;
  CScene* scene = m_pDoc->GetScene();
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  scene->GetSelectedObjects(selected);
  for (unsigned row = 0; row < m_listObjects->GetCount(); ++row) {
    m_listObjects->Deselect(static_cast<int>(row));
    scene->SetHasSelection(FALSE);
  }
  for (int i = 0; i < selected.GetSize(); ++i) {
    const int row = m_listObjects->FindString(CTextCodec::ToWx(selected.GetAt(i)->GetName()), true);
    if (row == wxNOT_FOUND) continue;
    m_listObjects->SetSelection(row);
    scene->SetHasSelection(TRUE);
  }
}

bool CDefinedObjectsDlg::SelectAndEdit(CPlorvaneDoc* doc) {
  CQor3DObject* object = doc && doc->GetScene() ? doc->GetScene()->GetSelectedObject() : nullptr;
  if (!object) return false;
  if (m_listObjects) {
    const wxString name = CTextCodec::ToWx(object->GetName());
    for (unsigned row = 0; row < m_listObjects->GetCount(); ++row) {
      if (!m_listObjects->GetString(row).Lower().StartsWith(name.Lower())) continue;
      m_listObjects->SetSelection(static_cast<int>(row));
      break;
    }
  }
  OnEdit();
  return m_bEditAccepted;
}

void CDefinedObjectsDlg::OnEdit() {
  if (!m_pDoc) return;
  m_bEditAccepted = true;
  if (!m_pDoc->m_pCurrentAnimation) {
    AfxMessageBox("Please select an animation sequence first before editing the object detail");
    m_bEditAccepted = false;
    return;
  }
  // The position and movement dialogs come with the object editing; until
  // then nothing is edited, and nothing accepted.
  m_bEditAccepted = false;
}

void CDefinedObjectsDlg::RefreshObjectList(CPlorvaneDoc* doc) {
  m_pDoc = doc;
  if (!m_listObjects) return;
  m_listObjects->Clear();
  if (!doc || !doc->GetScene()) return;
  CQor3DObjectList* objects = doc->GetScene()->GetObjectList();
  for (double i = 0; i < objects->GetSize(); i += 1) {
    CQor3DObject* object = objects->GetAt(i);
    if (object) m_listObjects->Append(CTextCodec::ToWx(object->GetName()));
  }
}
