// The one path of every edit: the document opens it, the editor writes the
// records it kept, and the close announces it once, marking the document
// only when a stored value changed; Cancel puts back what was written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/image.h>

#include "CColorChooser.h"
#include "CDocShell.h"
#include "CDocumentChange.h"
#include "CDocumentEdit.h"
#include "CDocumentListener.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CScene.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "CubeWithNormals.h"
#include "MessageBoxRecorder.h"
#include "DocumentFixture.h"

namespace {

// What the listeners heard, in order; a listener may edit in turn.
class Recorder : public CDocumentListener {
 public:
  void OnDocumentChanged(const CDocumentChange& change) override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    kinds.push_back(change.GetKinds());
    stores.push_back(change.StoresRecords());
    if (then) {
      auto once = std::move(then);
      then = nullptr;
      once();
    }
    --depth;
  }
  std::vector<unsigned> kinds;
  std::vector<bool> stores;
  std::function<void()> then;
  int depth = 0, maxDepth = 0;
};

class DocumentEditTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    m_cube = AddCube("A");
    CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
    animation->AddSequence(m_doc->GetScene()->CreateSequence(0.5));
    m_doc->RegisterObjectsInAnimations();
    m_spot = animation->FindSpot(m_cube);
    m_step = animation->GetSequenceAt(0)->FindStep(m_cube);
    m_step->SetX(4).SetRotationY(0);
    m_doc->SetModifiedFlag(false);
    m_doc->AddListener(&m_heard);
  }
  void TearDown() override {
    m_doc->RemoveListener(&m_heard);
    DocumentTest::TearDown();
  }

  CQor3DObject* m_cube = nullptr;
  CQor3DAnimationInitialSpot* m_spot = nullptr;
  CQor3DAnimationSimulStep* m_step = nullptr;
  Recorder m_heard;
};

// A closed edit is announced once, with the records it names and the mark
// it set; an edit that stored nothing new marks nothing, bit for bit: -0 is
// another value than 0, and a value that is no number is itself.
TEST_F(DocumentEditTest, AClosedEditMarksTheDocumentOnlyWhenAStoredValueChanged) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double before, written;
    bool stores;
  };
  const Case cases[] = {
      {"another value", 4.0, 5.0, true},
      {"the same value", 4.0, 4.0, false},
      {"-0 over 0", 0.0, -0.0, true},
      {"no number over no number", nan, nan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_step->SetX(c.before);
    m_doc->SetModifiedFlag(false);
    m_heard.kinds.clear();
    m_heard.stores.clear();
    CDocumentEdit edit = m_doc->OpenEdit();
    edit.Step(0, m_cube)->SetX(c.written);
    edit.Add(CDocumentChange::Records({m_cube}, 0));
    EXPECT_EQ(edit.Close(), c.stores);
    EXPECT_EQ(m_doc->IsModified(), c.stores);
    ASSERT_EQ(m_heard.kinds.size(), 1u);
    EXPECT_TRUE(m_heard.kinds[0] & CDocumentChange::kRecords);
    // The mark comes with the change that set it, not in one of its own.
    EXPECT_EQ((m_heard.kinds[0] & CDocumentChange::kModifiedMark) != 0, c.stores);
    EXPECT_EQ(m_heard.stores[0], c.stores);
  }
}

