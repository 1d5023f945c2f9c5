/*
 * Holds the chooser's state in function-local statics (the handler, the document folder, the last
 * folder and the last title), each made on first use. Choose and ChooseFile ask the installed
 * handler when there is one, else show a wxFileDialog that starts at StartFolder. Every answer
 * passes through Chosen, so the next dialog starts in that file's folder.
 */
#include "CFileChooser.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

CFileChooser::Handler& CFileChooser::Current() {
  static Handler handler;
  return handler;
}

CFileChooser::Handler CFileChooser::SetHandler(Handler handler) {
  // Copied before the replacement so the caller can install it again later.
  Handler previous = Current();
  Current() = std::move(handler);
  return previous;
}

wxString& CFileChooser::DocumentFolderRef() {
  static wxString folder;
  return folder;
}

wxString& CFileChooser::LastFolderRef() {
  static wxString folder;
  return folder;
}

void CFileChooser::SetDocumentFolder(const wxString& folder) { DocumentFolderRef() = folder; }

wxString CFileChooser::StartFolder() {
  return DocumentFolderRef().empty() ? LastFolderRef() : DocumentFolderRef();
}

wxString CFileChooser::Chosen(const wxString& path) {
  // GetPath drops the file name: "/home/a/scene.x" leaves "/home/a".
  if (!path.empty()) LastFolderRef() = wxFileName(path).GetPath();
  return path;
}

wxString CFileChooser::Choose(wxWindow* parent, bool save, const wxString& defaultName) {
  // The handler is called through a copy, so a handler that installs another one while it runs is
  // not destroyed mid-call.
  if (const Handler handler = Current()) return Chosen(handler(save, defaultName));
  // The dialog asks nothing about existing files: the caller adds the
  // extension first and asks about the file actually written.
  const long style = save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  wxFileDialog dialog(parent, save ? "Save As" : "Open", StartFolder(), defaultName, Filter(), style);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  return Chosen(dialog.GetPath());
}

wxString& CFileChooser::LastTitleRef() {
  static wxString title;
  return title;
}

wxString CFileChooser::ChooseFile(wxWindow* parent, bool saveForm, const char* filter,
                                  const char* defaultExtension, const wxString& title, int filterIndex) {
  LastTitleRef() = title.empty() ? wxString(saveForm ? "Save As" : "Open") : title;
  if (const Handler handler = Current()) return Chosen(handler(saveForm, wxString()));
  wxFileDialog dialog(parent, LastTitleRef(), StartFolder(), wxEmptyString, filter,
                      saveForm ? wxFD_SAVE : wxFD_OPEN);
  dialog.SetFilterIndex(filterIndex);
  if (dialog.ShowModal() != wxID_OK) return wxString();
  wxString path = dialog.GetPath();
  // Find gives -1 when the character is absent. "/home/a/scene" has '.' at -1 and '/' at 7, so the
  // extension is added. In "/home/a.b/scene" the '.' at 7 comes before the '/' at 9, so it is
  // added too. "/home/a/scene.x" has '.' at 13 after '/' at 7 and is kept.
  if (saveForm && defaultExtension && *defaultExtension && path.Find('.', true) <= path.Find('/', true))
    path += wxString(".") + defaultExtension;
  return Chosen(path);
}
