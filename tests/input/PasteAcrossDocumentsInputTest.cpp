#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CommandIds.h"
#include "InputFixture.h"
#include "MessageBoxRecorder.h"

// Cells copied in the Animation Controller go into another document, or
// into the same file opened again, as a person copies a motion between
// documents of the same cast: row by row, since the copied objects are not
// there. What is pasted is what a saved and reopened file holds.
class PasteAcrossDocumentsInputTest : public InputTest {
 protected:
  CQor3DAnimation* Current() const { return m_doc->GetCurrentAnimation(); }
  // Set-up: cubes added with the ribbon, sequences of the lengths, and the
  // step of row r in sequence s aiming at x = base + 10 * s + r; then saved
  // as the file of the name.
  std::string Document(const std::string& name, int cubes, const std::vector<double>& lengths, double base) {
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);  // whatever was open is not saved
    EXPECT_TRUE(m_menus->Choose("File", ID_FILE_NEW));
    for (int i = 0; i < cubes; ++i) AddWithRibbon(ID_ADD_CUBE);
    for (double length : lengths) Current()->AddSequence(m_doc->GetScene()->CreateSequence(length));
    Current()->AddObjects(Objects());
    for (int s = 0; s < Current()->GetSequenceCount(); ++s)
      for (int r = 0; r < cubes; ++r) Step(s, r)->SetX(base + 10 * s + r);
    const std::string path = File(name);
    EXPECT_TRUE(m_frame->GetDocShell()->SaveTo(path));
    m_frame->GetAnimationControllerDlg()->RelayoutAndSelectInitialColumn();
    ShowAnimationController();
    return path;
  }
  // The step of the object of row r (counted from 0) in sequence s.
  CQor3DAnimationSimulStep* Step(int s, int r) const {
    return Current()->GetSequenceAt(s)->FindStep(Objects()[static_cast<size_t>(r)]);
  }
  // The targets of each sequence's steps, row by row.
  std::vector<std::vector<double>> Targets() const {
    std::vector<std::vector<double>> targets;
    for (int s = 0; s < Current()->GetSequenceCount(); ++s) {
      targets.emplace_back();
      for (size_t r = 0; r < Objects().size(); ++r)
        targets.back().push_back(Step(s, static_cast<int>(r))->GetX());
    }
    return targets;
  }
  std::vector<double> Lengths() const {
    std::vector<double> lengths;
    for (int s = 0; s < Current()->GetSequenceCount(); ++s)
      lengths.push_back(Current()->GetSequenceAt(s)->GetLength());
    return lengths;
  }
  void Open(const std::string& path) {
    ChooserAnswer answer(path);
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_OPEN));
    m_input->Settle();
    ShowAnimationController();
  }
  // Row 1 of the columns clicked and Shift+clicked, copied with the ribbon.
  void CopyColumns(int first, int last) {
    ASSERT_TRUE(m_grid->Click(1, first));
    ASSERT_TRUE(m_grid->Click(1, last, wxMOD_SHIFT));
    ASSERT_TRUE(m_ribbon->Click(ID_COPY_SEQUENCE_BUTTON));
  }
  void PasteAt(int column) {
    ASSERT_TRUE(m_grid->Click(1, column));
    ASSERT_TRUE(m_ribbon->Click(ID_PASTE_SEQUENCE_BUTTON));
  }
  void SaveAndOpenAgain(const std::string& path) {
    ASSERT_TRUE(m_menus->Choose("File", ID_FILE_SAVE));
    ASSERT_FALSE(m_doc->IsModified());
    ASSERT_NO_FATAL_FAILURE(Open(path));
  }
};
INPUT_TEST_SIZES(PasteAcrossDocumentsInputTest);