// Cancel puts back every record, name and length the edit kept, whatever
// it wrote, and marks nothing.
TEST_F(DocumentEditTest, ACancelledEditPutsBackWhatItWrote) {
  const double matrix[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
  const std::vector<double> spotMatrix(m_spot->m_matrix, m_spot->m_matrix + 16);
  const double spotX = m_spot->m_x;
  {
    CDocumentEdit edit = m_doc->OpenEdit();
    edit.KeepName(m_cube);
    edit.KeepSequences();
    edit.KeepRecords({m_cube}, -1, std::numeric_limits<int>::max());
    m_step->SetMatrix(matrix);
    m_step->SetKind(CQor3DAnimationSimulStep::kOrbit);
    m_step->SetNestedAnimation("Walk", 10, 20);
    m_spot->m_x = 99;
    std::copy(matrix, matrix + 16, m_spot->m_matrix);
    m_cube->SetName("Renamed");
    m_doc->GetCurrentAnimation()->GetSequenceAt(0)->SetLength(0.75);
    EXPECT_TRUE(edit.Stored());
    edit.Cancel();
  }
  EXPECT_EQ(m_step->GetKind(), CQor3DAnimationSimulStep::kMove);
  EXPECT_EQ(m_step->GetMatrix()[12], 0.0);
  EXPECT_EQ(m_step->GetNesting().GetName().str(), "");
  EXPECT_EQ(m_spot->m_x, spotX);
  EXPECT_EQ(std::vector<double>(m_spot->m_matrix, m_spot->m_matrix + 16), spotMatrix);
  EXPECT_EQ(m_cube->GetName().str(), "A");
  EXPECT_EQ(m_doc->GetCurrentAnimation()->GetSequenceAt(0)->GetLength(), 0.5);
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_TRUE(m_heard.kinds.empty());
}

// An edit opened while another is open joins it: the listeners hear of the
// whole once, when the outer one closes.
TEST_F(DocumentEditTest, AnEditOpenedInsideAnotherJoinsIt) {
  {
    CDocumentEdit outer = m_doc->OpenEdit();
    {
      CDocumentEdit inner = m_doc->OpenEdit();
      inner.Step(0, m_cube)->SetX(6);
      inner.Add(CDocumentChange::Records({m_cube}, 0));
      EXPECT_TRUE(inner.Stored());
      // Only the outermost close finds whether the edit stored anything.
      EXPECT_FALSE(inner.Close());
    }
    EXPECT_TRUE(m_heard.kinds.empty());
    m_doc->SetSequenceIndex(0);
    outer.Add(CDocumentChange::Picture());
  }
  ASSERT_EQ(m_heard.kinds.size(), 1u);
  const unsigned expected = CDocumentChange::kRecords | CDocumentChange::kPicture |
                            CDocumentChange::kSelectedSequence | CDocumentChange::kModifiedMark;
  EXPECT_EQ(m_heard.kinds[0], expected);
  EXPECT_TRUE(m_doc->IsModified());
}

// Whether an edit stored anything is the close's finding from what it
// kept, whatever the change it was told of says, and however the change
// joins it: a kind no record shows stores nothing by its kind alone.
TEST_F(DocumentEditTest, AnEditStoresByWhatItKeptWhateverItIsTold) {
  struct Case {
    const char* name;
    CDocumentChange change;
    bool write;  // a kept step written with another value
    bool stores;
  };
  const Case cases[] = {
      {"records, nothing written", CDocumentChange::Records({m_cube}, 0), false, false},
      {"records a writer says it stored", CDocumentChange::Records({m_cube}, 0).SetStores(true), false,
       false},
      {"an animation, none added", CDocumentChange::Animations(), false, false},
      {"the look of objects, none changed", CDocumentChange::Appearance(), false, false},
      {"objects, none came or went", CDocumentChange::Objects(), false, false},
      {"records registered, none added", CDocumentChange::Registered(), false, false},
      {"lengths, none changed", CDocumentChange::Lengths(), false, false},
      {"the picture, a kept step written", CDocumentChange::Picture(), true, true},
  };
  for (const Case& c : cases) {
    for (const bool announced : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (announced ? ", announced" : ", added"));
      m_doc->SetModifiedFlag(false);
      CDocumentEdit edit = m_doc->OpenEdit();
      CQor3DAnimationSimulStep* step = edit.Step(0, m_cube);
      if (c.write) step->SetX(step->GetX() + 1);
      if (announced) {
        // A handle closed inside the edit announces what it adds after.
        CDocumentEdit inner = m_doc->OpenEdit();
        inner.Close();
        inner.Add(c.change);
      } else {
        edit.Add(c.change);
      }
      EXPECT_EQ(edit.Stored(), c.stores);
      EXPECT_EQ(edit.Close(), c.stores);
      EXPECT_EQ(m_doc->IsModified(), c.stores);
    }
  }
}

