#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/log.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "AppFixture.h"
#include "CDocShell.h"
#include "CMessageBox.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "CTextCodec.h"
#include "DialogAnswer.h"
#include "EnvOverride.h"
#include "ScratchFolder.h"
#include "FileSizeLimit.h"
#include "MessageBox.h"

namespace {

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("dromlet-app-") + std::to_string(::getpid()) + "-" + name))
      .string();
}

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A document of one animation named as given, written by the scene.
void WriteDocument(const std::string& path, const char* animationName) {
  CScene scene;
  CTypedPtrArray<CPtrArray, CQor3DAnimation*> animations;
  // Saving may fail on purpose: the animation goes either way.
  std::unique_ptr<CQor3DAnimation> animation(scene.CreateAnimation());
  animation->SetName(animationName);
  animations.Add(animation.get());
  scene.WriteContentToFile(path.c_str(), &animations);
}

long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Takes blocks of a megabyte, as the driver does in each frame of a large
// scene, writes them and frees them all.
void TakeWriteAndFree(int blocks) {
  constexpr size_t kBlock = 1 << 20;
  std::vector<char*> taken;
  for (int i = 0; i < blocks; ++i) {
    taken.push_back(static_cast<char*>(std::malloc(kBlock)));
    std::memset(taken.back(), 1, kBlock);
    asm volatile("" : : "r"(taken.back()) : "memory");
  }
  for (auto block = taken.rbegin(); block != taken.rend(); ++block) std::free(*block);
}

}  // namespace

// What an edit freed, the next frame takes again without asking the system
// for it page by page.
TEST(PlorvaneAppTest, MemoryFreedIsTakenAgainWithoutPageFaults) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator holds freed memory back on purpose";
#endif
  TheApp();
  TakeWriteAndFree(40);
  const long before = MinorPageFaults();
  TakeWriteAndFree(40);
  // Forty megabytes anew would be more than ten thousand.
  EXPECT_LT(MinorPageFaults() - before, 256);
}

TEST(PlorvaneAppTest, StartingWithADocumentPathOpensIt) {
  const std::string path = TempPath("start.3DQorAnimation");
  WriteDocument(path, "Walk");
  CPlorvaneApp& app = TheApp();
  wxArrayString arguments;
  arguments.Add(path);
  ASSERT_TRUE(app.InitInstance(arguments, false));
  CMainFrame* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  Settle();
  EXPECT_EQ(frame->GetDocShell()->GetPathName(), wxString(path));
  EXPECT_TRUE(frame->GetTitle().StartsWith("dromlet-app-"));
  // The toolkit's notes for its own developers (a focus lost that a window
  // did not have) reach no terminal; its warnings and our own notes do.
  EXPECT_FALSE(wxLog::IsLevelEnabled(wxLOG_Debug, "wx/gtk"));
  EXPECT_TRUE(wxLog::IsLevelEnabled(wxLOG_Warning, "wx/gtk"));
  EXPECT_TRUE(wxLog::IsLevelEnabled(wxLOG_Debug, "dromlet"));
  CPlorvaneDoc* doc = frame->GetDocument();
  ASSERT_EQ(doc->GetAnimationCount(), 1);
  EXPECT_EQ(doc->GetCurrentAnimation(), doc->GetAnimationAt(0));
  EXPECT_EQ(frame->GetAnimationCombo()->GetString(0), "Walk");
  // Open's front view came after the view's start camera: taking the front
  // view again changes nothing.
  CScene* scene = doc->GetScene();
  const double cameraY = scene->GetCameraPositionY();
  const double cameraZ = scene->GetCameraPositionZ();
  scene->ViewFront(0);
  EXPECT_EQ(scene->GetCameraPositionY(), cameraY);
  EXPECT_EQ(scene->GetCameraPositionZ(), cameraZ);

  // The window system's message box is in place: a question reaches the
  // screen, and the user's answer (not the default button) comes back.
  {
    DialogAnswer answer(wxID_NO);
    EXPECT_EQ(AfxMessageBox("Replace it?", MB_YESNO), IDNO);
    ASSERT_EQ(answer.m_messages.size(), 1u);
    EXPECT_EQ(answer.m_messages[0], "Replace it?");
  }
  CMessageBox::SetHandler(nullptr);
  delete frame;
  std::filesystem::remove(path);
}

TEST(PlorvaneAppTest, StartingWithAnUnreadablePathShowsWhyAndStartsANewDocument) {
  const std::string path = TempPath("not-there.3DQorAnimation");
  CPlorvaneApp& app = TheApp();
  wxArrayString arguments;
  arguments.Add(path);
  DialogAnswer answer(wxID_OK);
  ASSERT_TRUE(app.InitInstance(arguments, false));
  CMainFrame* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  Settle();
  EXPECT_EQ(answer.m_messages.size(), 1u);
  EXPECT_TRUE(frame->GetDocShell()->GetPathName().empty());
  CPlorvaneDoc* doc = frame->GetDocument();
  ASSERT_EQ(doc->GetAnimationCount(), 1);
  EXPECT_EQ(doc->GetCurrentAnimation(), doc->GetAnimationAt(0));
  EXPECT_EQ(doc->GetCurrentAnimation()->GetName(), "Initial Animation");
  CMessageBox::SetHandler(nullptr);
  delete frame;
}

