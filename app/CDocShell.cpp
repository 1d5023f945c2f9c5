#include "CDocShell.h"

#include <wx/filehistory.h>
#include <wx/filename.h>

#include "CFileChooser.h"
#include "CMainFrame.h"
#include "CPlorvaneDoc.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "MessageBox.h"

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
  return m_pathName.empty() ? wxString("Untitled") : wxFileName(m_pathName).GetFullName();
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
  m_pathName.clear();
  UpdateFrameTitle();
  return true;
}

bool CDocShell::OpenDocumentFile(const wxString& path) {
  const wxString full = wxFileName(path).GetAbsolutePath();
  const bool ok = m_pDoc->OnOpenDocument(CTextCodec::ToFilePath(full));
  m_pathName = ok ? full : wxString();
  if (ok && m_pHistory) m_pHistory->AddFileToHistory(full);
  UpdateFrameTitle();
  return ok;
}

bool CDocShell::SaveTo(const wxString& path) {
  if (!m_pDoc->OnSaveDocument(CTextCodec::ToFilePath(path))) return false;
  m_pathName = wxFileName(path).GetAbsolutePath();
  if (m_pHistory) m_pHistory->AddFileToHistory(m_pathName);
  UpdateFrameTitle();
  return true;
}

bool CDocShell::Save() { return m_pathName.empty() ? SaveAs() : SaveTo(m_pathName); }

bool CDocShell::SaveAs() {
  const wxString path = CFileChooser::Choose(m_pFrame, true, GetTitle());
  return !path.empty() && SaveTo(path);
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
