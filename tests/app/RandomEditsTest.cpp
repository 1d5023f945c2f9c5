// Hundreds of edits of every kind, drawn at random from fixed seeds, each
// applied to what the ones before left: after each the Animation
// Controller's whole table shows what a table made anew from the records
// shows, the document is marked exactly when the bytes a save writes
// changed, an edit that moved an object is drawn again, and every so often
// the saved file opened again shows the same cells. An edit dropped leaves
// the bytes a save writes as they were.

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CDocShell.h"
#include "CDocumentEdit.h"
#include "CDocumentListener.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CSequenceColumns.h"
#include "CubeWithNormals.h"
#include "CommandIds.h"
#include "GridTable.h"
#include "SequenceEditingFixture.h"

namespace {

// Whether any change heard would show in the picture.
struct PictureHeard : CDocumentListener {
  void OnDocumentChanged(const CDocumentChange& change) override {
    shown |= CPlorvaneView::PictureShows(change);
  }
  bool shown = false;
};

class RandomEditsTest : public SequenceEditingTest {
 protected:
  // Five objects, four sequences, steps that differ.
  void Start() {
    Build({0.2, 0.3, 0.1, 0.2}, 5);
    for (int s = 0; s < 4; ++s)
      for (size_t i = 0; i < m_objects.size(); ++i)
        Sequence(s)->FindStep(m_objects[i])->SetX(30 + 1.5 * s + static_cast<double>(i)).SetZ(30 + 0.5 * s);
    m_path = File("random.3DQorAnimation");
    m_model = File("cube.obj");
    std::ofstream(m_model) << kCubeWithNormalsObj;
    Relayout();
  }

