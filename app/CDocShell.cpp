#include "CDocShell.h"

#include <wx/filehistory.h>
#include <wx/filename.h>

#include "CFileChooser.h"
#include "CMainFrame.h"
#include "CPlorvaneDoc.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "MessageBox.h"

namespace {
// The extension every document is saved with.
const char* const kDocumentExtension = ".3DQorAnimation";

// A name typed without any extension gets the documents' one; a name with
// an extension of its own keeps it.
wxString WithDocumentExtension(const wxString& path) {
  if (path.Lower().EndsWith(wxString(kDocumentExtension).Lower())) return path;
  if (path.Find('.', true) > path.Find('/', true)) return path;
  return path + kDocumentExtension;
}

// Asked before an existing file is written over; true when the user agrees.
bool ConfirmReplace(const wxString& path) {
  CString question = CTextCodec::FromWx(wxFileName(path).GetFullName());
  question += " already exists.\nDo you want to replace it?";
  return AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) == IDYES;
}
}  // namespace

CDocShell::CDocShell(CMainFrame* frame, CPlorvaneDoc* doc, wxFileHistory* history)
    : m_pFrame(frame), m_pDoc(doc), m_pHistory(history) {
  AddCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  AddCommand(ID_FILE_SAVE, [this] { Save(); });
  AddCommand(ID_FILE_SAVE_AS, [this] { SaveAs(); });
  if (m_pHistory) {
    AddCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + static_cast<int>(m_pHistory->GetMaxFiles()) - 1,
                    [this](int id) { OnRecentFile(id - ID_FILE_MRU_FILE1); });
  }
}

wxString CDocShell::GetTitle() const {
  // A name that is not UTF-8 shows as its letters in the older code page.
  return m_pathName.empty() ? wxString("Untitled")
                            : CTextCodec::DisplayPath(wxFileName(m_pathName).GetFullName());
}

void CDocShell::UpdateFrameTitle() {
  if (m_pFrame)
    m_pFrame->SetTitle(GetTitle() + (m_pDoc->IsModified() ? "*" : "") + " - " + m_pFrame->GetAppTitle());
}

bool CDocShell::SaveModified() {
  if (!m_pDoc->IsModified()) return true;
  const CString question = CTextCodec::FromWx("Save changes to " + GetTitle() + "?");
  switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return Save();
    case IDNO:
      return true;
    default:
      return false;
  }
}

bool CDocShell::NewDocument() {
  if (!m_pDoc->OnNewDocument()) return false;
  SetPathName(wxString());
  UpdateFrameTitle();
  return true;
}

bool CDocShell::OpenDocumentFile(const wxString& path) {
  const wxString full = wxFileName(path).GetAbsolutePath();
  // A file that cannot be read leaves the document as it was, its name
  // and path included.
  if (!m_pDoc->OnOpenDocument(CTextCodec::ToFilePath(full))) return false;
  SetPathName(full);
  if (m_pHistory) m_pHistory->AddFileToHistory(full);
  UpdateFrameTitle();
  return true;
}

bool CDocShell::SaveTo(const wxString& path) {
  if (!m_pDoc->OnSaveDocument(CTextCodec::ToFilePath(path))) return false;
  SetPathName(wxFileName(path).GetAbsolutePath());
  if (m_pHistory) m_pHistory->AddFileToHistory(m_pathName);
  UpdateFrameTitle();
  return true;
}

void CDocShell::SetPathName(const wxString& path) {
  m_pathName = path;
  // The file choosers start in the document's folder.
  CFileChooser::SetDocumentFolder(path.empty() ? wxString() : wxFileName(path).GetPath());
}

bool CDocShell::Save() { return m_pathName.empty() ? SaveAs() : SaveTo(m_pathName); }

bool CDocShell::SaveAs() {
  // The extension is added here, after the chooser, so the question about a
  // file it would replace is asked about the name actually written. No asks
  // for another name, as the file dialog does.
  wxString name = GetTitle();
  for (;;) {
    const wxString chosen = CFileChooser::Choose(m_pFrame, true, name);
    if (chosen.empty()) return false;
    const wxString path = WithDocumentExtension(chosen);
    if (!wxFileName::FileExists(path) || ConfirmReplace(path)) return SaveTo(path);
    name = wxFileName(path).GetFullName();
  }
}

void CDocShell::OnFileNew() {
  if (SaveModified()) NewDocument();
}

void CDocShell::OnFileOpen() {
  const wxString path = CFileChooser::Choose(m_pFrame, false, wxString());
  if (!path.empty() && SaveModified()) OpenDocumentFile(path);
}

void CDocShell::OnRecentFile(int index) {
  if (!m_pHistory || index < 0 || index >= static_cast<int>(m_pHistory->GetCount())) return;
  const wxString path = m_pHistory->GetHistoryFile(index);
  if (!SaveModified()) return;
  // A file that is gone leaves the list, as the framework does.
  if (!OpenDocumentFile(path) && !wxFileName::FileExists(path)) m_pHistory->RemoveFileFromHistory(index);
}