// A name with a byte of an older code page, as old archives and network
// shares carry, opens by its bytes; the title shows its letters.
TEST(PlorvaneAppTest, StartingWithANameThatIsNotUtf8OpensItByItsBytes) {
  const std::string path = TempPath("caf\xe9.3DQorAnimation");
  WriteDocument(path, "Walk");
  CPlorvaneApp& app = TheApp();
  wxArrayString arguments;
  arguments.Add(CTextCodec::FromFilePath(path.c_str()));
  DialogAnswer answer(wxID_OK);
  ASSERT_TRUE(app.InitInstance(arguments, false));
  CMainFrame* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  Settle();
  EXPECT_TRUE(answer.m_messages.empty());
  EXPECT_EQ(CTextCodec::ToFilePath(frame->GetDocShell()->GetPathName()), CString(path.c_str()));
  ASSERT_EQ(frame->GetDocument()->GetAnimationCount(), 1);
  EXPECT_EQ(frame->GetDocument()->GetAnimationAt(0)->GetName(), "Walk");
  EXPECT_TRUE(frame->GetTitle().Contains(wxString::FromUTF8("caf\xc3\xa9.3DQorAnimation")))
      << frame->GetTitle();
  CMessageBox::SetHandler(nullptr);
  delete frame;
  std::filesystem::remove(path);
}

// The toolkit takes its own options from the command line ("--name foo")
// and leaves out the names it cannot read: the program acts on what the
// toolkit left, and on those names where they stood, by their bytes.
TEST(PlorvaneAppTest, TheToolkitsOwnOptionsAreNotTakenForDocuments) {
  const wxString unreadable = CTextCodec::FromFilePath("caf\xe9.3DQorAnimation");
  const std::vector<CPlorvaneApp::KeptArgument> kept = {{"--name", wxString("--name")},
                                                        {"foo", wxString("foo")},
                                                        {unreadable, std::nullopt},
                                                        {"b", wxString("b")}};
  const struct {
    std::vector<wxString> toolkit, expected;
  } cases[] = {
      {{"b"}, {unreadable, "b"}},
      {{"--name", "foo", "b"}, {"--name", "foo", unreadable, "b"}},
  };
  for (const auto& c : cases) {
    wxArrayString toolkit;
    for (const wxString& argument : c.toolkit) toolkit.Add(argument);
    const wxArrayString arguments = CPlorvaneApp::ProgramArguments(kept, toolkit);
    EXPECT_EQ(std::vector<wxString>(arguments.begin(), arguments.end()), c.expected) << c.toolkit.size();
  }
}

// The profile lives under the user's configuration folder, in a folder of
// the program's name; one at the old place is read once, at the first start
// that has none at the new place, and later starts keep the new one.
TEST(PlorvaneAppTest, AProfileAtTheOldPlaceIsTakenOnceIntoTheNewOne) {
  ScratchFolder config;
  EnvOverride home("XDG_CONFIG_HOME", config.Path().c_str());
  const std::string old = config / "Local AppWizard-Generated Applications/Dromlet.ini";
  std::filesystem::create_directories(std::filesystem::path(old).parent_path());
  ScratchFolder::Write(old, "ApplicationLook=216\n");
  EXPECT_EQ(CPlorvaneApp::ProfilePath(), wxString(config / "dromlet/dromlet.conf"));

  std::unique_ptr<wxConfigBase> tests(wxConfigBase::Set(nullptr));
  const auto start = [] {
    CPlorvaneApp& app = TheApp();
    EXPECT_TRUE(app.InitInstance(wxArrayString(), false));
    CMainFrame* frame = app.GetMainFrame();
    const int look = frame ? frame->GetAppLook() : 0;
    delete frame;
    delete wxConfigBase::Set(nullptr);
    return look;
  };
  EXPECT_EQ(start(), 216);
  ScratchFolder::Write(old, "ApplicationLook=215\n");
  EXPECT_EQ(start(), 216) << "the new profile is the one read";
  EXPECT_NE(ScratchFolder::Read(config / "dromlet/dromlet.conf").find("ApplicationLook=216"),
            std::string::npos);
  wxConfigBase::Set(tests.release());
  CMessageBox::SetHandler(nullptr);
}

TEST(PlorvaneAppTest, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  CPlorvaneApp::IgnoreFileSizeSignal();
  const std::string path = TempPath("limit.3DQorAnimation");
  WriteDocument(path, "Old");
  const std::vector<char> before = ReadBytes(path);
  ASSERT_FALSE(before.empty());

  FileSizeLimit limit(64);  // below any whole document
  ASSERT_TRUE(limit.Applied());
  bool failed = false;
  try {
    WriteDocument(path, "A longer animation name that the old file does not hold");
  } catch (...) {
    failed = true;
  }
  limit.Lift();
  EXPECT_TRUE(failed);
  EXPECT_EQ(ReadBytes(path), before);
  std::filesystem::remove(path);
}
