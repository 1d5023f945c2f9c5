#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "CAnimationDragDlg.h"
#include "CDocumentChange.h"
#include "CDocumentEdit.h"
#include "CObjectAnimationDetailDlg.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DTypeCode.h"
#include "CommandIds.h"
#include "DialogOnDisplay.h"
#include "GridCellSpot.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"

namespace {
// Whether a tooltip shows: a window of the screen, mapped, that the toolkit
// marks as a tooltip.
bool TooltipShown() { return WindowOfTypeShown(wxGetX11Display(), "_NET_WM_WINDOW_TYPE_TOOLTIP"); }

// Counts the modal dialogs that open and answers each with Cancel before it
// shows: a question that should not come is seen without hanging the test.
class DialogsCounted : public wxModalDialogHook {
 public:
  DialogsCounted() { Register(); }
  ~DialogsCounted() override { Unregister(); }
  int Enter(wxDialog* /*dialog*/) override {
    ++m_count;
    return wxID_CANCEL;
  }
  void Exit(wxDialog* /*dialog*/) override {}
  int m_count = 0;
};
}  // namespace

// What a person does to an animation's list and sequences keeps its promise:
// a copy plays as its source, a paste stays within 100% or changes nothing,
// the sequence a question said would go goes, the percent shown is the one
// used, and every row, name and cell can be reached and read.
class AnimationEditsInputTest : public InputTest {
 protected:
  CQor3DAnimation* Current() const { return m_doc->GetCurrentAnimation(); }
  std::vector<double> Lengths() const {
    std::vector<double> lengths;
    for (int i = 0; i < Current()->GetSequenceCount(); ++i)
      lengths.push_back(Current()->GetSequenceAt(i)->GetLength());
    return lengths;
  }
  double Total() const {
    const std::vector<double> lengths = Lengths();
    return std::accumulate(lengths.begin(), lengths.end(), 0.0);
  }
  // Set-up, not what is tested: a cube added with the ribbon and sequences
  // of the lengths in the records, the Animation Controller laid out anew
  // and shown.
  CQor3DObject* CubeWithSequences(const std::vector<double>& lengths) {
    CQor3DObject* cube = AddWithRibbon(ID_ADD_CUBE);
    for (double length : lengths) Current()->AddSequence(m_doc->GetScene()->CreateSequence(length));
    Current()->AddObjects(Objects());
    m_frame->GetAnimationControllerDlg()->RelayoutAndSelectInitialColumn();
    ShowAnimationController();
    return cube;
  }
  // The cells from the first column to the last of row 1 selected with a
  // click and a Shift+click, then copied with the ribbon.
  void CopyColumns(int first, int last) {
    ASSERT_TRUE(m_grid->Click(1, first));
    if (last != first) {
      ASSERT_TRUE(m_grid->Click(1, last, wxMOD_SHIFT));
    }
    ASSERT_TRUE(m_ribbon->Click(ID_COPY_SEQUENCE_BUTTON));
  }
  // Clicks the button of the "Animation At 100%" question that the action
  // opens; false when no question came.
  bool Answer100(const std::function<void()>& action, int button) {
    bool asked = false;
    const bool opened = m_input->WhileDialogOpen(action, [&](wxDialog* dialog) {
      asked = dynamic_cast<CAnimationDragDlg*>(dialog) != nullptr;
      wxWindow* chosen = dialog->FindWindow(button);
      ASSERT_NE(chosen, nullptr);
      m_input->ClickMiddleOf(chosen);
    });
    return opened && asked;
  }
  // Saves the document as a file of the name with the File menu and opens
  // it again.
  void SaveAndOpen(const std::string& name) {
    const std::string path = File(name);
    {
      ChooserAnswer answer(path);
      ASSERT_TRUE(m_menus->Choose("File", ID_FILE_SAVE_AS));
    }
    {
      ChooserAnswer answer(path);
      ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN));
    }
    m_input->Settle();
  }
};
INPUT_TEST_SIZES(AnimationEditsInputTest);