// An edit left by an exception is dropped: what it wrote goes back, and
// nothing is marked or kept half made.
TEST_F(DocumentEditTest, AnEditLeftByAnExceptionIsDropped) {
  const double x = m_step->GetX();
  const double spotX = m_spot->m_x;
  bool thrown = false;
  try {
    CDocumentEdit outer = m_doc->OpenEdit();
    CDocumentEdit edit = m_doc->OpenEdit();
    edit.Step(0, m_cube)->SetX(x + 7);
    edit.Spot(m_cube)->m_x = spotX + 7;
    edit.Add(CDocumentChange::Records({m_cube}, -1));
    throw std::runtime_error("a fault in the middle of an edit");
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  ASSERT_TRUE(thrown);
  EXPECT_EQ(m_step->GetX(), x);
  EXPECT_EQ(m_spot->m_x, spotX);
  EXPECT_FALSE(m_doc->IsModified());
  // The document takes edits again.
  {
    CDocumentEdit edit = m_doc->OpenEdit();
    edit.Step(0, m_cube)->SetX(x + 1);
  }
  EXPECT_TRUE(m_doc->IsModified());
}

// Positions recorded inside an edit are the edit's: an edit that ends where
// it began stores nothing, and a cancelled one puts them back unmarked.
TEST_F(DocumentEditTest, PositionsRecordedInsideAnEditAreComparedAndPutBack) {
  const std::function<bool()> recorders[] = {[&] { return m_doc->RecordObjectPosition(m_cube); },
                                             [&] { return m_doc->RecordMovedPosition(m_cube); }};
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "moved back");
    for (const int sequence : {-1, 0}) {
      SCOPED_TRACE(sequence);
      m_doc->SetSequenceIndex(sequence);
      for (const auto& record : recorders) {
        m_doc->SetModifiedFlag(false);
        const double spotX = m_spot->m_x, stepX = m_step->GetX();
        const double was = m_cube->GetPositionX();
        {
          CDocumentEdit edit = m_doc->OpenEdit();
          m_cube->SetPositionX(was + 3);
          EXPECT_TRUE(record());
          if (cancel) {
            edit.Cancel();
          } else {
            m_cube->SetPositionX(sequence < 0 ? spotX : stepX);
            record();
          }
        }
        EXPECT_EQ(m_spot->m_x, spotX);
        EXPECT_EQ(m_step->GetX(), stepX);
        EXPECT_FALSE(m_doc->IsModified());
        m_cube->SetPositionX(was);
      }
    }
  }
}

