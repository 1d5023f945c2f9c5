#include "AppTestMain.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "CPlorvaneApp.h"
#include "CTempFolder.h"
#include "SiAppApi.h"

// The toolkit and the GL driver keep what they allocate until the process
// ends; the sanitizer build reports only what is ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGL\nleak:libGLX\nleak:libgallium\nleak:libLLVM\nleak:libfontconfig.so\n"
         "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2\nleak:libgobject-2\nleak:libpango\n"
         "leak:libcairo\nleak:libX11\nleak:librsvg\nleak:libnanosvg\nleak:libwx\nleak:libdbus-1\nleak:swrast_"
         "dri\n";
}

int RunAppTests(int /*argc*/, char** argv) {
  // Each test program keeps its own profile.
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("dromlet-app-tests-" + std::to_string(::getpid()));
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The views' 3D mouse binds the tests' stand-in of the driver's library,
  // which reports no driver until a test starts one: every machine then
  // runs the same way.
  SiSetLibraryName(DROMLET_FAKE_SPNAV);
  wxApp::SetInstance(new CPlorvaneApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::fprintf(stderr, "The application tests need a display (run them under xvfb-run).\n");
    return 1;
  }
  // A failed check inside the toolkit fails the test instead of opening a
  // dialog that nobody closes.
  wxSetAssertHandler(
      [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "wx check failed at " << file << ":" << line << " in " << func << ": " << cond << " "
                      << msg;
      });
  // Toolkit errors go to the test output, not to dialogs.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  // The profile lives in this program's own folder: the toolkit's default
  // would be one file in the home folder, shared by every test program
  // running at the same time.
  std::filesystem::create_directories(config);
  delete wxConfigBase::Set(new wxFileConfig("Dromlet", wxEmptyString, (config / "profile.ini").string(),
                                            wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
  const int result = RUN_ALL_TESTS();
  delete wxConfigBase::Set(nullptr);
  wxEntryCleanup();
  std::error_code ignored;
  std::filesystem::remove_all(config, ignored);
  std::filesystem::remove_all(CTempFolder::Path().str(), ignored);
  return result;
}
