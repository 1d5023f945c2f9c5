/*
 * Drives the document's model commands through the main frame's command routing and checks what
 * they leave in the scene and in each animation. Before each test, SetUp adds a second animation
 * named "Second", so the checks that run per animation cover more than one. Dialogs, file choosers
 * and message boxes are answered by scripted handlers set up before RouteCommand, so each command
 * runs without user input. Listed collects the scene's non-null objects in list order. Its size
 * before and after a command shows what was added or removed.
 */
#include <gtest/gtest.h>

#include <wx/combobox.h>

#include <GL/gl.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DObject.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTavrikReplaceObjectDlg.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "ObjectDialogFixture.h"

namespace {

// A cube from -1 to 1 as an OBJ file.
const char* const kCubeObj =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";

class ModelCommandsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    m_scene = m_doc->GetScene();
    // The animation is made by the scene but added to the document, so loops over GetAnimationAt
    // also visit it.
    CQor3DAnimation* second = m_scene->CreateAnimation();
    second->SetName("Second");
    m_doc->AddAnimation(second);
  }
  void TearDown() override {
    // The chooser handler is static, so it is reset here; otherwise a lambda that captured a
    // finished test's locals would still be called by the next test.
    CFileChooser::SetHandler({});
    DocumentTest::TearDown();
  }
  std::vector<CQor3DObject*> Listed() {
    std::vector<CQor3DObject*> out;
    m_scene->GetObjectList()->ForEach([&out](CQor3DObject* object) {
      // Null entries are dropped so that sizes and back() only ever see real objects.
      if (object) out.push_back(object);
    });
    return out;
  }
  // A nested animation object whose one animation places a child named
  // "Object"; the spot is returned through the argument.
  CQor3DAnimationObject* AddNested(CQor3DAnimationInitialSpot*& spot) {
    m_view->MakeCurrent();
    auto* nested =
        dynamic_cast<CQor3DAnimationObject*>(m_scene->CreateObject(CQor3DTypeCode::kNestedAnimation));
    CQor3DObject* child = m_scene->CreateObject(CQor3DTypeCode::kCube);
    child->SetName("Object");
    nested->AddChild(child);
    CQor3DAnimation* inner = m_scene->CreateAnimation();
    inner->SetName("Inner");
    // The spot belongs to the inner animation, not to any document animation. GetReplacement on it
    // therefore shows whether a load-model command reached inside the nested object.
    spot = CQor3DAnimationInitialSpot::Create(m_scene);
    spot->SetObject(child);
    inner->AddSpot(spot);
    nested->AddAnimation(inner);
    // Only the nested object is added to the document; the child cube and "Inner" live inside it,
    // so Listed counts one object per call.
    m_doc->AddNewObject(nested);
    return nested;
  }

  CScene* m_scene = nullptr;
};

TEST_F(ModelCommandsTest, ReplaceObjectAddsAPlaceholderCubeWithTheChosenFaceInEveryAnimation) {
  struct Case {
    int entry;  // -1: Cancel
    int face;
  };
  // The expected face is the combo entry plus one: entry 3 gives face 4, entry 0 gives face 1.
  // Cancel (-1) still adds a cube, with face 0.
  for (const Case& c : {Case{3, 4}, Case{0, 1}, Case{5, 6}, Case{-1, 0}}) {
    SCOPED_TRACE(c.entry);
    // Each case starts with an empty selection, so nothing an earlier case left selected can
    // affect the command.
    m_scene->DeselectAll();
    const size_t before = Listed().size();
    ScriptedDialogs dialogs;
    dialogs.Then([&c](CExchangeDialog& dialog) {
      auto* faces = dynamic_cast<wxComboBox*>(dialog.FindWindow(CTavrikReplaceObjectDlg::IDC_ANCHOR_FACE));
      ASSERT_NE(faces, nullptr);
      // Entry 3 must read " Back", leading space included, before any choice is made.
      EXPECT_EQ(faces->GetString(3), " Back");
      if (c.entry < 0) return Click(&dialog, wxID_CANCEL);
      faces->SetSelection(c.entry);
      Click(&dialog, wxID_OK);
    });
    m_frame->RouteCommand(ID_REPLACE_OBJECT);
    // Exactly one dialog, the replace dialog, is shown per command, Cancel included.
    EXPECT_EQ(dialogs.m_ids, std::vector<int>{CTavrikReplaceObjectDlg::IDD});
    std::vector<CQor3DObject*> objects = Listed();
    ASSERT_EQ(objects.size(), before + 1);
    CQor3DObject* cube = objects.back();
    EXPECT_EQ(cube->GetTypeCode(), 4);
    // The new cube gets a placeholder spot in every document animation, "Second" included, and
    // each spot carries the same face.
    for (int a = 0; a < m_doc->GetAnimationCount(); ++a) {
      CQor3DAnimationInitialSpot* spot = m_doc->GetAnimationAt(a)->FindSpot(cube);
      ASSERT_NE(spot, nullptr);
      EXPECT_TRUE(spot->m_isPlaceholder);
      EXPECT_EQ(spot->m_anchorFace, c.face);
    }
  }
}

