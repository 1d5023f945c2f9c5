// The document's modified mark as a person meets it: every edit sets it and
// the title shows a "*", Save and Open clear it, and New, Open, a recent
// file, a dropped file, closing and Exit ask before unsaved work goes.

#include <gtest/gtest.h>

#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "CDocumentChange.h"
#include "CDocumentListener.h"
#include "CQor3DAnimation.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "ViewEvents.h"

namespace {

class DocumentModifiedTest : public DocumentTest {
 protected:
  // The frame is built with a recent-file list, as the application builds
  // it.
  void SetUp() override {
    wxConfigBase::Get()->DeleteAll();
    CMainFrame::Options options;
    options.showSplash = false;
    options.app = &TheApp();
    options.history = &m_history;
    m_frame = new CMainFrame(options);
    m_frame->SetSize(1000, 700);
    ShowFrame(m_frame);
    ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
  }
  std::string Title() const { return m_frame->GetTitle().ToStdString(); }
  bool Marked() const { return Title().find("*") != std::string::npos; }
  int ObjectCount() const { return static_cast<int>(m_doc->GetScene()->GetObjectList()->GetSize()); }
  void Run(int id) { EXPECT_TRUE(m_frame->RouteCommand(id)) << id; }
  // A saved document with one cube, reopened: unmodified, named.
  std::string SavedWithCube(const std::string& name) {
    const std::string path = File(name + ".3DQorAnimation");
    Run(ID_ADD_CUBE);
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(path));
    EXPECT_FALSE(Marked()) << Title();
    return path;
  }
  void Wheel(int rotation) { SendWheel(m_view, rotation); }
  void Key(int code) { SendKey(m_view, code); }

  void DropFile(const std::string& path) {
    // The event deletes the array it is given.
    auto* files = new wxString[1]{wxString(path)};
    wxDropFilesEvent event(wxEVT_DROP_FILES, 1, files);
    event.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(event);
  }

  wxFileHistory m_history{4};
};

TEST_F(DocumentModifiedTest, ANewDocumentIsUnmarkedAndTheTitleSaysSo) {
  EXPECT_EQ(Title(), "Untitled - Dromlet");
  EXPECT_FALSE(m_doc->IsModified());
}

// Each row is one change a person makes; each marks the document and puts a
// "*" into the title.
TEST_F(DocumentModifiedTest, EveryKindOfEditMarksTheDocument) {
  struct Edit {
    const char* what;
    std::function<void()> make;
  };
  const Edit edits[] = {
      {"add a cube", [this] { Run(ID_ADD_CUBE); }},
      {"lift it with the wheel", [this] { Wheel(120); }},
      {"move it with an arrow key", [this] { Key(WXK_LEFT); }},
      {"turn it with Cut", [this] { Run(ID_EDIT_CUT); }},
      {"snap it", [this] { Run(ID_SNAP_XYZ); }},
      {"insert a sequence", [this] { Run(ID_INSERT_SEQUENCE_BUTTON); }},
      {"rename the animation",
       [this] {
         dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_RENAME_ANIMATION_EDIT))->ChangeValue("Walk");
         Run(ID_RENAME_ANIMATION);
       }},
      {"create an animation",
       [this] {
         dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_RENAME_ANIMATION_EDIT))->ChangeValue("Run");
         Run(ID_CREATE_NEW_ANIMATION);
       }},
      {"texture it",
       [this] {
         const std::string image = File("wood.bmp");
         wxImage(4, 4).SaveFile(image, wxBITMAP_TYPE_BMP);
         ChooserAnswer answer(image);
         Run(ID_BUTTON_SET_TEXTURE);
       }},
      {"remove the texture", [this] { Run(ID_BUTTON_REMOVE_TEXTURE); }},
  };
  MessageBoxRecorder boxes;
  CQor3DObject* cube = nullptr;
  for (const Edit& edit : edits) {
    // The one before is saved away, so that each edit starts unmarked.
    if (m_doc->IsModified()) {
      ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(File("edits.3DQorAnimation")));
    }
    ASSERT_FALSE(Marked()) << edit.what;
    if (!cube && ObjectCount() > 0) cube = m_doc->GetScene()->GetObjectList()->GetAt(0);
    if (cube) Select({cube});
    edit.make();
    EXPECT_TRUE(m_doc->IsModified()) << edit.what;
    EXPECT_TRUE(Marked()) << edit.what << ": " << Title();
  }
}

// Counts what the document announces, the modified mark's own word aside.
class AnnouncementCounter : public CDocumentListener {
 public:
  void OnDocumentChanged(const CDocumentChange& change) override {
    if (change.GetKinds() != CDocumentChange::kModifiedMark) ++count;
  }
  int count = 0;
};

// Each edit reaches the listeners once, however many records it wrote.
TEST_F(DocumentModifiedTest, EachEditIsAnnouncedOnce) {
  struct Edit {
    const char* what;
    std::function<void()> make;
  };
  const Edit edits[] = {
      {"add another cube", [this] { Run(ID_ADD_CUBE); }},
      {"group the cubes",
       [this] {
         Select({m_doc->GetScene()->GetObjectList()->GetAt(0), m_doc->GetScene()->GetObjectList()->GetAt(1)});
         Run(ID_GROUP_SELECTION_BUTTON);
       }},
      {"create an animation",
       [this] {
         dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_RENAME_ANIMATION_EDIT))->ChangeValue("Run");
         Run(ID_CREATE_NEW_ANIMATION);
       }},
  };
  // The first object also turns the camera to the front, a change of its
  // own.
  Run(ID_ADD_CUBE);
  AnnouncementCounter counter;
  m_doc->AddListener(&counter);
  for (const Edit& edit : edits) {
    counter.count = 0;
    edit.make();
    EXPECT_EQ(counter.count, 1) << edit.what;
  }
  m_doc->RemoveListener(&counter);
}

