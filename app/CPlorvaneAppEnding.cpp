// How the program ends when the system asks it to (a signal), with no
// person at the screen to answer a question.

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/filename.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "CDataFolder.h"
#include "CDocShell.h"
#include "CEndSignals.h"
#include "CMainFrame.h"
#include "CMessageBox.h"
#include "CPlorvaneApp.h"
#include "CPlorvaneDoc.h"
#include "CTextCodec.h"
#include "CWxMessageBox.h"
#include "MessageBox.h"

namespace {

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

// A message goes to stderr; a question is answered Cancel, or No where it
// has no Cancel, so that nothing is done that a person did not ask for.
int AnswerNobodyIsThere(const CString& text, const CString& /*caption*/, UINT type) {
  std::fprintf(stderr, "Dromlet: %s\n", text.GetString());
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

}  // namespace

void CPlorvaneApp::KeepUnsavedWork(int signal) {
  CPlorvaneDoc* doc = m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
  CDocShell* shell = m_pMainFrame ? m_pMainFrame->GetDocShell() : nullptr;
  if (!doc || !shell || !doc->IsModified()) return;
  // As careful editors do when they are ended (they keep their buffers
  // aside): the person's own file is not overwritten with work they did
  // not choose to save, and the work is not lost either.
  const wxString stem = wxFileName(shell->GetTitle()).GetName();
  const wxString name =
      "Recovered/" + stem + " (unsaved " + wxDateTime::Now().Format("%Y-%m-%d %H-%M-%S") + ").3DQorAnimation";
  CString path;
  CString error;
  if (!CDataFolder::PrepareFile(CTextCodec::ToFilePath(name), &path, &error)) {
    std::fprintf(stderr, "Dromlet: ended by %s; the unsaved changes could not be kept: %s\n",
                 SignalName(signal), error.GetString());
    return;
  }
  if (doc->OnSaveDocument(path))
    std::fprintf(stderr, "Dromlet: ended by %s; the unsaved changes to %s are kept in %s\n",
                 SignalName(signal), CTextCodec::FromWx(shell->GetTitle()).GetString(), path.GetString());
}

void CPlorvaneApp::EndBySignal(int signal) {
  CMessageBox::SetHandler(AnswerNobodyIsThere);
  KeepUnsavedWork(signal);
  // A message box runs a loop of the toolkit's own that nothing here can
  // end: the program ends from inside it, as the normal way out would.
  if (CWxMessageBox::Showing()) {
    OnExit();
    std::fflush(nullptr);
    std::_Exit(CEndSignals::Finish(1));
  }
  // During start-up the frame is not ready yet; start-up ends first.
  if (!m_started || !m_pMainFrame) return;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(window))
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  // Forced: the close asks nothing. The loop is told to end as well: the
  // window's deletion waits for the loop to be idle, which a wake-up from a
  // signal does not bring.
  m_pMainFrame->Close(true);
  ExitMainLoop();
}
