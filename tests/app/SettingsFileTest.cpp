#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "CAppLook.h"
#include "CMessageBox.h"
#include "CProfileFile.h"
#include "DialogAnswer.h"
#include "EnvOverride.h"
#include "ScratchFolder.h"

namespace {

// The program started with the user's configuration folder in a scratch
// folder, without the tests' own profile: it opens the settings file as it
// would for a person.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { m_tests.reset(wxConfigBase::Set(nullptr)); }
  void TearDown() override {
    delete m_frame;
    delete wxConfigBase::Set(m_tests.release());
    CMessageBox::SetHandler(nullptr);
  }
  std::string Settings() const { return m_config / "dromlet/dromlet.conf"; }
  void Start() {
    ASSERT_TRUE(TheApp().InitInstance(wxArrayString(), false));
    m_frame = TheApp().GetMainFrame();
    ASSERT_NE(m_frame, nullptr);
  }
  // Ends the program's profile as the program does at its end.
  void Stop() {
    delete m_frame;
    m_frame = nullptr;
    delete wxConfigBase::Set(nullptr);
  }

  ScratchFolder m_config;
  EnvOverride m_home{"XDG_CONFIG_HOME", m_config.Path().c_str()};
  std::unique_ptr<wxConfigBase> m_tests;
  CMainFrame* m_frame = nullptr;
};

}  // namespace

// Settings that cannot serve: the person is told which file and what is
// wrong, once; the program starts with its defaults, saving a look says
// nothing more, and the file is left as it was.
TEST_F(SettingsFileTest, ASettingsFileThatCannotServeIsNamedWithWhatIsWrong) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* says;
  };
  const Case cases[] = {
      {"folder", [](const std::string& path) { std::filesystem::create_directories(path); },
       "it is a folder, not a file"},
      {"link loop", [](const std::string& path) { std::filesystem::create_symlink(path, path); },
       "it is a symbolic link that leads round in a loop"},
      {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "it is not a regular file"},
      {"binary",
       [](const std::string& path) { ScratchFolder::Write(path, std::string("Look\0\x01\x02", 7)); },
       "it does not hold text"},
      {"a line of no setting",
       [](const std::string& path) { ScratchFolder::Write(path, "ApplicationLook=216\n[Panes]\n<html>\n"); },
       "line 3 is not a setting"},
      {"too large",
       [](const std::string& path) {
         ScratchFolder::Write(path, "");
         std::filesystem::resize_file(path, 5 << 20);
       },
       "than a settings file can be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(m_config / "dromlet");
    std::filesystem::create_directories(m_config / "dromlet");
    c.make(Settings());
    const auto before = std::filesystem::symlink_status(Settings()).type();
    const std::string content =
        before == std::filesystem::file_type::regular ? ScratchFolder::Read(Settings()) : "";
    DialogAnswer shown(wxID_OK);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(shown.m_messages.size(), 1u);
    const wxString& text = shown.m_messages[0];
    EXPECT_TRUE(text.Contains("\"" + Settings() + "\"")) << text;
    EXPECT_TRUE(text.Contains(c.says)) << text;
    EXPECT_EQ(m_frame->GetAppLook(), CAppLook::kDefault);
    m_frame->OnApplicationLook(216);
    Stop();
    EXPECT_EQ(shown.m_messages.size(), 1u);
    EXPECT_EQ(std::filesystem::symlink_status(Settings()).type(), before);
    if (before == std::filesystem::file_type::regular) {
      EXPECT_EQ(ScratchFolder::Read(Settings()), content);
    }
  }
}

// Where the settings cannot be saved (their folder is a file), the person
// is told so at the start and the settings last until the program closes.
TEST_F(SettingsFileTest, SettingsThatCannotBeSavedAreSaidAtTheStart) {
  ScratchFolder::Write(m_config / "dromlet", "a file where the folder belongs");
  DialogAnswer shown(wxID_OK);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(shown.m_messages.size(), 1u);
  EXPECT_TRUE(shown.m_messages[0].Contains("\"" + Settings() + "\"")) << shown.m_messages[0];
  EXPECT_TRUE(
      shown.m_messages[0].Contains("its folder \"" + (m_config / "dromlet") + "\" is a file, not a folder"))
      << shown.m_messages[0];
  m_frame->OnApplicationLook(216);
  EXPECT_EQ(m_frame->GetAppLook(), 216);
  Stop();
  EXPECT_EQ(shown.m_messages.size(), 1u);
  EXPECT_EQ(ScratchFolder::Read(m_config / "dromlet"), "a file where the folder belongs");
}

// A save that fails after a good start names the file and the cause once,
// not the toolkit's bare message at every save.
TEST_F(SettingsFileTest, ASaveThatFailsLaterNamesTheFileAndTheCauseOnce) {
  DialogAnswer shown(wxID_OK);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(shown.m_messages.empty());
  m_frame->OnApplicationLook(216);
  EXPECT_NE(ScratchFolder::Read(Settings()).find("ApplicationLook=216"), std::string::npos);
  // Something puts a folder where the file was.
  std::filesystem::remove(Settings());
  std::filesystem::create_directories(Settings());
  m_frame->OnApplicationLook(217);
  m_frame->OnApplicationLook(218);
  ASSERT_EQ(shown.m_messages.size(), 1u);
  EXPECT_TRUE(shown.m_messages[0].StartsWith("The settings cannot be saved to \"" + Settings() +
                                             "\": it is a folder"))
      << shown.m_messages[0];
  Stop();
  EXPECT_EQ(shown.m_messages.size(), 1u);
}

// A file the program may not read, as a person other than root meets it.
TEST_F(SettingsFileTest, AnUnreadableSettingsFileIsNamed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  std::filesystem::create_directories(m_config / "dromlet");
  ScratchFolder::Write(Settings(), "ApplicationLook=216\n");
  ::chmod(Settings().c_str(), 0);
  EXPECT_EQ(CProfileFile::ReadProblem(Settings()), "permission to read it is denied");
  ::chmod(Settings().c_str(), 0600);
}