  // The selected column's end, shown as a click on its cell shows it from
  // what the view kept, is what a fresh evaluation of the records gives.
  void ExpectTheSelectedColumnEndAsAFreshEvaluation() {
    CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
    if (!animation) return;
    const int column = m_pane->GetSelectedColumn();
    m_doc->ShowColumnEnd(column);
    const std::vector<CQor3DObject*> objects = m_doc->GetScene()->GetObjectList()->Objects();
    std::vector<CQor3DObject::EvaluatedState> shown(objects.size()), fresh(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->SaveEvaluatedState(shown[i]);
    double t = 0.0;
    const int count = animation->GetSequenceCount();
    for (int s = 0; s < std::min(column - CSequenceColumns::kInitialColumn, count); ++s)
      t += animation->GetSequenceAt(s)->GetLength();
    animation->Evaluate(t);
    for (size_t i = 0; i < objects.size(); ++i) {
      objects[i]->SaveEvaluatedState(fresh[i]);
      EXPECT_EQ(0, std::memcmp(shown[i].position, fresh[i].position, sizeof shown[i].position)) << i;
      EXPECT_EQ(0, std::memcmp(shown[i].rotation, fresh[i].rotation, sizeof shown[i].rotation)) << i;
      EXPECT_EQ(0, std::memcmp(shown[i].matrix, fresh[i].matrix, sizeof shown[i].matrix)) << i;
      EXPECT_EQ(shown[i].visible, fresh[i].visible) << i;
    }
  }

  // Where every object is and how it shows, as the picture draws it.
  std::vector<CQor3DObject::EvaluatedState> States() const {
    const std::vector<CQor3DObject*> objects = m_doc->GetScene()->GetObjectList()->Objects();
    std::vector<CQor3DObject::EvaluatedState> states(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->SaveEvaluatedState(states[i]);
    return states;
  }
  static bool SamePlaces(const std::vector<CQor3DObject::EvaluatedState>& a,
                         const std::vector<CQor3DObject::EvaluatedState>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::memcmp(a[i].position, b[i].position, sizeof a[i].position) != 0 ||
          std::memcmp(a[i].rotation, b[i].rotation, sizeof a[i].rotation) != 0 ||
          std::memcmp(a[i].matrix, b[i].matrix, sizeof a[i].matrix) != 0 ||
          std::memcmp(a[i].size, b[i].size, sizeof a[i].size) != 0 || a[i].visible != b[i].visible)
        return false;
    return true;
  }

  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_random); }
  int Columns() const { return static_cast<int>(m_grid->GetColCount()); }
  int Rows() const { return static_cast<int>(m_grid->GetRowCount()); }
  CQor3DObject* AnyObject() {
    CQor3DObjectList* list = m_doc->GetScene()->GetObjectList();
    return list->GetSize() > 0 ? list->GetAt(Pick(static_cast<int>(list->GetSize()))) : nullptr;
  }
  void Key(int code, bool ctrl, bool shift) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetControlDown(ctrl);
    key.SetShiftDown(shift);
    key.SetEventObject(m_view);
    m_view->GetEventHandler()->ProcessEvent(key);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_NONE;
    up.SetEventObject(m_view);
    m_view->GetEventHandler()->ProcessEvent(up);
  }
  // Any of the three answers of "Animation At 100%", in case it is asked,
  // and Yes or No to deleting neighbours.
  void AnswerAnything() {
    const int answers[] = {kNeighbor, kAll, kStop, kCancel};
    Answer({answers[Pick(4)]});
    m_boxes->Answer(Pick(2) ? IDYES : IDNO);
  }
  std::vector<char> Saved() {
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(m_path));
    return ReadBytes(m_path);
  }
  std::vector<wxString> Texts() {
    const Table table = Read(m_grid->GetTable());
    std::vector<wxString> texts;
    for (const Shown& cell : table.cells) texts.push_back(cell.text);
    return texts;
  }

  // The edits a person makes, by name; each may find nothing to do.
  struct Edit {
    const char* name;
    std::function<void()> make;
  };
  std::vector<Edit> Edits() {
    std::vector<Edit> edits = {
        {"cell click", [&] { Click(1 + Pick(Rows()), 2 + Pick(Columns() - 1)); }},
        {"key",
         [&] {
           const int keys[] = {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN, 'X', 'Z'};
           const int modifier = Pick(3);
           Key(keys[Pick(6)], modifier == 1, modifier == 2);
         }},
        {"wheel",
         [&] {
           wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
           wheel.m_wheelRotation = Pick(2) ? 120 : -120;
           wheel.m_wheelDelta = 120;
           wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
           wheel.SetEventObject(m_view);
           m_view->GetEventHandler()->ProcessEvent(wheel);
         }},
        {"Cut or Undo", [&] { m_frame->RouteCommand(Pick(2) ? ID_EDIT_CUT : ID_EDIT_UNDO); }},
        {"snap",
         [&] {
           const int snaps[] = {ID_SNAP_X, ID_SNAP_Z, ID_SNAP_XYZ, ID_SNAP_TO_FLOOR};
           m_frame->RouteCommand(snaps[Pick(4)]);
         }},
        {"insert",
         [&] {
           AnswerAnything();
           m_doc->SetPercent(5 + Pick(60));
           m_doc->InsertSequence(Pick(2) == 0);
         }},
        {"delete sequence", [&] { m_doc->DeleteSequence(); }},
        {"move",
         [&] {
           if (Pick(2))
             m_doc->MoveSequenceLeft();
           else
             m_doc->MoveSequenceRight();
         }},
        {"copy and paste",
         [&] {
           const int first = 2 + Pick(Columns() - 1);
           m_grid->SelectRange(CGXRange().SetCols(static_cast<ROWCOL>(first), static_cast<ROWCOL>(first)));
           m_doc->CopySequence();
           Select(2 + Pick(Columns() - 1));
           AnswerAnything();
           m_doc->PasteSequence();
         }},
        {"set percentage",
         [&] {
           AnswerAnything();
           m_doc->SetPercentage(1 + Pick(90));
         }},
        {"column drag",
         [&] {
           if (Columns() < 3) return;
           AnswerAnything();
           DragBorder(3 + Pick(Columns() - 2), Pick(200) - 100);
         }},
        {"step dialog",
         [&] {
           // Without a sequence there is no step to open.
           if (Columns() < 3) return;
           const bool ok = Pick(2);
           m_pane->SetStepEditor([ok](CQor3DAnimationSimulStep* step, auto&&...) {
             step->SetX(step->GetX() + 2).SetKind(step->GetKind() == 0 ? 1 : 0);
             return ok;
           });
           const int row = 1 + Pick(Rows());
           Click(row, 3 + Pick(std::max(Columns() - 2, 1)));
           DoubleClick(row, m_pane->GetSelectedColumn());
         }},
        {"initial position dialog",
         [&] {
           const bool ok = Pick(2);
           m_pane->SetInitialPositionEditor([ok](CQor3DAnimationInitialSpot* spot, auto&&...) {
             spot->m_z += 1;
             return ok;
           });
           const int row = 1 + Pick(Rows());
           Click(row, 2);
           DoubleClick(row, 2);
         }},
        {"propagate switch",
         [&] { m_frame->RouteCommand(Pick(2) ? ID_PROPOGATE_POSITIONS_CHECK : ID_PRESERVE_ROTATION); }},
        {"right-button turn",
         [&] {
           CQor3DObject* object = AnyObject();
           if (!object || !object->IsSelected()) return;
           m_doc->GetScene()->ActivateAxisHandleY();
           object->SetRotationY(static_cast<float>(Pick(90)));
           wxMouseEvent up(wxEVT_RIGHT_UP);
           up.SetEventObject(m_view);
           m_view->GetEventHandler()->ProcessEvent(up);
         }},
        {"group or ungroup",
         [&] { m_frame->RouteCommand(Pick(2) ? ID_GROUP_SELECTION_BUTTON : ID_UNGROUP_BUTTON); }},
        {"delete object",
         [&] {
           if (Rows() < 3) return;
           m_boxes->Answer(IDYES);
           Key(WXK_DELETE, false, false);
         }},
        {"add cube", [&] { m_frame->RouteCommand(ID_ADD_CUBE); }},
        {"import a model",
         [&] {
           ChooserAnswer answer(m_model);
           m_frame->RouteCommand(ID_ADD_IMPORT);
         }},
        {"rescale to 100%", [&] { m_frame->RouteCommand(ID_RESCALE_ANIMATION_TO_100_PERCENT_BUTTON); }},
    };
    // A few of them made within an edit that is then dropped: the document
    // is as it was.
    const std::vector<Edit> undoable = edits;
    edits.push_back({kDropped, [this, undoable] {
                       CDocumentEdit dropped = m_doc->OpenEdit();
                       for (int k = 1 + Pick(3); k > 0; --k) {
                         undoable[static_cast<size_t>(Pick(static_cast<int>(undoable.size())))].make();
                       }
                       dropped.Cancel();
                     }});
    return edits;
  }

  void Run(unsigned seed, int count) {
    m_random.seed(seed);
    const std::vector<Edit> edits = Edits();
    std::vector<char> before = Saved();
    for (int n = 0; n < count; ++n) {
      const Edit& edit = edits[static_cast<size_t>(Pick(static_cast<int>(edits.size())))];
      SCOPED_TRACE(std::string("edit ") + std::to_string(n) + ": " + edit.name);
      // Answers an edit did not ask for go with it.
      m_boxes.reset();
      m_boxes = std::make_unique<MessageBoxRecorder>();
      const std::vector<CQor3DObject::EvaluatedState> placed = States();
      PictureHeard heard;
      m_doc->AddListener(&heard);
      edit.make();
      Settle();
      m_doc->RemoveListener(&heard);
      // An edit that moved an object says so to the picture, which draws
      // only changes that may show.
      if (!SamePlaces(placed, States())) {
        EXPECT_TRUE(heard.shown) << "an object moved and the picture was not drawn";
      }
      m_buttons.clear();
      const bool marked = m_doc->IsModified();
      // The table as the edits left it, and as it is made anew.
      const Table now = Read(m_grid->GetTable());
      m_pane->ResetGrid();
      const Table full = Read(m_grid->GetTable());
      ASSERT_TRUE(SameTable(now, full));
      // Marked exactly when what a save writes changed.
      const std::vector<char> after = Saved();
      if (std::string(edit.name) == kDropped) {
        EXPECT_TRUE(after == before) << "a dropped edit changed what a save writes";
        EXPECT_FALSE(marked) << "a dropped edit marked the document";
      } else if (after != before) {
        EXPECT_TRUE(marked) << "a change was not marked";
      } else {
        EXPECT_FALSE(marked) << "nothing stored, marked";
      }
      // Showing a column moves the objects, which a save writes.
      ExpectTheSelectedColumnEndAsAFreshEvaluation();
      before = Saved();
      if (n % 40 == 39) {
        // The saved file, opened again, shows the same cells.
        const std::vector<wxString> shown = Texts();
        ASSERT_TRUE(m_doc->OnOpenDocument(m_path.c_str()));
        Settle();
        EXPECT_EQ(Texts(), shown) << "after opening the saved file again";
        before = Saved();
      }
    }
  }

  static constexpr const char* kDropped = "an edit dropped";
  std::mt19937 m_random;
  std::unique_ptr<MessageBoxRecorder> m_boxes = std::make_unique<MessageBoxRecorder>();
  std::string m_path;
  std::string m_model;
};

TEST_F(RandomEditsTest, EveryEditShowsAsTheRecordsAndMarksWhatItStored) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Start();
    Run(seed, 150);
  }
}

}  // namespace
