#include "CPlorvaneApp.h"

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/printdlg.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "CAboutDlg.h"
#include "CDocShell.h"
#include "CEndSignals.h"
#include "CHeapPolicy.h"
#include "CMainFrame.h"
#include "CMessageBox.h"
#include "CPlorvaneView.h"
#include "CProfileFile.h"
#include "CResources.h"
#include "CTextCodec.h"
#include "CViewPrintout.h"
#include "CWindowPlacement.h"
#include "CWxMessageBox.h"
#include "CommandIds.h"
#include "MessageBox.h"

CPlorvaneApp::CPlorvaneApp() {
  // Scroll bars are shown as bars, not as overlay indicators: an indicator
  // fades in and out whenever the pointer comes over a table, and each step
  // of the fade draws every cell on the screen again, for half a second
  // after a click, a drag or a dialog closing. Set before any window is
  // made; a person's own setting of it stands.
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
  // The memory an edit of a large document frees is the next frame's.
  CHeapPolicy::KeepFreedMemoryForReuse();
  AddCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
  AddCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}

CPlorvaneApp::~CPlorvaneApp() = default;

void CPlorvaneApp::IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {
wxString ConfigFolder() {
  wxString base;
  // XDG base directories: a relative value is to be ignored.
  if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !base.StartsWith("/"))
    base = wxFileName::GetHomeDir() + "/.config";
  return base;
}
}  // namespace

wxString CPlorvaneApp::ProfilePath() { return ConfigFolder() + "/dromlet/dromlet.conf"; }

wxString CPlorvaneApp::OldProfilePath() { return ConfigFolder() + "/" + kOldProfileFolder + "/Dromlet.ini"; }