// A cancelled edit inside another puts back only what it kept, as it was
// when it opened; the edit around it goes on with what it wrote and kept.
TEST_F(DocumentEditTest, ACancelledInnerEditPutsBackOnlyWhatItWrote) {
  struct Case {
    const char* name;
    bool cancelInner, cancelOuter;
    double stepX, spotX;  // after both; the spot starts at 0, the step at 4
  };
  const Case cases[] = {
      {"inner cancelled, outer closed", true, false, 5, 0},
      {"inner cancelled, outer cancelled", true, true, 4, 0},
      {"inner closed, outer cancelled", false, true, 4, 0},
      {"inner closed, outer closed", false, false, 6, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_step->SetX(4);
    m_spot->m_x = 0;
    m_doc->SetModifiedFlag(false);
    {
      CDocumentEdit outer = m_doc->OpenEdit();
      outer.Step(0, m_cube)->SetX(5);
      {
        CDocumentEdit inner = m_doc->OpenEdit();
        inner.Step(0, m_cube)->SetX(6);
        inner.Spot(m_cube)->m_x = 99;
        if (c.cancelInner) inner.Cancel();
      }
      if (c.cancelOuter) outer.Cancel();
    }
    EXPECT_EQ(m_step->GetX(), c.stepX);
    EXPECT_EQ(m_spot->m_x, c.spotX);
    EXPECT_EQ(m_doc->IsModified(), c.stepX != 4);
  }
}

// A sequence that came in a dropped inner edit goes again: the edit around
// it finds nothing stored.
TEST_F(DocumentEditTest, ASequenceAddedInADroppedInnerEditGoesAgain) {
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  CQor3DAnimationSequence* first = animation->GetSequenceAt(0);
  {
    CDocumentEdit outer = m_doc->OpenEdit();
    CDocumentEdit inner = m_doc->OpenEdit();
    inner.KeepSequences();
    animation->AddSequence(m_doc->GetScene()->CreateSequence(0.25));
    inner.SequenceInserted(1);
    inner.Cancel();
    EXPECT_FALSE(outer.Stored());
  }
  ASSERT_EQ(animation->GetSequenceCount(), 1);
  EXPECT_EQ(animation->GetSequenceAt(0), first);
  EXPECT_FALSE(m_doc->IsModified());
}

// Records an edit kept and then deleted within it, with their object or
// their animation, are neither compared nor put back: what is left comes
// back as it was. The sanitizers see any write into what was freed.
TEST_F(DocumentEditTest, RecordsDeletedInsideAnEditAreNotPutBack) {
  struct Case {
    const char* name;
    std::function<void(CQor3DObject* kept)> deleteKept;
  };
  const Case cases[] = {
      {"records that passed to another object, deleted with it",
       [&](CQor3DObject* kept) {
         // As a replacement by an imported model passes them.
         CScene* scene = m_doc->GetScene();
         CQor3DObject* replacement = scene->CreateObject(4);
         scene->AddObject(replacement, 0, 0, 0, 0);
         for (int i = 0; i < m_doc->GetAnimationCount(); ++i)
           m_doc->GetAnimationAt(i)->ReplaceObject(kept, replacement);
         scene->DeleteObject(kept);
         m_doc->DeleteObjects({replacement});
       }},
      {"their animation deleted", [&](CQor3DObject*) { m_doc->OnDeleteAnimation(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
    CQor3DObject* deleted = AddCube("A");
    CQor3DObject* staying = AddCube("C");
    CQor3DAnimation* first = m_doc->GetCurrentAnimation();
    first->AddSequence(m_doc->GetScene()->CreateSequence(0.5));
    // A second animation, whose records stay.
    CQor3DAnimation* second = m_doc->GetScene()->CreateAnimation();
    second->SetName("Second");
    m_doc->AddAnimation(second);
    m_doc->RegisterObjectsInAnimations();
    CQor3DAnimationInitialSpot* stayingSpot = second->FindSpot(staying);
    ASSERT_NE(stayingSpot, nullptr);
    const double stayingX = stayingSpot->m_x;
    {
      CDocumentEdit edit = m_doc->OpenEdit();
      edit.KeepSequences();
      edit.KeepRecords({deleted}, -1, 0);
      edit.Step(0, deleted)->SetX(7);
      edit.Spot(deleted)->m_x = 8;
      edit.Keep(stayingSpot);
      stayingSpot->m_x = stayingX + 1;
      c.deleteKept(deleted);
      edit.Cancel();
    }
    EXPECT_EQ(stayingSpot->m_x, stayingX);
  }
}

// A listener that edits while it hears of a change is heard of after the
// change it heard of has reached every listener: no change inside another.
TEST_F(DocumentEditTest, NoListenerHearsOfAChangeInsideAnother) {
  Recorder second;
  m_doc->AddListener(&second);
  m_heard.then = [&] {
    CDocumentEdit edit = m_doc->OpenEdit();
    edit.Step(0, m_cube)->SetX(8);
    edit.Add(CDocumentChange::Records({m_cube}, 0));
  };
  m_doc->SetSequenceIndex(0);
  m_doc->RemoveListener(&second);
  ASSERT_EQ(m_heard.kinds.size(), 2u);
  EXPECT_EQ(m_heard.kinds[0], static_cast<unsigned>(CDocumentChange::kSelectedSequence));
  EXPECT_TRUE(m_heard.kinds[1] & CDocumentChange::kRecords);
  EXPECT_EQ(m_heard.maxDepth, 1);
  // The second listener heard of the first change before the edit made
  // while it was told.
  ASSERT_EQ(second.kinds.size(), 2u);
  EXPECT_EQ(second.kinds[0], static_cast<unsigned>(CDocumentChange::kSelectedSequence));
  EXPECT_EQ(m_step->GetX(), 8.0);
}

// The selected sequence is the document's: whoever sets it is heard by the
// Animation Controller, which shows its column.
TEST_F(DocumentEditTest, TheControllerShowsTheSequenceTheDocumentSelects) {
  CNewAnimationDefinitionDlg* controller = m_frame->GetAnimationControllerDlg();
  controller->RefreshGrid();
  m_doc->SetSequenceIndex(0);
  EXPECT_EQ(controller->GetSelectedColumn(), CSequenceColumns::kFirstSequenceColumn);
  m_doc->SetSequenceIndex(-1);
  EXPECT_EQ(controller->GetSelectedColumn(), CSequenceColumns::kInitialColumn);
}

}  // namespace

namespace {
class WritersTest : public DocumentTest {
 protected:
  std::vector<char> Saved() {
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(m_path));
    return ReadBytes(m_path);
  }
  std::string m_path = File("writers.3DQorAnimation");
};
}  // namespace

// Each writer of the document writes inside an edit: dropped within an
// edit of the caller's it leaves the saved bytes as they were and the
// document unmarked, and alone it marks the document exactly when the
// saved bytes changed.
TEST_F(WritersTest, EachWriterMarksWhatItStoredAndADropPutsItBack) {
  const std::string model = File("cube.obj");
  {
    std::ofstream out(model);
    out << kCubeWithNormalsObj;
  }
  ChooserAnswer answer(model);
  MessageBoxRecorder boxes;
  CQor3DObject* cube = AddCube("Cube");
  m_doc->GetCurrentAnimation()->AddSequence(m_doc->GetScene()->CreateSequence(0.5));
  m_doc->RegisterObjectsInAnimations();
  struct Case {
    const char* name;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"a cube added", [&] { m_frame->RouteCommand(ID_ADD_CUBE); }},
      {"a model imported", [&] { m_frame->RouteCommand(ID_ADD_IMPORT); }},
      {"a snap of all three axes",
       [&] {
         Select({cube});
         cube->SetPositionX(30.4);
         m_frame->RouteCommand(ID_SNAP_XYZ);
       }},
      {"a snap onto the floor",
       [&] {
         Select({cube});
         cube->SetPositionY(3.5);
         m_frame->RouteCommand(ID_SNAP_TO_FLOOR);
       }},
      {"the animation renamed",
       [&] {
         m_frame->SetRibbonText(ID_RENAME_ANIMATION_EDIT, "Walk");
         m_frame->RouteCommand(ID_RENAME_ANIMATION);
       }},
      {"the animation named as it is",
       [&] {
         m_frame->SetRibbonText(ID_RENAME_ANIMATION_EDIT,
                                CTextCodec::ToWx(m_doc->GetCurrentAnimation()->GetName()));
         m_frame->RouteCommand(ID_RENAME_ANIMATION);
       }},
      {"all normals of a cube flipped",
       [&] {
         Select({cube});
         m_frame->RouteCommand(ID_FLIP_NORMALS_ALL);
       }},
      {"some normals of a cube flipped",
       [&] {
         Select({cube});
         m_frame->RouteCommand(ID_FLIP_NORMALS_SOME);
       }},
      {"the texture of an untextured cube removed",
       [&] {
         Select({cube});
         m_frame->RouteCommand(ID_BUTTON_REMOVE_TEXTURE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<char> before = Saved();
    ASSERT_FALSE(m_doc->IsModified());
    {
      CDocumentEdit dropped = m_doc->OpenEdit();
      c.write();
      dropped.Cancel();
    }
    EXPECT_FALSE(m_doc->IsModified()) << "a dropped edit marked the document";
    EXPECT_TRUE(Saved() == before) << "a dropped edit changed what a save writes";
    c.write();
    const bool marked = m_doc->IsModified();
    EXPECT_EQ(marked, Saved() != before) << "marked: " << marked;
  }
}

// A dropped edit puts back how the objects look: their colour, their
// pictures (and the picture that came into the document with one) and the
// normals a model records. A save then writes what it wrote before and
// nothing is marked, whether the edit is dropped alone or inside an edit
// closed after; made for good, the same command marks the document.
TEST_F(WritersTest, ADroppedEditPutsBackHowObjectsLook) {
  const std::string model = File("cube.obj");
  {
    std::ofstream out(model);
    out << kCubeWithNormalsObj;
  }
  const std::string image = File("wood.bmp");
  ASSERT_TRUE(wxImage(4, 4).SaveFile(image, wxBITMAP_TYPE_BMP));
  MessageBoxRecorder boxes;
  CQor3DObject* cube = AddCube("Cube");
  {
    ChooserAnswer answer(model);
    m_frame->RouteCommand(ID_ADD_IMPORT);
  }
  const std::vector<CQor3DObject*> listed = m_doc->GetScene()->GetObjectList()->Objects();
  CQor3DObject* imported = listed.back();
  ASSERT_NE(imported, cube);
  // A cube that shows a picture already.
  CQor3DObject* textured = AddCube("Textured");
  Select({textured});
  {
    ChooserAnswer answer(image);
    m_frame->RouteCommand(ID_BUTTON_SET_TEXTURE);
  }
  ASSERT_GE(textured->GetTextureId(), 0);
  // Each colour chosen is another one.
  int chosenColours = 0;
  CColorChooser::SetHandler([&chosenColours](const wxColour&, wxColour& chosen) {
    ++chosenColours;
    chosen = wxColour(static_cast<unsigned char>(40 * chosenColours), 200, 0);
    return true;
  });
  struct Look {
    double colour[3];
    int textures[4];
    bool operator==(const Look& other) const {
      return std::equal(colour, colour + 3, other.colour) &&
             std::equal(textures, textures + 4, other.textures);
    }
  };
  auto lookOf = [](CQor3DObject* object) {
    return Look{{object->GetColorR(), object->GetColorG(), object->GetColorB()},
                {object->GetTextureId(), object->GetTopTextureId(), object->GetBottomTextureId(),
                 object->GetSideTextureId()}};
  };
  struct Case {
    const char* name;
    CQor3DObject* object;
    std::vector<int> commands;
    int before;  // a command that readies the object first (0: none)
  };
  const Case cases[] = {
      {"a cube's colour", cube, {ID_BUTTON_CHANGE_COLOR}, 0},
      {"a model's colour", imported, {ID_BUTTON_CHANGE_COLOR}, 0},
      {"a picture set on a cube", cube, {ID_BUTTON_SET_TEXTURE}, 0},
      {"a cube's picture removed", textured, {ID_BUTTON_REMOVE_TEXTURE}, ID_BUTTON_SET_TEXTURE},
      {"a model's normals flipped", imported, {ID_FLIP_NORMALS_ALL}, 0},
      {"a model's colour and normals", imported, {ID_FLIP_NORMALS_ALL, ID_BUTTON_CHANGE_COLOR}, 0},
      {"a cube's picture and colour",
       textured,
       {ID_BUTTON_REMOVE_TEXTURE, ID_BUTTON_CHANGE_COLOR, ID_BUTTON_SET_TEXTURE},
       0},
  };
  ChooserAnswer answer(image);
  for (const Case& c : cases) {
    for (const bool inner : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inner ? ", inside an edit closed after" : ""));
      Select({c.object});
      if (c.before) m_frame->RouteCommand(c.before);
      const std::vector<char> before = Saved();
      ASSERT_FALSE(m_doc->IsModified());
      const Look looked = lookOf(c.object);
      const size_t pictures = m_doc->GetScene()->Textures().MarkState().ids.size();
      {
        CDocumentEdit outer = m_doc->OpenEdit();
        {
          CDocumentEdit edit = m_doc->OpenEdit();
          for (int command : c.commands) EXPECT_TRUE(m_frame->RouteCommand(command)) << command;
          EXPECT_TRUE(edit.Stored()) << "the commands changed nothing stored";
          if (inner) edit.Cancel();
        }
        if (!inner) outer.Cancel();
      }
      EXPECT_FALSE(m_doc->IsModified()) << "a dropped edit marked the document";
      EXPECT_TRUE(lookOf(c.object) == looked) << "the object looks otherwise";
      EXPECT_EQ(m_doc->GetScene()->Textures().MarkState().ids.size(), pictures);
      EXPECT_TRUE(Saved() == before) << "a dropped edit changed what a save writes";
      for (int command : c.commands) m_frame->RouteCommand(command);
      EXPECT_TRUE(m_doc->IsModified());
      EXPECT_TRUE(Saved() != before);
    }
  }
  EXPECT_TRUE(boxes.Shown().empty());
  CColorChooser::SetHandler({});
}

// A dropped edit puts back the objects it took away: deleted, grouped,
// taken out of a group, replaced by a model or by the model read again.
// The same objects come back in their places with their records, a save
// writes what it wrote before and nothing is marked, whether the edit is
// dropped alone or inside an edit closed after; made for good, the same
// command marks the document.
TEST_F(WritersTest, ADroppedEditPutsBackTheObjectsItTookAway) {
  const std::string model = File("cube.obj");
  {
    std::ofstream out(model);
    out << kCubeWithNormalsObj;
  }
  MessageBoxRecorder boxes;
  struct Scene {
    CQor3DObject* a;
    CQor3DObject* b;
    CQor3DObject* c;
    CQor3DObject* imported;
  };
  struct Case {
    const char* name;
    // Readies the objects first, for good (may be empty).
    std::function<void(Scene&)> before;
    std::function<void(Scene&)> take;
    // Whether a document holds what it changes: a model read again keeps
    // its file and its name, and how its normals turn is not written.
    bool stores = true;
  };
  auto groupOf = [this](CQor3DObject* first, CQor3DObject* second) {
    Select({first, second});
    m_frame->RouteCommand(ID_GROUP_SELECTION_BUTTON);
    return m_doc->GetScene()->GetObjectList()->Objects().back();
  };
  CQor3DObject* group = nullptr;
  const Case cases[] = {
      {"an object deleted", {}, [&](Scene& s) { m_doc->DeleteObjects({s.b}); }},
      {"a cube and a model deleted",
       {},
       [&](Scene& s) {
         m_doc->DeleteObjects({s.imported, s.a});
       }},
      {"two objects grouped",
       {},
       [&](Scene& s) {
         Select({s.a, s.c});
         m_frame->RouteCommand(ID_GROUP_SELECTION_BUTTON);
       }},
      {"a group taken apart", [&](Scene& s) { group = groupOf(s.a, s.imported); },
       [&](Scene&) {
         Select({group});
         m_frame->RouteCommand(ID_UNGROUP_BUTTON);
       }},
      {"a group deleted", [&](Scene& s) { group = groupOf(s.b, s.c); },
       [&](Scene&) { m_doc->DeleteObjects({group}); }},
      {"a cube replaced by a model",
       {},
       [&](Scene& s) {
         Select({s.b});
         ChooserAnswer answer(model);
         m_frame->RouteCommand(ID_BUTTON_REPLACE_W_IMPORT);
       }},
      {"a model read again with its normals flipped",
       {},
       [&](Scene& s) {
         Select({s.imported});
         m_frame->RouteCommand(ID_FLIP_NORMALS_SOME);
       },
       false},
  };
  for (const Case& c : cases) {
    for (const bool inner : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (inner ? ", inside an edit closed after" : ""));
      ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
      Scene s{AddCube("A"), AddCube("B"), AddCube("C"), nullptr};
      {
        ChooserAnswer answer(model);
        m_frame->RouteCommand(ID_ADD_IMPORT);
      }
      s.imported = m_doc->GetScene()->GetObjectList()->Objects().back();
      m_doc->GetCurrentAnimation()->AddSequence(m_doc->GetScene()->CreateSequence(0.5));
      m_doc->RegisterObjectsInAnimations();
      int n = 0;
      for (CQor3DObject* object : {s.a, s.b, s.c, s.imported}) {
        m_doc->GetCurrentAnimation()->FindSpot(object)->m_x = 10 + n;
        m_doc->GetCurrentAnimation()->FindStep(0, object)->SetX(20 + n++);
      }
      if (c.before) c.before(s);
      const std::vector<char> before = Saved();
      ASSERT_FALSE(m_doc->IsModified());
      const std::vector<CQor3DObject*> listed = m_doc->GetScene()->GetObjectList()->Objects();
      {
        CDocumentEdit outer = m_doc->OpenEdit();
        {
          CDocumentEdit edit = m_doc->OpenEdit();
          c.take(s);
          EXPECT_TRUE(edit.Stored()) << "the command changed nothing stored";
          if (inner) edit.Cancel();
        }
        if (!inner) outer.Cancel();
      }
      EXPECT_FALSE(m_doc->IsModified()) << "a dropped edit marked the document";
      EXPECT_EQ(m_doc->GetScene()->GetObjectList()->Objects(), listed) << "other objects are listed";
      for (CQor3DObject* object : listed)
        EXPECT_NE(m_doc->GetCurrentAnimation()->FindSpot(object), nullptr) << "an object without its records";
      EXPECT_TRUE(Saved() == before) << "a dropped edit changed what a save writes";
      c.take(s);
      if (!c.stores) continue;
      EXPECT_TRUE(m_doc->IsModified());
      EXPECT_TRUE(Saved() != before);
    }
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

// An object deleted in an edit is held until the edit closes. A drop inside
// that edit may bring back a sequence that went with the object's step in
// it: once the edit closes, that step goes with the object, and the saved
// document opens again.
TEST_F(WritersTest, AnObjectDeletedGoesFromASequenceADropBroughtBack) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  CQor3DObject* kept = AddCube("A");
  CQor3DObject* deleted = AddCube("B");
  CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
  for (int s = 0; s < 2; ++s) animation->AddSequence(m_doc->GetScene()->CreateSequence(0.5));
  m_doc->RegisterObjectsInAnimations();
  {
    CDocumentEdit outer = m_doc->OpenEdit();
    outer.KeepObjects();
    CDocumentEdit inner = m_doc->OpenEdit();
    m_doc->SetSequenceIndex(0);
    m_doc->DeleteSequence();
    ASSERT_EQ(animation->GetSequenceCount(), 1);
    m_doc->DeleteObjects({deleted});
    inner.Cancel();
  }
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->Objects(), std::vector<CQor3DObject*>{kept});
  ASSERT_EQ(animation->GetSequenceCount(), 2);
  for (int s = 0; s < 2; ++s) {
    const CQor3DAnimationSequence* sequence = animation->GetSequenceAt(s);
    ASSERT_EQ(sequence->GetStepCount(), 1) << s;
    EXPECT_EQ(sequence->GetStepAt(0)->GetObject(), kept) << s;
  }
  EXPECT_TRUE(m_doc->IsModified());
  Saved();
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(m_path));
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(m_doc->GetCurrentAnimation()->GetSequenceCount(), 2);
}