// A copy made while the cube shows a turned step starts, turns and ends as
// its source does.
TEST_P(AnimationEditsInputTest, ACopiedAnimationPlaysAsItsSource) {
  CQor3DObject* cube = CubeWithSequences({0.5, 0.5});
  // The first sequence turns the cube a quarter about Y.
  const double turned[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  Current()->GetSequenceAt(0)->FindStep(cube)->SetRotationY(90);
  Current()->GetSequenceAt(0)->FindStep(cube)->SetMatrix(turned);
  Current()->GetSequenceAt(1)->FindStep(cube)->SetMatrix(turned);
  // The last column chosen: the cube shows the end of the turn.
  ASSERT_TRUE(m_grid->Click(0, 4));
  CQor3DAnimation* source = Current();
  const double* start = source->FindSpot(cube)->m_matrix;
  ASSERT_NE(std::vector<double>(cube->GetMatrix(), cube->GetMatrix() + 16),
            std::vector<double>(start, start + 16));
  ASSERT_TRUE(m_ribbon->Click(ID_COPY_CURRENT_ANIMATION));
  CQor3DAnimation* copy = Current();
  ASSERT_NE(copy, source);
  for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    SCOPED_TRACE(t);
    source->Evaluate(t);
    const std::vector<double> played(cube->GetMatrix(), cube->GetMatrix() + 16);
    const double x = cube->GetPositionX();
    copy->Evaluate(t);
    EXPECT_EQ(std::vector<double>(cube->GetMatrix(), cube->GetMatrix() + 16), played);
    EXPECT_DOUBLE_EQ(cube->GetPositionX(), x);
  }
}

// 10/10/80: the 80% column pasted onto the first asks how to make room;
// "Rescale Neighbor", then No to deleting neighbours, ends the paste with
// nothing changed. Pasted onto "Initial Pos", the copied sequences count
// against the ones they overwrite, and "Stop At 100%" keeps the total.
TEST_P(AnimationEditsInputTest, APasteThatWouldPassAHundredPercentAsksAndNoChangesNothing) {
  MessageBoxRecorder boxes;
  CQor3DObject* cube = CubeWithSequences({0.1, 0.1, 0.8});
  for (int s = 0; s < 3; ++s) Current()->GetSequenceAt(s)->FindStep(cube)->SetX(40 + s);
  CopyColumns(5, 5);
  ASSERT_TRUE(m_grid->Click(1, 3));
  boxes.Answer(IDNO);
  EXPECT_TRUE(
      Answer100([&] { m_ribbon->Click(ID_PASTE_SEQUENCE_BUTTON); }, CAnimationDragDlg::IDC_RESCALE_NEIGHBOR));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].type, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(Lengths(), (std::vector<double>{0.1, 0.1, 0.8}));
  EXPECT_DOUBLE_EQ(Current()->GetSequenceAt(0)->FindStep(cube)->GetX(), 40);

  CopyColumns(3, 5);
  ASSERT_TRUE(m_grid->Click(1, 2));
  EXPECT_TRUE(
      Answer100([&] { m_ribbon->Click(ID_PASTE_SEQUENCE_BUTTON); }, CAnimationDragDlg::IDC_STOP_AT_100));
  EXPECT_LE(Total(), 1.0 + 1e-9);
  EXPECT_DOUBLE_EQ(Current()->GetSequenceAt(1)->FindStep(cube)->GetX(), 42);  // the paste went on
}

// "Rescale Neighbor" on Set Percentage, answered Yes, deletes the neighbour
// it said it would, also in the saved file.
TEST_P(AnimationEditsInputTest, RescaleNeighborDeletesTheNeighbourItSaidItWould) {
  MessageBoxRecorder boxes;
  CubeWithSequences({0.1, 0.1, 0.1});
  ASSERT_TRUE(m_grid->Click(0, 3));
  ASSERT_TRUE(m_ribbon->Enter(ID_SET_PERCENTAGE_EDIT, "90"));
  boxes.Answer(IDYES);
  EXPECT_TRUE(
      Answer100([&] { m_ribbon->Click(ID_SET_PERCENTAGE_BUTTON); }, CAnimationDragDlg::IDC_RESCALE_NEIGHBOR));
  EXPECT_EQ(boxes.Shown().size(), 1u);
  ASSERT_EQ(Lengths().size(), 2u);
  EXPECT_DOUBLE_EQ(Lengths()[0], 0.9);
  ASSERT_NO_FATAL_FAILURE(SaveAndOpen("rescaled.3DQorAnimation"));
  ASSERT_EQ(Lengths().size(), 2u);
  EXPECT_NEAR(Total(), 1.0, 1e-9);
}

