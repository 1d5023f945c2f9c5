#include "CFileChooser.h"

#include <wx/filedlg.h>

CFileChooser::Handler& CFileChooser::Current() {
  static Handler handler;
  return handler;
}

CFileChooser::Handler CFileChooser::SetHandler(Handler handler) {
  Handler previous = Current();
  Current() = std::move(handler);
  return previous;
}

wxString CFileChooser::Choose(wxWindow* parent, bool save, const wxString& defaultName) {
  if (const Handler handler = Current()) return handler(save, defaultName);
  // The dialog asks nothing about existing files: the caller adds the
  // extension first and asks about the file actually written.
  const long style = save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  wxFileDialog dialog(parent, save ? "Save As" : "Open", wxEmptyString, defaultName, Filter(), style);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  return dialog.GetPath();
}

wxString& CFileChooser::LastTitleRef() {
  static wxString title;
  return title;
}

wxString CFileChooser::ChooseFile(wxWindow* parent, bool saveForm, const char* filter,
                                  const char* defaultExtension, const wxString& title) {
  LastTitleRef() = title.empty() ? wxString(saveForm ? "Save As" : "Open") : title;
  if (const Handler handler = Current()) return handler(saveForm, wxString());
  wxFileDialog dialog(parent, LastTitleRef(), wxEmptyString, wxEmptyString, filter,
                      saveForm ? wxFD_SAVE : wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  wxString path = dialog.GetPath();
  if (saveForm && defaultExtension && *defaultExtension && path.Find('.', true) <= path.Find('/', true))
    path += wxString(".") + defaultExtension;
  return path;
}
