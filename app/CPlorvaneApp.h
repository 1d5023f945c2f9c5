#pragma once
// The application: start-up, the profile with the recent-file list, and the
// application commands New, Open, Print Setup and About.

#include <wx/app.h>

#include <memory>

#include "CCommandTarget.h"

class CMainFrame;
class wxFileHistory;
class wxPageSetupDialogData;

class CPlorvaneApp : public wxApp, public CCommandTarget {
 public:
  static constexpr int kRecentFiles = 4;
  static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

  CPlorvaneApp();
  ~CPlorvaneApp() override;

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
  // The profile's file: under the user's configuration folder, in the
  // folder of the registry key, named after the application title.
  static wxString ProfilePath();

  void OnAppAbout();

 private:
  void OnFilePrintSetup();

  CMainFrame* m_pMainFrame = nullptr;
  std::unique_ptr<wxFileHistory> m_pHistory;
};

wxDECLARE_APP(CPlorvaneApp);
