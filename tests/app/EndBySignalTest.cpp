// The program asked by the system to end (SIGTERM, SIGINT, SIGHUP): it ends
// through its normal way out, asking nothing, and leaves none of the
// document's pictures on disk; unsaved work is kept aside, not lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CEndSignals.h"
#include "CommandIds.h"
#include "DialogOnDisplay.h"
#include "DocumentFixture.h"
#include "EnvOverride.h"
#include "MessageBoxRecorder.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The first file under the folder whose name starts with the prefix; empty
// when there is none.
std::string FindFile(const std::string& folder, const std::string& prefix) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) return it->path().string();
  return std::string();
}

// The real program, started on a document with a temporary folder, settings
// and data folder of its own, its output kept in a file.
class RealProgram {
 public:
  RealProgram(const ScratchFolder& scratch, const std::string& document)
      : m_temp(scratch / "tmp"), m_output(scratch / "output.txt") {
    fs::create_directories(m_temp);
    std::vector<std::string> environment = {"TMPDIR=" + m_temp, "XDG_CONFIG_HOME=" + (scratch / "config"),
                                            "XDG_DATA_HOME=" + (scratch / "data")};
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
          entry.rfind("XDG_DATA_HOME=", 0) != 0)
        environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = DROMLET_PROGRAM;
    std::string path = document;
    char* argv[] = {program.data(), path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RealProgram() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  RealProgram(const RealProgram&) = delete;
  RealProgram& operator=(const RealProgram&) = delete;

  const std::string& TemporaryFolder() const { return m_temp; }
  std::string Output() const { return ScratchFolder::Read(m_output); }

  // Waits until the program shows a dialog; false when it ends first.
  bool WaitForDialog() {
    while (m_pid > 0 && !DialogShownOnDisplay()) {
      if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_pid = -1;
      usleep(5000);
    }
    return m_pid > 0;
  }
  // Waits until a file whose name starts with the prefix lies in the
  // program's temporary folder; false when the program ends first.
  bool WaitForTemporaryFile(const std::string& prefix) {
    while (m_pid > 0 && FindFile(m_temp, prefix).empty()) {
      if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_pid = -1;
      usleep(5000);
    }
    return m_pid > 0;
  }
  // Sends the signal and waits for the program's end; its wait status.
  int EndWith(int signal) {
    if (m_pid <= 0) return m_status;
    kill(m_pid, signal);
    waitpid(m_pid, &m_status, 0);
    m_pid = -1;
    return m_status;
  }

 private:
  std::string m_temp;
  std::string m_output;
  pid_t m_pid = -1;
  int m_status = 0;
};

}  // namespace

class EndBySignalTest : public DocumentTest {
 protected:
  // A document of one cube with a picture, saved.
  std::string SavePicturedDocument() {
    EXPECT_TRUE(GivePicture(AddCube("Box"), "signal-wood.bmp"));
    const std::string path = File("signal-pictured.3DQorAnimation");
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(path));
    return path;
  }
};

// The real program on a document with a picture: once the picture lies in
// its temporary folder, each signal ends it through its normal way out, by
// that signal (so that whoever sent it sees it so), with no crash and no
// temporary folder left.
TEST_F(EndBySignalTest, EachSignalEndsTheRealProgramAndItsPicturesGo) {
  const std::string document = SavePicturedDocument();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchFolder scratch;
    RealProgram program(scratch, document);
    ASSERT_TRUE(program.WaitForTemporaryFile("temp_")) << program.Output();
    const int status = program.EndWith(signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal && !WCOREDUMP(status)) << status << "\n"
                                                                                         << program.Output();
    EXPECT_TRUE(fs::is_empty(program.TemporaryFolder())) << FindFile(program.TemporaryFolder(), "");
    // Nothing was unsaved, so nothing was kept aside.
    EXPECT_FALSE(fs::exists(scratch / "data/dromlet/Recovered"));
  }
}

// A message box on the screen runs a loop of the toolkit's own: the signal
// still ends the program, from there, by that signal.
TEST(EndBySignalProgramTest, AMessageOnTheScreenDoesNotHoldTheEnd) {
  ScratchFolder scratch;
  RealProgram program(scratch, scratch / "no such document.3DQorAnimation");
  ASSERT_TRUE(program.WaitForDialog()) << program.Output();
  const int status = program.EndWith(SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM && !WCOREDUMP(status)) << status << "\n"
                                                                                        << program.Output();
  EXPECT_TRUE(fs::is_empty(program.TemporaryFolder())) << FindFile(program.TemporaryFolder(), "");
}

// Unsaved changes are written to a copy in the data folder; the person's own
// file stays as they saved it, and the copy opens with the changes.
TEST(EndBySignalAppTest, UnsavedChangesAreKeptInACopyAndTheWindowCloses) {
  ScratchFolder scratch;
  EnvOverride data("XDG_DATA_HOME", (scratch / "data").c_str());
  const std::string path = scratch / "walk.3DQorAnimation";
  CPlorvaneApp& app = TheApp();
  {
    wxArrayString none;
    ASSERT_TRUE(app.InitInstance(none, false));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_TRUE(frame->GetDocShell()->SaveTo(path));
    delete frame;
  }
  const std::vector<char> saved = ReadBytes(path);
  wxArrayString arguments;
  arguments.Add(path);
  ASSERT_TRUE(app.InitInstance(arguments, false));
  CMainFrame* frame = app.GetMainFrame();
  frame->GetActiveView()->MakeCurrent();
  EXPECT_TRUE(frame->RouteCommand(ID_ADD_CUBE));
  ASSERT_TRUE(frame->GetDocument()->IsModified());
  bool destroyed = false;
  frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame) destroyed = true;
    event.Skip();
  });
  {
    MessageBoxRecorder boxes;
    app.EndBySignal(SIGTERM);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame)) << "the window closes";
    while (!destroyed) wxTheApp->ProcessIdle();
    EXPECT_TRUE(boxes.Shown().empty()) << "nothing is asked";
  }
  CMessageBox::SetHandler(nullptr);
  EXPECT_EQ(ReadBytes(path), saved);
  const std::string kept = FindFile(scratch / "data/dromlet/Recovered", "walk (unsaved ");
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.substr(kept.size() - 15), ".3DQorAnimation");

  ASSERT_TRUE(app.InitInstance(wxArrayString(), false));
  frame = app.GetMainFrame();
  ASSERT_TRUE(frame->GetDocShell()->OpenDocumentFile(kept));
  EXPECT_EQ(frame->GetDocument()->GetScene()->GetObjectList()->GetSize(), 1.0);
  CMessageBox::SetHandler(nullptr);
  delete frame;
}
