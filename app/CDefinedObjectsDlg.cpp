#include "CDefinedObjectsDlg.h"

#include <wx/listbox.h>
#include <wx/xrc/xmlres.h>

#include "CPlorvaneDoc.h"
#include "CQor3DObject.h"
#include "CResources.h"
#include "CScene.h"
#include "CTextCodec.h"

CDefinedObjectsDlg::CDefinedObjectsDlg(wxWindow* parent) {
  CResources::Load();
  wxXmlResource::Get()->LoadPanel(this, parent, wxString::Format("%d", IDD));
  m_listObjects = dynamic_cast<wxListBox*>(FindWindow(IDC_OBJECT_LIST));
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