TEST_F(ModelCommandsTest, ReplaceObjectOnASelectedPlaceholderDoesNothing) {
  CQor3DObject* plain = AddCube("Plain");
  CQor3DObject* placeholder = AddCube("Placeholder");
  // The flag is set in the current animation only. That is enough for the command to stop.
  m_doc->GetCurrentAnimation()->FindSpot(placeholder)->m_isPlaceholder = true;
  Select({plain, placeholder});
  ScriptedDialogs dialogs;
  MessageBoxRecorder boxes;
  m_frame->RouteCommand(ID_REPLACE_OBJECT);
  // Nothing is added, no dialog opens and no message is shown: the command returns silently.
  EXPECT_EQ(Listed().size(), 2u);
  EXPECT_TRUE(dialogs.m_ids.empty());
  EXPECT_TRUE(boxes.Shown().empty());

  // A placeholder only in another animation does not count.
  m_doc->GetCurrentAnimation()->FindSpot(placeholder)->m_isPlaceholder = false;
  m_doc->GetAnimationAt(1)->FindSpot(placeholder)->m_isPlaceholder = true;
  m_frame->RouteCommand(ID_REPLACE_OBJECT);
  // The count rising to 3 shows that a flag in animation 1 alone does not stop the command.
  EXPECT_EQ(Listed().size(), 3u);
}

TEST_F(ModelCommandsTest, LoadObjectModelPutsACubeOfItsOwnInEachSelectedNestedObject) {
  CQor3DAnimationInitialSpot* firstSpot = nullptr;
  CQor3DAnimationInitialSpot* secondSpot = nullptr;
  CQor3DAnimationObject* first = AddNested(firstSpot);
  CQor3DAnimationObject* second = AddNested(secondSpot);
  CQor3DObject* plain = AddCube("Plain");
  const size_t listed = Listed().size();

  // Cancelled, nothing is replaced; the import flag is set all the same.
  Select({first, second, plain});
  // The chooser is opened in save form. Returning an empty string acts as Cancel.
  CFileChooser::SetHandler([](bool save, const wxString&) {
    EXPECT_TRUE(save);
    return wxString();
  });
  m_frame->RouteCommand(ID_LOAD_OBJECT_MODEL);
  EXPECT_TRUE(m_scene->IsProportionalImport());
  EXPECT_EQ(firstSpot->GetReplacement(), nullptr);

  // Even a path that does not exist yields replacements: each nested object gets a cube of size 1
  // x 2 x 3.
  ChooserAnswer answer("/nonexistent/model.skp");
  m_frame->RouteCommand(ID_LOAD_OBJECT_MODEL);
  CQor3DObject* a = firstSpot->GetReplacement();
  CQor3DObject* b = secondSpot->GetReplacement();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "each nested object owns its cube";
  for (CQor3DObject* cube : {a, b}) {
    EXPECT_EQ(cube->GetTypeCode(), 4);
    EXPECT_DOUBLE_EQ(cube->GetSizeX(), 1.0);
    EXPECT_DOUBLE_EQ(cube->GetSizeY(), 2.0);
    EXPECT_DOUBLE_EQ(cube->GetSizeZ(), 3.0);
  }
  EXPECT_EQ(a->GetParent(), first);
  EXPECT_EQ(b->GetParent(), second);
  // The cubes hang under their nested objects as children, so the scene's count is unchanged.
  EXPECT_EQ(Listed().size(), listed) << "the cubes are not put into the scene";

  // With nothing that takes a cube, none is left over in the scene.
  Select({plain});
  // First with only the plain cube selected, then with nothing selected, the command runs with the
  // answer still set. The count must not grow either time.
  m_frame->RouteCommand(ID_LOAD_OBJECT_MODEL);
  m_scene->DeselectAll();
  m_frame->RouteCommand(ID_LOAD_OBJECT_MODEL);
  EXPECT_EQ(Listed().size(), listed);

  // Each cube belongs to its nested object and goes with it: deleted with
  // the Delete key, the nested objects take their cubes along, display lists
  // and all.
  m_view->MakeCurrent();
  // glIsList needs a current context, so the view is made current before the lists are read and
  // again after the deletion.
  const GLuint lists[2] = {a->GetGeometryDisplayList(), b->GetGeometryDisplayList()};
  for (GLuint list : lists) ASSERT_TRUE(glIsList(list));
  Select({first, second});
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  // The Delete key is sent through the view's own event handler as a real key press would be. The
  // one confirmation box it raises is answered Yes.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  key.SetEventObject(m_view);
  m_view->GetEventHandler()->ProcessEvent(key);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  // Deleting the two nested objects removes exactly two listed objects. Their cubes were never
  // listed.
  EXPECT_EQ(Listed().size(), listed - 2);
  m_view->MakeCurrent();
  for (GLuint list : lists) EXPECT_FALSE(glIsList(list)) << list;
}

