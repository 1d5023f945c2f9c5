// The application benchmarks start an X server of their own, where the
// real input they give reaches only them, start the toolkit on it and keep
// a private profile.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CMessageBox.h"
#include "CPlorvaneApp.h"
#include "MessageBox.h"
#include "VirtualDisplay.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  VirtualDisplay display;
  if (!display.Start(1920, 1080)) {
    std::fprintf(stderr, "The application benchmarks need Xvfb: %s\n", display.Error().c_str());
    return 1;
  }
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("dromlet-app-bench-" + std::to_string(::getpid()));
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // A message would wait for a person: it goes to the output instead.
  CMessageBox::SetHandler([](const CString& text, const CString&, UINT) {
    std::fprintf(stderr, "message: %s\n", text.GetString());
    return IDOK;
  });
  wxApp::SetInstance(new CPlorvaneApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "The application benchmarks could not open their display.\n");
    return 1;
  }
  delete wxLog::SetActiveTarget(new wxLogStderr);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  std::error_code ignored;
  std::filesystem::remove_all(config, ignored);
  return 0;
}
