#pragma once
// The Object Definition pane's dialog: the scene's objects by name, with
// Edit, Copy Properties and Delete. The list shows the document it was last
// refreshed from; the buttons' work comes with the object editing.

#include <wx/panel.h>

class CPlorvaneDoc;
class wxListBox;

class CDefinedObjectsDlg : public wxPanel {
 public:
  static constexpr int IDD = 500;
  static constexpr int IDC_OBJECT_LIST = 6000;

  explicit CDefinedObjectsDlg(wxWindow* parent);

  // One row per object of the document's scene, in list order; null empties
  // the list.
  void RefreshObjectList(CPlorvaneDoc* doc);
  CPlorvaneDoc* GetDocument() const { return m_pDoc; }
  wxListBox* GetObjectList() const { return m_listObjects; }

 private:
  CPlorvaneDoc* m_pDoc = nullptr;
  wxListBox* m_listObjects = nullptr;
};