TEST_P(PasteAcrossDocumentsInputTest, CopiedCellsPasteIntoAnotherDocumentAndIntoTheSameFileOpenedAgain) {
  const std::string other = Document("other.3DQorAnimation", 2, {1.0}, 100);
  const std::string source = Document("source.3DQorAnimation", 2, {0.5, 0.5}, 40);
  CopyColumns(3, 4);  // 40, 41 then 50, 51

  // Another document of the same cast: its rows take the copied rows.
  MessageBoxRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(Open(other));
  ASSERT_NO_FATAL_FAILURE(PasteAt(3));
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.Shown().front().text.GetString();
  ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(other));
  EXPECT_EQ(Lengths(), (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(Targets(), (std::vector<std::vector<double>>{{40, 41}, {50, 51}}));

  // The file the cells came from, opened again: its objects are new ones.
  // Pasted onto "Initial Pos", the first copied column is each row's
  // start, the second the first sequence.
  ASSERT_NO_FATAL_FAILURE(Open(source));
  ASSERT_NO_FATAL_FAILURE(PasteAt(2));
  EXPECT_TRUE(boxes.Shown().empty());
  ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(source));
  ASSERT_EQ(Objects().size(), 2u);
  for (size_t r = 0; r < 2; ++r) EXPECT_DOUBLE_EQ(Current()->FindSpot(Objects()[r])->m_x, 40.0 + r) << r;
  EXPECT_EQ(Targets(), (std::vector<std::vector<double>>{{50, 51}, {50, 51}}));
}

// Three copied rows into a document of two, or two into three: the paste
// says which rows pair before it writes; No changes nothing, Yes pastes
// what pairs and leaves the rest as it was.
TEST_P(PasteAcrossDocumentsInputTest, APasteWhoseRowsDoNotMatchAsksFirst) {
  struct Case {
    int copiedRows, documentRows;
    const char* says;
    std::vector<std::vector<double>> pasted;
  };
  const Case cases[] = {
      {3, 2, "They hold 3 rows and this document has 2 rows: the last copied row is left out", {{40, 41}}},
      {2, 3, "They hold 2 rows and this document has 3 rows: the last row keeps its cells", {{40, 41, 102}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copiedRows);
    const std::string target = Document("target.3DQorAnimation", c.documentRows, {1.0}, 100);
    Document("source.3DQorAnimation", c.copiedRows, {1.0}, 40);
    CopyColumns(3, 3);
    ASSERT_NO_FATAL_FAILURE(Open(target));
    const std::vector<std::vector<double>> before = Targets();

    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    ASSERT_NO_FATAL_FAILURE(PasteAt(3));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_NE(std::string(boxes.Shown()[0].text.GetString()).find(c.says), std::string::npos)
        << boxes.Shown()[0].text.GetString();
    EXPECT_EQ(Targets(), before);
    EXPECT_FALSE(m_doc->IsModified());

    boxes.Answer(IDYES);
    ASSERT_NO_FATAL_FAILURE(PasteAt(3));
    ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain(target));
    EXPECT_EQ(Targets(), c.pasted);
  }
}

// A document without objects has no row to take the cells: Paste says so
// and changes neither the sequences nor the modified mark.
TEST_P(PasteAcrossDocumentsInputTest, PasteIntoADocumentWithoutObjectsSaysSoAndChangesNothing) {
  Document("source.3DQorAnimation", 1, {0.5, 0.5}, 40);
  CopyColumns(3, 4);
  MessageBoxRecorder boxes;
  ASSERT_TRUE(m_menus->Choose("File", ID_FILE_NEW));
  ASSERT_TRUE(m_ribbon->Click(ID_INSERT_SEQUENCE_BUTTON));
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(File("empty.3DQorAnimation")));
  ASSERT_FALSE(m_doc->IsModified());
  boxes.Clear();
  ASSERT_TRUE(m_ribbon->Click(ID_PASTE_SEQUENCE_BUTTON));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CPlorvaneDoc::kNothingToPaste);
  EXPECT_EQ(Lengths(), (std::vector<double>{0.1}));
  EXPECT_FALSE(m_doc->IsModified());
}