TEST_F(ModelCommandsTest, LoadRobotPartsAddsTheArmAskingForEachPartInTurn) {
  const std::string head = File("head.obj");
  WriteBytes(head, std::vector<char>(kCubeObj, kCubeObj + std::strlen(kCubeObj)));
  for (bool withHead : {false, true}) {
    SCOPED_TRACE(withHead);
    std::vector<std::string> titles;
    CFileChooser::SetHandler([&](bool save, const wxString&) {
      EXPECT_FALSE(save);
      titles.push_back(CFileChooser::LastTitle().ToStdString());
      // Only the first prompt, and only when withHead, gets the head file. The other prompts get
      // an empty answer, yet the arm is still added.
      return withHead && titles.size() == 1 ? wxString(head) : wxString();
    });
    const size_t before = Listed().size();
    MessageBoxRecorder boxes;
    m_frame->RouteCommand(ID_LOAD_ROBOT_PARTS);
    // The four parts are asked for in this order: head, upper arm, lower arm, base.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Load Head", "Load Upper Arm", "Load Lower Arm", "Load Base"}));
    EXPECT_TRUE(boxes.Shown().empty());
    std::vector<CQor3DObject*> objects = Listed();
    ASSERT_EQ(objects.size(), before + 1);
    auto* arm = dynamic_cast<CQor3DRobot2Joint*>(objects.back());
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->GetArmStyle(), 10);
    EXPECT_DOUBLE_EQ(arm->GetEndPointX(), 30.0);
    EXPECT_DOUBLE_EQ(arm->GetEndPointY(), 2.0);
    EXPECT_DOUBLE_EQ(arm->GetEndPointZ(), 30.0);
    EXPECT_DOUBLE_EQ(arm->GetLinkLength(), 2.0);
    // A head display list exists only when a head file was chosen.
    EXPECT_EQ(arm->GetHeadDisplayList() > 0, withHead);
    // The new arm is registered in the current animation.
    EXPECT_NE(m_doc->GetCurrentAnimation()->FindSpot(arm), nullptr);
  }
}

TEST_F(ModelCommandsTest, TheReservedCommandIsHandledAndDoesNothing) {
  EXPECT_EQ(RuleEnabled(ID_REPLACE_OBJECT), std::optional<bool>(true));
  EXPECT_EQ(RuleEnabled(ID_RESERVED_COMMAND), std::optional<bool>(true));
  EXPECT_EQ(RuleEnabled(ID_LOAD_OBJECT_MODEL), std::optional<bool>(true)) << "no rule: enabled as handled";
  const size_t listed = Listed().size();
  // RouteCommand returning true means a handler took the command, even though the scene is left as
  // it was.
  EXPECT_TRUE(m_frame->RouteCommand(ID_RESERVED_COMMAND));
  EXPECT_EQ(Listed().size(), listed);
}

}  // namespace