TEST_F(DocumentModifiedTest, LookingAtTheSceneDoesNotMarkTheDocument) {
  SavedWithCube("looking");
  Select({m_doc->GetScene()->GetObjectList()->GetAt(0)});
  Run(ID_VIEW_RESET_LEFT);
  Run(ID_VIEW_RESET_TOP);
  m_doc->GetScene()->DeselectAll();
  Wheel(120);  // nothing selected: the camera moves
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_FALSE(Marked()) << Title();
}

TEST_F(DocumentModifiedTest, SaveAndASuccessfulOpenClearTheMark) {
  const std::string path = SavedWithCube("clear");
  EXPECT_EQ(Title(), "dromlet-doc-" + std::to_string(::getpid()) + "-clear.3DQorAnimation - Dromlet");
  Run(ID_ADD_CUBE);
  EXPECT_EQ(Title(), "dromlet-doc-" + std::to_string(::getpid()) + "-clear.3DQorAnimation* - Dromlet");
  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  ASSERT_TRUE(m_frame->GetDocShell()->SaveModified());
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(path));
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_FALSE(Marked()) << Title();
  EXPECT_EQ(ObjectCount(), 1);
}

// New, Open, a recent file and a dropped file, each answered Cancel, then
// No; Yes is below.
TEST_F(DocumentModifiedTest, ReplacingOrClosingAModifiedDocumentAsksFirst) {
  const std::string other = SavedWithCube("other");
  m_history.AddFileToHistory(other);
  ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
  struct Way {
    const char* what;
    std::function<void()> go;
    int objectsAfter;  // after No
  };
  const Way ways[] = {
      {"New", [this] { Run(ID_FILE_NEW); }, 0},
      {"Open",
       [this, other] {
         ChooserAnswer answer(other);
         Run(ID_FILE_OPEN);
       },
       1},
      {"a recent file", [this] { Run(ID_FILE_MRU_FILE1); }, 1},
      {"a dropped file", [this, other] { DropFile(other); }, 1},
  };
  for (const Way& way : ways) {
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
    Run(ID_ADD_CUBE);
    Run(ID_ADD_CUBE);
    const std::string title = Title();
    ASSERT_TRUE(Marked()) << way.what;

    MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    way.go();
    ASSERT_EQ(boxes.Shown().size(), 1u) << way.what;
    EXPECT_EQ(boxes.Shown()[0].text, "Save changes to Untitled?") << way.what;
    EXPECT_EQ(boxes.Shown()[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL)) << way.what;
    // Cancel: everything as it was.
    EXPECT_EQ(ObjectCount(), 2) << way.what;
    EXPECT_EQ(Title(), title) << way.what;

    // No: replaced without saving.
    boxes.Answer(IDNO);
    way.go();
    EXPECT_EQ(ObjectCount(), way.objectsAfter) << way.what << " after No";
    EXPECT_FALSE(Marked()) << way.what << ": " << Title();
  }
}

TEST_F(DocumentModifiedTest, YesSavesBeforeTheDocumentIsReplaced) {
  Run(ID_ADD_CUBE);
  const std::string path = File("yes.3DQorAnimation");
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  {
    ChooserAnswer save(path);
    Run(ID_FILE_NEW);
  }
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(ObjectCount(), 0);
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(path));
  EXPECT_EQ(ObjectCount(), 1);
}

TEST_F(DocumentModifiedTest, CancellingTheSaveAfterYesKeepsTheDocument) {
  Run(ID_ADD_CUBE);
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  {
    ChooserAnswer cancelled("");
    Run(ID_FILE_NEW);
  }
  EXPECT_EQ(ObjectCount(), 1);
  EXPECT_TRUE(Marked());
}

TEST_F(DocumentModifiedTest, ExitAndClosingTheWindowAskAndCancelKeepsTheWindow) {
  Run(ID_ADD_CUBE);
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  Run(ID_APP_EXIT);
  boxes.Answer(IDCANCEL);
  EXPECT_FALSE(m_frame->Close());
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text, "Save changes to Untitled?");
  EXPECT_EQ(boxes.Shown()[1].text, "Save changes to Untitled?");
  EXPECT_TRUE(m_frame->IsShown());
  EXPECT_EQ(ObjectCount(), 1);

  // No: the window goes.
  boxes.Answer(IDNO);
  Run(ID_APP_EXIT);
  EXPECT_EQ(boxes.Shown().size(), 3u);
  EXPECT_TRUE(wxPendingDelete.Member(m_frame));
  m_frame = nullptr;  // destroyed with the pending objects
  wxTheApp->ProcessIdle();
}

TEST_F(DocumentModifiedTest, AnUnmodifiedDocumentIsReplacedWithoutAQuestion) {
  const std::string path = SavedWithCube("quiet");
  MessageBoxRecorder boxes;
  Run(ID_FILE_NEW);
  {
    ChooserAnswer open(path);
    Run(ID_FILE_OPEN);
  }
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(ObjectCount(), 1);
}

}  // namespace