// Insert Sequence takes the percent the box shows, Enter or not; percents
// of 34, 56 and 10 make exactly 100% and ask nothing.
TEST_P(AnimationEditsInputTest, InsertUsesThePercentShownAndAHundredPercentAsksNothing) {
  CubeWithSequences({});
  ASSERT_TRUE(m_ribbon->Type(ID_SET_PERCENTAGE_EDIT, "30"));
  ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
  EXPECT_EQ(Lengths(), (std::vector<double>{0.3}));

  ASSERT_TRUE(m_grid->Click(0, 3));
  ASSERT_TRUE(m_ribbon->Click(ID_DELETE_SEQUENCE_BUTTON));
  DialogsCounted dialogs;
  for (const char* percent : {"34", "56", "10"}) {
    ASSERT_TRUE(m_ribbon->Type(ID_SET_PERCENTAGE_EDIT, percent));
    ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
  }
  EXPECT_EQ(dialogs.m_count, 0);
  EXPECT_EQ(Lengths(), (std::vector<double>{0.34, 0.56, 0.1}));
}

// After Copy Current Animation the copy's initial positions are the
// selected ones, and the picture and the table's shading say the same: the
// cube stands at its initial spot, the "Initial Pos" header is the marked
// one and the sequence column clicked before is plain again.
TEST_P(AnimationEditsInputTest, ACopiedAnimationShowsItsInitialPositionsSelected) {
  CQor3DObject* cube = CubeWithSequences({0.5, 0.5});
  ASSERT_NE(cube, nullptr);
  const double start = Current()->FindSpot(cube)->m_x;
  Current()->GetSequenceAt(0)->FindStep(cube)->SetX(start + 6);
  Current()->GetSequenceAt(1)->FindStep(cube)->SetX(start + 6);
  CNewAnimationDefinitionDlg* controller = m_frame->GetAnimationControllerDlg();
  CGXTavrikGridWnd* grid = controller->GetGrid();
  auto interior = [&](int row, int col) {
    return grid->ComposeStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).GetInterior();
  };
  const COLORREF header = interior(0, 3);
  ASSERT_TRUE(m_grid->Click(1, 4));
  ASSERT_NEAR(cube->GetPositionX(), start + 6, 1e-6);
  const COLORREF selectedHeader = interior(0, 4);
  const COLORREF selectedCell = interior(1, 4);
  ASSERT_NE(selectedHeader, header);
  ASSERT_TRUE(m_ribbon->Click(ID_COPY_CURRENT_ANIMATION));
  m_input->Settle();
  ASSERT_EQ(m_doc->GetAnimationCount(), 2);
  ASSERT_EQ(Current(), m_doc->GetAnimationAt(1));
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_EQ(controller->GetSelectedColumn(), CNewAnimationDefinitionDlg::kInitialColumn);
  EXPECT_NEAR(cube->GetPositionX(), start, 1e-6);
  EXPECT_EQ(interior(0, 2), selectedHeader);
  EXPECT_EQ(interior(0, 4), header);
  EXPECT_NE(interior(1, 4), selectedCell);
}

