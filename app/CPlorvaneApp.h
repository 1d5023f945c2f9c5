#pragma once
// The application: start-up, the profile with the recent-file list, and the
// application commands New, Open, Print Setup and About.

#include <wx/app.h>

#include <memory>
#include <optional>
#include <vector>

#include "CCommandTarget.h"

class CMainFrame;
class wxFileHistory;
class wxPageSetupDialogData;

class CPlorvaneApp : public wxApp, public CCommandTarget {
 public:
  static constexpr int kRecentFiles = 4;
  // The folder under the user's configuration folder that earlier builds
  // kept the profile in, named after the registry key of the Windows
  // program.
  static constexpr const char* kOldProfileFolder = "Local AppWizard-Generated Applications";

  CPlorvaneApp();
  ~CPlorvaneApp() override;

  // Keeps the program's arguments, byte for byte, for OnInit; without them
  // OnInit takes the toolkit's.
  static void KeepCommandLine(int argc, char** argv);
  // An argument as the system gave it, and as the toolkit reads it: none
  // where it cannot, and then it leaves the argument out.
  struct KeptArgument {
    wxString name;
    std::optional<wxString> toolkitName;
  };
  // The arguments the program acts on: the kept ones that the toolkit left
  // (it takes its own options, "--display :1", for itself), and those it
  // could not read, each by its bytes and where it stood.
  static wxArrayString ProgramArguments(const std::vector<KeptArgument>& kept, const wxArrayString& toolkit);

  bool OnInit() override;
  int OnExit() override;

  // The start-up steps: arguments are the command line without the program
  // name (a document path opens that document). False ends the program.
  bool InitInstance(const wxArrayString& arguments, bool showSplash = true);
  CMainFrame* GetMainFrame() const { return m_pMainFrame; }
  wxFileHistory* GetFileHistory() const { return m_pHistory.get(); }

  // The process ignores the signal of a write past the user's file-size
  // limit: the write fails with its error and the save reports it.
  static void IgnoreFileSizeSignal();
  // The profile's file: "dromlet/dromlet.conf" under the user's
  // configuration folder ($XDG_CONFIG_HOME, else ~/.config).
  static wxString ProfilePath();
  // Where earlier builds kept it.
  static wxString OldProfilePath();
  // Makes the profile's folder; a profile at the old place, while there is
  // none at the new one, is copied there once (the old file stays for an
  // earlier build). False when the folder cannot be made.
  static bool PrepareProfile();

  void OnAppAbout();

  // Asked by the system to end (SIGTERM, SIGINT, SIGHUP): no person is
  // there to answer, so nothing is asked. Unsaved changes are kept in a copy
  // under the data folder ("Recovered/"), said on stderr with every message
  // the program would have shown from here on, the open dialogs are
  // cancelled and the window closes; the program ends through its normal
  // way out, which removes its temporary folder.
  void EndBySignal(int signal);

 private:
  // Writes a modified document to "Recovered/<title> (unsaved <time>)" in
  // the data folder, leaving the document's own file as it was.
  void KeepUnsavedWork(int signal);
  void OnFilePrintSetup();
  static std::optional<std::vector<KeptArgument>>& KeptArguments();

  CMainFrame* m_pMainFrame = nullptr;
  // Set once start-up is over: a signal during it is acted on then.
  bool m_started = false;
  std::unique_ptr<wxFileHistory> m_pHistory;
};

wxDECLARE_APP(CPlorvaneApp);
