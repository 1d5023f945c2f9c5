#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CTempFolder.h"
#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const CString& path) {
  std::ifstream in(path.str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const CString& path, const char* text) { std::ofstream(path.str(), std::ios::binary) << text; }

TEST(CTempFolderTest, OnePrivateFolderInTheSystemTemporaryFolder) {
  const CString path = CTempFolder::Path();
  EXPECT_EQ(CTempFolder::Path(), path);
  ASSERT_GT(path.GetLength(), 1);
  EXPECT_EQ(path.Right(1), "/");
  const fs::path folder = fs::path(path.str()).parent_path();
  EXPECT_EQ(folder.parent_path(), fs::absolute(fs::temp_directory_path()).lexically_normal());
  EXPECT_EQ(folder.filename().string().rfind("dromlet-", 0), 0u);
  struct stat st;
  ASSERT_EQ(stat(path, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(CTempFolderTest, IsInsideNormalisesBeforeJudging) {
  const CString folder = CTempFolder::Path();
  const CString withoutSlash = folder.Left(folder.GetLength() - 1);
  struct Case {
    CString path;
    bool inside;
  } cases[] = {
      {folder + "temp_1.bmp", true},
      {folder + "sub/../temp_1.bmp", true},
      {folder + "./a/b", true},
      {folder + "../x", false},
      {folder + "a/../../x", false},
      {folder + "..", false},
      {folder, false},
      {withoutSlash, false},
      {withoutSlash + "x/evil", false},  // a sibling whose name starts the same
      {"../x", false},
      {"/etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CTempFolder::IsInside(c.path), c.inside) << c.path;
}

TEST(CTempFolderTest, CopyFileHonoursFailIfExists) {
  const CString from = CTempFolder::Path() + "copy-from.txt";
  const CString to = CTempFolder::Path() + "copy-to.txt";
  Put(from, "new");
  Put(to, "old");
  EXPECT_FALSE(CTempFolder::CopyFile(from, to, true));
  EXPECT_EQ(Contents(to), "old");
  EXPECT_TRUE(CTempFolder::CopyFile(from, to, false));
  EXPECT_EQ(Contents(to), "new");
  EXPECT_FALSE(CTempFolder::CopyFile(CTempFolder::Path() + "no-such-file", to, false));
}

// A process that holds the folder's lock as a run holds its own, until it
// is killed: the system's flock tool, reading its input to the end.
class LockHolder {
 public:
  explicit LockHolder(const std::string& folder) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // The lock is the tool's own (-o: the command it runs does not hold
    // it), taken before the command leaves its mark.
    const std::string answer = folder + "/locked";
    char* const argv[] = {const_cast<char*>("flock"),        const_cast<char*>("-no"),
                          const_cast<char*>(folder.c_str()), const_cast<char*>("sh"),
                          const_cast<char*>("-c"),           const_cast<char*>("touch \"$0\" && exec cat"),
                          const_cast<char*>(answer.c_str()), nullptr};
    if (posix_spawnp(&m_pid, "flock", &actions, nullptr, argv, environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    m_input = fds[1];
    // Waits for the lock: the tool's mark, or the tool's end.
    while (m_pid > 0 && !fs::exists(answer)) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        break;
      }
      usleep(1000);
    }
  }
  ~LockHolder() {
    Kill();
    if (m_input >= 0) close(m_input);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool Holding() const { return m_pid > 0; }
  // Ends it as a crash would, with no chance to clean up.
  void Kill() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  int m_input = -1;
};

// The folders of runs that ended go at the next start, however the run
// ended; a live run's folder, this run's own, and whatever else lies in
// the temporary folder stay, links never followed.
TEST(CTempFolderTest, TheFoldersOfEndedRunsGoAndThoseOfLiveRunsStay) {
  ScratchFolder base;
  ScratchFolder outside;
  Put((outside / "keep.txt").c_str(), "outside");
  const std::string own = fs::path(CTempFolder::MakePrivateFolder(base.Path().c_str()).str()).parent_path();
  EXPECT_EQ(fs::path(own).parent_path(), fs::path(base.Path()));
  const std::string live = base / "dromlet-Live01";
  const std::string crashed = base / "dromlet-Crash1";
  const std::string unlocked = base / "dromlet-aB3dE9";
  for (const std::string& folder : {live, crashed, unlocked}) {
    fs::create_directory(folder);
    fs::create_directories(folder + "/scene-x/");
    Put((folder + "/scene-x/temp_1.bmp").c_str(), "picture");
  }
  LockHolder liveRun(live);
  LockHolder crashedRun(crashed);
  ASSERT_TRUE(liveRun.Holding() && crashedRun.Holding());
  fs::create_directory_symlink(outside.Path(), base / "dromlet-Link01");
  Put((base / "dromlet-File01").c_str(), "a file");
  const std::string others[] = {base / "dromlet-longer-name", base / ".dromlet-Hid001",
                                base / "dromlet-Ab_d3"};
  for (const std::string& other : others) fs::create_directory(other);

  EXPECT_EQ(CTempFolder::RemoveEndedFolders(base.Path().c_str()), 1) << "the folder no run holds";
  EXPECT_FALSE(fs::exists(unlocked));
  EXPECT_TRUE(fs::exists(crashed + "/scene-x/temp_1.bmp"));

  crashedRun.Kill();
  EXPECT_EQ(CTempFolder::RemoveEndedFolders(base.Path().c_str()), 1);
  EXPECT_FALSE(fs::exists(crashed));
  EXPECT_TRUE(fs::exists(live + "/scene-x/temp_1.bmp"));
  EXPECT_TRUE(fs::is_directory(own));
  EXPECT_TRUE(fs::is_symlink(base / "dromlet-Link01"));
  EXPECT_EQ(Contents((outside / "keep.txt").c_str()), "outside");
  EXPECT_TRUE(fs::is_regular_file(base / "dromlet-File01"));
  for (const std::string& other : others) EXPECT_TRUE(fs::is_directory(other)) << other;
  fs::remove_all(own);
}

}  // namespace
