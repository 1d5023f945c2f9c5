#pragma once
// One docked pane: it hosts one dialog, a panel that fills its client area.
// The dialog is a child window, so it goes with the pane.

#include <wx/panel.h>

class CDockableDialogWrapper : public wxPanel {
 public:
  CDockableDialogWrapper(wxWindow* parent, int id, const wxString& caption);

  void SetDialogID(unsigned int id) { m_nDialogID = id; }
  unsigned int GetDialogID() const { return m_nDialogID; }
  // The pane hosts the dialog from now on (re-parented into the pane).
  void SetDialog(wxWindow* dialog);
  wxWindow* GetDialog() const { return m_pDialog; }
  const wxString& GetCaption() const { return m_caption; }

 private:
  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxWindow* m_pDialog = nullptr;
  unsigned int m_nDialogID = 0;
  wxString m_caption;
};