bool CPlorvaneApp::PrepareProfile() {
  // What goes wrong here is said with the settings file's name when it is
  // opened, not in the toolkit's words.
  wxLogNull quiet;
  const wxString path = ProfilePath();
  if (!wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
  const wxString old = OldProfilePath();
  if (!wxFileName::FileExists(path) && wxFileName::FileExists(old)) wxCopyFile(old, path, false);
  return true;
}

std::optional<std::vector<CPlorvaneApp::KeptArgument>>& CPlorvaneApp::KeptArguments() {
  static std::optional<std::vector<KeptArgument>> arguments;
  return arguments;
}

void CPlorvaneApp::KeepCommandLine(int argc, char** argv) {
  std::vector<KeptArgument>& arguments = KeptArguments().emplace();
  for (int i = 1; i < argc; ++i) {
    // Read as the toolkit reads it a moment later.
    const wxWCharBuffer toolkit = wxConvLocal.cMB2WC(argv[i]);
    arguments.push_back({CTextCodec::FromFilePath(argv[i]),
                         toolkit ? std::optional<wxString>(toolkit.data()) : std::nullopt});
  }
}

wxArrayString CPlorvaneApp::ProgramArguments(const std::vector<KeptArgument>& kept,
                                             const wxArrayString& toolkit) {
  wxArrayString arguments;
  size_t next = 0;
  for (const KeptArgument& argument : kept) {
    if (!argument.toolkitName) {
      arguments.Add(argument.name);
    } else if (next < toolkit.size() && toolkit[next] == *argument.toolkitName) {
      arguments.Add(argument.name);
      ++next;
    }
  }
  return arguments;
}

bool CPlorvaneApp::OnInit() {
  CEndSignals::Watch([this](int signal) { EndBySignal(signal); });
  wxArrayString arguments;
  for (int i = 1; i < argc; ++i) arguments.Add(argv[i]);
  if (KeptArguments()) arguments = ProgramArguments(*KeptArguments(), arguments);
  if (!InitInstance(arguments)) return false;
  if (CEndSignals::Caught() != 0) EndBySignal(CEndSignals::Caught());
  return true;
}

bool CPlorvaneApp::InitInstance(const wxArrayString& arguments, bool showSplash) {
  // Before anything can ask the user a question, questions reach the screen.
  CWxMessageBox::Install();
  IgnoreFileSizeSignal();
  // A failed check inside the toolkit is logged, not shown as a dialog.
  wxSetAssertHandler([](const wxString& file, int line, const wxString& /*func*/, const wxString& cond,
                        const wxString& msg) {
    std::fprintf(stderr, "wx check failed at %s:%d: %s %s\n", file.utf8_str().data(), line,
                 cond.utf8_str().data(), msg.utf8_str().data());
  });
  // The toolkit's notes for its own developers (a focus it thinks a window
  // lost without having had it, and the like) are not for a person who
  // started the program from a terminal; warnings and errors still show.
  wxLog::SetComponentLevel("wx", wxLOG_Info);
  // Common controls, OLE, control containment and taskbar interaction have
  // no counterpart here.
  SetAppName("Dromlet");
  if (!CResources::Load()) {
    std::fprintf(stderr, "Dromlet: the resources under %s cannot be loaded\n",
                 CResources::Folder().utf8_str().data());
    return false;
  }
  // The profile, unless one is in place already. A settings file that
  // cannot serve is said once the window is up; the program goes on.
  wxString settingsProblem;
  if (!wxConfigBase::Get(false)) {
    PrepareProfile();
    wxConfigBase::Set(CProfileFile::Open(ProfilePath(), settingsProblem).release());
  }
  m_pHistory = std::make_unique<wxFileHistory>(kRecentFiles, wxID_FILE1);
  {
    wxConfigBase* profile = wxConfigBase::Get();
    const wxString oldPath = profile->GetPath();
    profile->SetPath("/Recent File List");
    m_pHistory->Load(*profile);
    profile->SetPath(oldPath);
  }

  CMainFrame::Options options;
  options.showSplash = showSplash;
  options.history = m_pHistory.get();
  options.app = this;
  m_pMainFrame = new CMainFrame(options);
  if (!m_pMainFrame->IsCreated()) {
    m_pMainFrame->Destroy();
    m_pMainFrame = nullptr;
    return false;
  }
  SetTopWindow(m_pMainFrame);
  m_pMainFrame->RestorePlacement(CWindowPlacement::WorkAreas());
  m_pMainFrame->Show(true);
  m_pMainFrame->DragAcceptFiles(true);
  // The view sets up its OpenGL, with its start camera, before the first
  // document: a document opened from the command line is then seen from the
  // front like any other, not from the start camera's spot among its
  // objects.
  if (CPlorvaneView* view = m_pMainFrame->GetActiveView()) {
    for (int tries = 0; tries < 100 && !view->InitOpenGL(); ++tries) {
      wxYield();
      wxMilliSleep(10);
    }
  }

  // The first document: the one named on the command line, else a new one.
  wxString document;
  for (const wxString& argument : arguments)
    if (!argument.StartsWith("-")) {
      document = argument;
      break;
    }
  CDocShell* shell = m_pMainFrame->GetDocShell();
  // A file that cannot be read has shown why; a new document takes its place,
  // as the document is not ready for commands before its first New or Open.
  if (document.empty() || !shell->OpenDocumentFile(document)) shell->NewDocument();
  if (!settingsProblem.empty())
    AfxMessageBox(CTextCodec::FromWx(settingsProblem), MB_OK | MB_ICONEXCLAMATION);
  m_started = true;
  return true;
}

int CPlorvaneApp::OnExit() {
  if (m_pHistory && wxConfigBase::Get(false)) {
    wxConfigBase* profile = wxConfigBase::Get();
    profile->SetPath("/Recent File List");
    m_pHistory->Save(*profile);
    profile->SetPath("/");
    profile->Flush();
  }
  return wxApp::OnExit();
}

void CPlorvaneApp::OnAppAbout() {
  CAboutDlg about(m_pMainFrame);
  about.ShowModal();
}

void CPlorvaneApp::OnFilePrintSetup() {
  // The settings chosen here are those the next print and preview use.
  wxPageSetupDialog dialog(m_pMainFrame, &CViewPrintout::PageSetup());
  if (dialog.ShowModal() == wxID_OK) CViewPrintout::PageSetup() = dialog.GetPageSetupDialogData();
}
