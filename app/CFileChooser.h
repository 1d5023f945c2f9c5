#pragma once
// Where the program asks for a file name. The application shows the file
// dialog; tests install a handler that answers from a script. The dialog
// starts in the current document's folder, else in the folder of the last
// file chosen.

#include <wx/string.h>

#include <functional>

class wxWindow;

class CFileChooser {
 public:
  // save: a name to write to, as typed (the caller adds the extension and
  // asks about a file it would replace); else an existing file. The answer
  // is the path, empty when the user cancelled.
  using Handler = std::function<wxString(bool save, const wxString& defaultName)>;

  // Installs a handler and returns the one it replaces; an empty handler
  // brings back the file dialog.
  static Handler SetHandler(Handler handler);
  static wxString Choose(wxWindow* parent, bool save, const wxString& defaultName);
  // Any file through the filter, in the dialog's open or save form, with no
  // default name and nothing asked. In the save form a name typed without
  // an extension gets the default extension, when one is given. The handler
  // is asked with no default name.
  // A title, when given, replaces "Open" or "Save As"; LastTitle keeps the
  // last one asked for, also when a handler answers. The dialog opens on the
  // filter's entry at filterIndex (from 0).
  static wxString ChooseFile(wxWindow* parent, bool saveForm, const char* filter,
                             const char* defaultExtension = nullptr, const wxString& title = wxString(),
                             int filterIndex = 0);
  static const wxString& LastTitle() { return LastTitleRef(); }
  // The folder of the document now open; empty while it is untitled.
  static void SetDocumentFolder(const wxString& folder);
  // Where the next dialog starts: the document's folder, else the folder of
  // the last file chosen (by the dialog or a handler); empty before any.
  static wxString StartFolder();
  // The documents' filter.
  static const char* Filter() {
    return "Plorvane Files (*.3DQorAnimation)|*.3DQorAnimation|All Files (*.*)|*";
  }

 private:
  static Handler& Current();
  static wxString& LastTitleRef();
  static wxString& DocumentFolderRef();
  static wxString& LastFolderRef();
  // Notes the folder of a file chosen; an empty answer notes nothing.
  static wxString Chosen(const wxString& path);
};