// Edits that store nothing new mark nothing: an Insert of 100% beside
// sequences at 100% answered "Stop At 100%", and a sequence pasted onto
// itself.
TEST_P(AnimationEditsInputTest, EditsThatStoreNothingNewMarkNothing) {
  CQor3DObject* cube = CubeWithSequences({0.5, 0.5});
  ASSERT_NE(cube, nullptr);
  Current()->GetSequenceAt(0)->FindStep(cube)->SetX(40);
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(File("unchanged.3DQorAnimation")));
  const struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"Insert 100% stopped at 100%",
       [&] {
         ASSERT_TRUE(m_grid->Click(0, 3));
         ASSERT_TRUE(m_ribbon->Type(ID_SET_PERCENTAGE_EDIT, "100"));
         EXPECT_TRUE(Answer100([&] { m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON); },
                               CAnimationDragDlg::IDC_STOP_AT_100));
       }},
      {"a sequence pasted onto itself",
       [&] {
         CopyColumns(3, 3);
         ASSERT_TRUE(m_grid->Click(0, 3));
         ASSERT_TRUE(m_ribbon->Click(ID_PASTE_SEQUENCE_BUTTON));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(m_doc->IsModified());
    c.act();
    m_input->Settle();
    EXPECT_EQ(Lengths(), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(Current()->GetSequenceAt(0)->FindStep(cube)->GetX(), 40);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_FALSE(m_frame->GetTitle().Contains("*"));
  }
}

// A document another program wrote holds 0.0 in a pivot step's matrix
// where this program's evaluation gives -0.0: the step's dialog confirmed
// with nothing changed marks nothing, and Save As writes the bytes opened.
TEST_P(AnimationEditsInputTest, AStepDialogConfirmedUnchangedKeepsTheBytesOpened) {
  CQor3DObject* cube = CubeWithSequences({0.25, 0.25});
  ASSERT_NE(cube, nullptr);
  CQor3DAnimationSimulStep* step = Current()->GetSequenceAt(1)->FindStep(cube);
  step->Set(cube, true, CQor3DAnimationSimulStep::kRotateAbout, 31, 0.5, 29, 0, 135, 0);
  // The matrix as the evaluation leaves it at the end of the step's
  // sequence, every -0.0 in it written as 0.0.
  m_doc->ShowColumnEnd(CNewAnimationDefinitionDlg::kFirstSequenceColumn + 1);
  double written[16];
  int negativeZeros = 0;
  for (int i = 0; i < 16; ++i) {
    const double value = cube->GetMatrix()[i];
    negativeZeros += value == 0 && std::signbit(value);
    written[i] = value == 0 ? 0.0 : value;
  }
  ASSERT_GT(negativeZeros, 0) << "the evaluation gives no -0.0 here";
  step->SetMatrix(written);
  const std::string path = File("other.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
  const std::vector<char> opened = ReadBytes(path);
  {
    ChooserAnswer answer(path);
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN));
  }
  ShowAnimationController();
  ASSERT_FALSE(m_doc->IsModified());
  bool stepDialog = false;
  ASSERT_TRUE(m_input->WhileDialogOpen(
      [&] { EXPECT_TRUE(m_grid->DoubleClick(1, CNewAnimationDefinitionDlg::kFirstSequenceColumn + 1)); },
      [&](wxDialog* dialog) {
        stepDialog = dynamic_cast<CObjectAnimationDetailDlg*>(dialog) != nullptr;
        m_input->ClickMiddleOf(dialog->FindWindow(CObjectAnimationDetailDlg::IDC_OK));
      }));
  m_input->Settle();
  EXPECT_TRUE(stepDialog);
  EXPECT_FALSE(m_doc->IsModified());
  EXPECT_FALSE(m_frame->GetTitle().Contains("*"));
  const std::string saved = File("saved.3DQorAnimation");
  {
    ChooserAnswer answer(saved);
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_SAVE_AS));
  }
  EXPECT_TRUE(ReadBytes(saved) == opened) << "Save wrote other bytes than were opened";
}

