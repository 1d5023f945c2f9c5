#pragma once
// The Object Definition pane's dialog: the scene's objects by name, with
// Edit, Copy Properties and Delete. The list shows the document it was last
// refreshed from; the buttons' work comes with the object editing.

#include <wx/panel.h>

class CPlorvaneDoc;
class wxButton;
class wxListBox;

class CDefinedObjectsDlg : public wxPanel {
 public:
  static constexpr int IDD = 500;
  static constexpr int IDC_OBJECT_LIST = 6000;
  static constexpr int IDC_DELETE = 6017;

  explicit CDefinedObjectsDlg(wxWindow* parent);

  // One row per object of the document's scene, in list order; null empties
  // the list.
  void RefreshObjectList(CPlorvaneDoc* doc);
  CPlorvaneDoc* GetDocument() const { return m_pDoc; }
  wxListBox* GetObjectList() const { return m_listObjects; }
  wxButton* GetDeleteButton() const { return m_btnDelete; }

  // After the view picked: the rows of the scene's selected objects are
  // marked, the others not, and the scene's has-selection flag says whether
  // a row was marked (an empty list leaves it as it was).
  void SyncSelectionFromScene();
  // The view's double click on an object: its row is selected and its edit
  // runs; true when the edit was accepted. False when the scene has no
  // selected object.
  bool SelectAndEdit(CPlorvaneDoc* doc);
  // The Delete button follows whether objects are selected.
  void EnableDelete(bool on);

 private:
  // Edit: the detail dialog of the selected object for the current
  // animation. Sets m_bEditAccepted.
  void OnEdit();

  CPlorvaneDoc* m_pDoc = nullptr;
  wxListBox* m_listObjects = nullptr;
  wxButton* m_btnDelete = nullptr;
  bool m_bEditAccepted = true;
};
