#pragma once
// The Object Definition pane's dialog: the scene's objects by name, one row
// per object, with its selection and the scene's kept in step both ways.
// Edit opens the selected object's position or movement dialog for the
// current animation, Copy Properties copies its placement into the paste
// buffer, Delete deletes the selected objects. The view and the Animation
// Controller call in as well.

#include <wx/panel.h>

#include <utility>
#include <vector>

#include "CDocumentListener.h"

class CPlorvaneDoc;
class wxButton;
class wxListBox;

class CDefinedObjectsDlg : public wxPanel, public CDocumentListener {
 public:
  static constexpr int IDD = 500;
  static constexpr int IDC_OBJECT_LIST = 6000;
  static constexpr int IDC_EDIT = 6001;
  static constexpr int IDC_UNUSED = 6002;
  static constexpr int IDC_COPY_PROPERTIES = 6003;
  static constexpr int IDC_DELETE = 6017;
  static constexpr const char* kNoObjects = "No Objects Defined";
  static constexpr const char* kNoAnimation =
      "Please select an animation sequence first before editing the object detail";
  static constexpr const char* kNoSelection =
      "No object selected. Please select an animation sequence first, then select the object needed";
  static constexpr const char* kSelectionError = "Selection Error";
  static constexpr const char* kDeleteQuestion =
      "Deleting the object(s) cannot be undone. Would you like to proceed with the object delete?";

  explicit CDefinedObjectsDlg(wxWindow* parent);

  // Refills the list from the document's scene, one row per object in list
  // order, and selects the rows of the selected objects; the list listens to
  // the document from then on. Null empties the list and forgets the
  // document.
  void RefreshObjectList(CPlorvaneDoc* doc);
  // Objects that came, went or were renamed, and New and Open, refill the
  // list.
  void OnDocumentChanged(const CDocumentChange& change) override;
  CPlorvaneDoc* GetDocument() const { return m_pDoc; }
  wxListBox* GetObjectList() const { return m_listObjects; }
  wxButton* GetDeleteButton() const { return m_btnDelete; }

  // The view has just picked: the rows of the scene's selected objects are
  // selected, the others not, and the scene's has-selection flag says
  // whether a row was (an empty list leaves it as it was).
  void SyncSelectionFromScene();
  // The view's double click on an object: its row is selected and Edit
  // runs. False when the scene has no selected object, else whether the
  // edit was accepted.
  bool SelectAndEdit(CPlorvaneDoc* doc);
  // The Delete button follows whether objects are selected.
  void EnableDelete(bool on);

  // The list's selection goes to the scene. The current row is the row the
  // list's last event named (a click toggles it).
  void OnListSelChange();
  void OnEdit();
  void OnListDoubleClick();
  void OnCopyProperties();
  void OnDelete();

  CPlorvaneDoc* m_pDoc = nullptr;
  wxListBox* m_listObjects = nullptr;
  // The outcome of the last Edit: false when it was refused or its dialog
  // was cancelled.
  bool m_bEditAccepted = true;

 private:
  void OnListEvent(wxCommandEvent& event);
  // The list takes the pane's height, and the buttons close up when the
  // pane is lower than the layout they were placed for, so that every one
  // shows whole.
  void OnSize(wxSizeEvent& event);
  // The Animation Controller shows its selected column's state again.
  void ShowSelectedColumn();

  wxButton* m_btnDelete = nullptr;
  int m_nCurrentRow = -1;
  // The buttons top to bottom, with the places the layout gave them.
  std::vector<std::pair<wxWindow*, wxPoint>> m_buttons;
};