// The first click on a column after an open shows what an evaluation of the
// records from the start shows: once the program has prepared its player
// while idle, and when records were written before it could.
TEST_P(AnimationEditsInputTest, TheFirstClickAfterAnOpenShowsWhatTheRecordsGive) {
  std::vector<CQor3DObject*> cubes{AddWithRibbon(ID_ADD_CUBE), AddWithRibbon(ID_ADD_CUBE),
                                   AddWithRibbon(ID_ADD_CUBE)};
  for (double length : {0.05, 0.05, 0.05}) Current()->AddSequence(m_doc->GetScene()->CreateSequence(length));
  Current()->AddObjects(Objects());
  for (int s = 0; s < 3; ++s)
    for (size_t i = 0; i < cubes.size(); ++i)
      Current()->GetSequenceAt(s)->FindStep(cubes[i])->Set(cubes[i], true, (s + static_cast<int>(i)) % 3,
                                                           2.0 * s + i, 0.5, 3.0 - s, 10.0 * i, 25.0 * s, 0);
  const std::string path = File("moving.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
  // The column clicked: the end of the second sequence (the last one shown
  // whole at the smaller size).
  constexpr int kColumn = CNewAnimationDefinitionDlg::kFirstSequenceColumn + 1;
  const struct {
    const char* name;
    bool idleFirst;
    std::function<void(CQor3DAnimation&, CQor3DObject&)> write;  // inside an edit, before any idle
  } cases[] = {
      {"prepared while idle", true, {}},
      {"a step written before", false,
       [](CQor3DAnimation& animation, CQor3DObject& cube) {
         animation.GetSequenceAt(1)->FindStep(&cube)->SetX(-6);
       }},
      {"a spot written before", false,
       [](CQor3DAnimation& animation, CQor3DObject& cube) { animation.FindSpot(&cube)->m_z = 17; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.idleFirst) {
      ChooserAnswer answer(path);
      ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN));
      ASSERT_TRUE(m_input->WaitFor([&] { return !m_view->PlayerWaitsForPreparing(); },
                                   "the player to be prepared while idle"));
    } else {
      ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(path));
      EXPECT_TRUE(m_view->PlayerWaitsForPreparing());
      CQor3DObject* cube = m_doc->GetScene()->GetObjectList()->GetAt(1);
      CDocumentEdit edit = m_doc->OpenEdit();
      edit.Keep(Current()->GetSequenceAt(1)->FindStep(cube));
      edit.Keep(Current()->FindSpot(cube));
      c.write(*Current(), *cube);
      edit.Add(CDocumentChange::Records({cube}, -1));
      edit.Close();
    }
    ShowAnimationController();
    ASSERT_TRUE(m_grid->Click(1, kColumn));
    m_input->Settle();
    ASSERT_EQ(m_doc->GetSequenceIndex(), 1);
    // What the click shows, beside an evaluation from the start.
    std::vector<CQor3DObject::EvaluatedState> shown, evaluated;
    const auto take = [&](std::vector<CQor3DObject::EvaluatedState>& states) {
      for (CQor3DObject* object : Objects()) object->SaveEvaluatedState(states.emplace_back());
    };
    take(shown);
    Current()->Evaluate(0.05 + 0.05);
    take(evaluated);
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_EQ(evaluated.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(i);
      const CQor3DObject::EvaluatedState& a = shown[i];
      const CQor3DObject::EvaluatedState& b = evaluated[i];
      EXPECT_EQ(0, std::memcmp(a.position, b.position, sizeof a.position));
      EXPECT_EQ(0, std::memcmp(a.rotation, b.rotation, sizeof a.rotation));
      EXPECT_EQ(0, std::memcmp(a.matrix, b.matrix, sizeof a.matrix));
      EXPECT_EQ(0, std::memcmp(a.size, b.size, sizeof a.size));
      EXPECT_EQ(a.visible, b.visible);
    }
    if (!c.idleFirst) {
      EXPECT_TRUE(m_doc->IsModified()) << "the edit is kept";
    }
    // The next case opens the file again without asking.
    m_doc->SetModifiedFlag(false);
  }
}

