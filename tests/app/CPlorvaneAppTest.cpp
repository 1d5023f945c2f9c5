#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "AppFixture.h"
#include "CDocShell.h"
#include "CMessageBox.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CScene.h"
#include "CTempFolder.h"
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

// Answers every modal dialog with a fixed button and keeps its message.
class DialogAnswer : public wxModalDialogHook {
 public:
  explicit DialogAnswer(int answer) : m_answer(answer) { Register(); }
  ~DialogAnswer() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) m_messages.push_back(box->GetMessage());
    return m_answer;
  }
  void Exit(wxDialog*) override {}
  std::vector<wxString> m_messages;

 private:
  int m_answer;
};

}  // namespace

TEST(PlorvaneAppTest, StartingWithADocumentPathOpensIt) {
  const std::string path = TempPath("start.3DQorAnimation");
  WriteDocument(path, "Walk");
  CPlorvaneApp& app = TheApp();
  wxArrayString arguments;
  arguments.Add(path);
  ASSERT_TRUE(app.InitInstance(arguments, false));
  CMainFrame* frame = app.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  Pump();
  EXPECT_EQ(frame->GetDocShell()->GetPathName(), wxString(path));
  EXPECT_TRUE(frame->GetTitle().StartsWith("dromlet-app-"));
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
  Pump();
  EXPECT_EQ(answer.m_messages.size(), 1u);
  EXPECT_TRUE(frame->GetDocShell()->GetPathName().empty());
  CPlorvaneDoc* doc = frame->GetDocument();
  ASSERT_EQ(doc->GetAnimationCount(), 1);
  EXPECT_EQ(doc->GetCurrentAnimation(), doc->GetAnimationAt(0));
  EXPECT_EQ(doc->GetCurrentAnimation()->GetName(), "Initial Animation");
  CMessageBox::SetHandler(nullptr);
  delete frame;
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