// At 40,000 objects any row of the Animation Controller can be scrolled to
// with the scroll bar and the wheel, and a click on it selects its object.
TEST_P(AnimationEditsInputTest, AnyOfFortyThousandRowsCanBeScrolledToAndClicked) {
  constexpr int kObjects = 40000;
  AddNumberedCubes(kObjects);
  m_frame->GetAnimationControllerDlg()->RelayoutAndSelectInitialColumn();
  ShowAnimationController();
  CGXTavrikGridWnd* grid = m_frame->GetAnimationControllerDlg()->GetGrid();
  ASSERT_EQ(grid->GetRowCount(), static_cast<ROWCOL>(kObjects));
  for (int row : {30000, 35000, kObjects}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(m_grid->ScrollToRow(row));
    ASSERT_TRUE(m_grid->Click(row, 2));
    const std::vector<CQor3DObject*> selected = Selected();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->GetName(), CString(("Object " + std::to_string(row)).c_str()));
    ASSERT_TRUE(m_grid->Click(row, 2));  // let it go again
  }
}

// The animation box shows the whole name of a copy, which differs from its
// source's only at the end.
TEST_P(AnimationEditsInputTest, TheAnimationBoxShowsTheWholeNameOfACopy) {
  ASSERT_TRUE(m_ribbon->Click(ID_COPY_CURRENT_ANIMATION));
  wxComboBox* combo = m_frame->GetAnimationCombo();
  ASSERT_EQ(combo->GetValue(), "Initial Animation- Copy");
  const int needed = combo->GetSizeFromTextSize(combo->GetTextExtent(combo->GetValue()).x).x;
  EXPECT_GE(combo->GetSize().x, needed);
  EXPECT_TRUE(m_ribbon->Show(ID_SELECTED_ANIMATION_COMBO).shown);
}

// A step's text in a narrow column does not fit its row: the cell shows
// its first lines and the pointer over it shows the whole text; a cell that
// fits has no tooltip.
TEST_P(AnimationEditsInputTest, ANarrowCellShowsItsWholeTextUnderThePointer) {
  CubeWithSequences({0.25, 0.75});
  CGXTavrikGridWnd* grid = m_frame->GetAnimationControllerDlg()->GetGrid();
  ASSERT_LT(grid->GetColWidth(3), grid->GetColWidth(4));
  const GridCellSpot narrow = SpotOfCell(grid, 1, 3);
  m_input->MoveTo(m_grid->CellPoint(1, 4));
  m_input->Settle();
  EXPECT_TRUE(SpotOfCell(grid, 1, 4).window->GetToolTipText().empty());
  m_input->MoveTo(m_grid->CellPoint(1, 3));
  const wxString text = grid->GetTable()->GetCellValue(1, 3);
  ASSERT_TRUE(text.Contains("DelZR"));
  EXPECT_TRUE(m_input->WaitFor([&] { return narrow.window->GetToolTipText() == text; },
                               "the cell's whole text as its tooltip"));
}

// Run by hand with DROMLET_ANIMATION_SCREENSHOTS set to a folder: the
// animation box with a copy's name, and a narrow cell's tooltip.
TEST_P(AnimationEditsInputTest, DISABLED_Screenshots) {
  const char* folder = std::getenv("DROMLET_ANIMATION_SCREENSHOTS");
  ASSERT_NE(folder, nullptr);
  CubeWithSequences({0.25, 0.75});
  ASSERT_TRUE(m_ribbon->Click(ID_COPY_CURRENT_ANIMATION));
  ShowAnimationController();
  m_input->MoveTo(m_grid->CellPoint(1, 3));
  // The toolkit shows a tooltip only after the pointer has rested a while.
  ASSERT_TRUE(m_input->WaitFor(TooltipShown, "the cell's tooltip"));
  const wxRect r = m_frame->GetScreenRect();
  auto shoot = [&](const char* name) {
    EXPECT_EQ(wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s/%s-%dx%d.png", r.width,
                                         r.height, r.x, r.y, folder, name, r.width, r.height),
                        wxEXEC_SYNC),
              0);
  };
  shoot("animation");
  // A name longer than the box shows its end.
  ASSERT_TRUE(m_ribbon->Enter(ID_RENAME_ANIMATION_EDIT, "The walk of the first robot arm to the belt- Copy"));
  ASSERT_TRUE(m_ribbon->Click(ID_RENAME_ANIMATION));
  m_input->Settle();
  shoot("long-name");
}
