/*
 * Tests the document as the application uses it: naming new objects, New with and without a view,
 * recording positions into the initial spot, and Save As with Open reproducing the same bytes.
 * Failed opens, of damaged or missing files, must keep the current document with its path and
 * title. Further tests cover a file with no animations and the view's playback clock. Commands go
 * through the frame's routing and the doc shell, while MessageBoxRecorder captures boxes and
 * ChooserAnswer or a CFileChooser handler answers the file chooser.
 */
#include <gtest/gtest.h>

#include <wx/combobox.h>

#include "CNewAnimationDefinitionDlg.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"

// The first suggestion is "New Object 2"; once 2 and 3 are taken the next is 4, and the counter
// reads 3 after the two cubes.
TEST_F(DocumentTest, NewNamesTheFirstObjectTwoAndSkipsTakenNames) {
  EXPECT_EQ(m_doc->NextObjectName(), "New Object 2");
  AddCube("New Object 2");
  AddCube("New Object 3");
  EXPECT_EQ(m_doc->NextObjectName(), "New Object 4");
  EXPECT_EQ(m_doc->GetObjectCounter(), 3);
}

TEST_F(DocumentTest, NewKeepsTheSceneBeforeTheViewAndReplacesItAfter) {
  CPlorvaneDoc alone;  // no frame, so no view: the start-up New
  CScene* first = alone.GetScene();
  ASSERT_TRUE(alone.OnNewDocument());
  // Without a view, New keeps the same scene object and gives exactly one animation, "Initial
  // Animation".
  EXPECT_EQ(alone.GetScene(), first);
  ASSERT_EQ(alone.GetAnimationCount(), 1);
  EXPECT_EQ(alone.GetCurrentAnimation()->GetName(), "Initial Animation");

  // With the view there, New makes a new scene: the old one's objects go.
  AddCube("Box");
  // The camera is moved away so the reset to 30 and 10 after New is observable.
  m_doc->GetScene()->SetCameraPositionX(-3);
  ASSERT_TRUE(m_doc->OnNewDocument());
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 0.0);
  EXPECT_DOUBLE_EQ(m_doc->GetScene()->GetCameraPositionX(), 30.0);
  EXPECT_DOUBLE_EQ(m_doc->GetScene()->GetCameraPositionY(), 10.0);
}

TEST_F(DocumentTest, RecordingWithTheInitialPositionsWritesSizeAndPosition) {
  CQor3DObject* cube = AddCube("Box");
  cube->SetPositionX(4);
  cube->SetPositionY(5);
  cube->SetPositionZ(6);
  cube->SetSizeX(2);
  cube->SetSizeY(3);
  cube->SetSizeZ(7);
  m_doc->GetScene()->SelectObject(cube);
  // Index -1 chooses the initial positions rather than a sequence, so the recording goes to the
  // spot.
  m_doc->SetSequenceIndex(-1);
  m_doc->RecordSelectionPositions();
  CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(cube);
  ASSERT_NE(spot, nullptr);
  EXPECT_DOUBLE_EQ(spot->m_x, 4);
  EXPECT_DOUBLE_EQ(spot->m_y, 5);
  EXPECT_DOUBLE_EQ(spot->m_z, 6);
  EXPECT_DOUBLE_EQ(spot->m_sizeX, cube->GetSizeX());
  EXPECT_DOUBLE_EQ(spot->m_sizeY, cube->GetSizeY());
  EXPECT_DOUBLE_EQ(spot->m_sizeZ, cube->GetSizeZ());
}

TEST_F(DocumentTest, SaveAsThenOpenRoundTripsTheDocumentByteForByte) {
  const std::string path = File("round.3DQorAnimation");
  {
    // ChooserAnswer is scoped to the block, so only this Save As gets the path.
    ChooserAnswer answer(path);
    EXPECT_TRUE(m_frame->RouteCommand(57604));  // Save As
  }
  const std::vector<char> saved = ReadBytes(path);
  // Pins the size of the default document's file, so any change to what is written shows up here.
  EXPECT_EQ(saved.size(), 138u);
  EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxString(path));

  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(path));
  // After Open the initial positions column is selected both in the document and in the controller
  // dialog.
  EXPECT_EQ(m_doc->GetSequenceIndex(), -1);
  EXPECT_EQ(m_frame->GetAnimationControllerDlg()->GetSelectedColumn(),
            CNewAnimationDefinitionDlg::kInitialColumn);
  const std::string again = File("again.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(again));
  // Saving the reopened document again must give the very same bytes.
  EXPECT_EQ(ReadBytes(again), saved);
}

TEST_F(DocumentTest, OpenOfADamagedFileShowsWhyAndKeepsTheDocumentsNameAndPath) {
  const std::string good = File("good.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(good));
  std::vector<char> bytes = ReadBytes(good);
  // Dropping the last 10 bytes makes a file that fails to load.
  bytes.resize(bytes.size() - 10);
  const std::string damaged = File("damaged.3DQorAnimation");
  WriteBytes(damaged, bytes);

  // Opened through the Open command, as a person opens it.
  MessageBoxRecorder boxes;
  {
    ChooserAnswer answer(damaged);
    EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_OPEN));
  }
  // One box explains the failure, and the path and title stay those of the good file.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxString(good));
  EXPECT_TRUE(m_frame->GetTitle().StartsWith(std::filesystem::path(good).filename().string() + " - "));
  // Save writes the kept document to its own file, asking for no name, and
  // leaves the damaged file alone.
  AddCube("Added After");
  bool asked = false;
  // The handler is swapped in to detect whether Save asks for a name and is put back afterwards,
  // so later tests see the previous handler.
  CFileChooser::Handler previous = CFileChooser::SetHandler([&asked](bool, const wxString&) {
    asked = true;
    return wxString();
  });
  EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE));
  CFileChooser::SetHandler(previous);
  EXPECT_FALSE(asked);
  // The damaged file is untouched; reopening the good file shows the added cube went there.
  EXPECT_EQ(ReadBytes(damaged), bytes);
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(good));
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetAt(0.0)->GetName(), "Added After");

  boxes.Clear();
  // A missing file also fails with one box and leaves the path alone.
  EXPECT_FALSE(m_frame->GetDocShell()->OpenDocumentFile(File("missing.3DQorAnimation")));
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxString(good));
}

TEST_F(DocumentTest, OpenThatFailsKeepsTheDocumentThatWasThere) {
  const std::string good = File("kept.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(good));
  std::vector<char> truncated = ReadBytes(good);
  truncated.resize(truncated.size() / 2);
  const std::string damaged = File("half.3DQorAnimation");
  WriteBytes(damaged, truncated);

  CQor3DObject* box = AddCube("Unsaved Box");
  CScene* scene = m_doc->GetScene();
  CQor3DAnimation* current = m_doc->GetCurrentAnimation();
  m_doc->SetSequenceIndex(0);
  // Both a half-length file and a missing one must leave the same scene object, its cube and spot,
  // the one animation, sequence index 0 and the combo's single entry.
  for (const std::string& path : {damaged, File("missing.3DQorAnimation")}) {
    SCOPED_TRACE(path);
    MessageBoxRecorder boxes;
    EXPECT_FALSE(m_frame->GetDocShell()->OpenDocumentFile(path));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(m_doc->GetScene(), scene);
    ASSERT_EQ(scene->GetObjectList()->GetSize(), 1.0);
    EXPECT_EQ(scene->GetObjectList()->GetAt(0.0), box);
    ASSERT_EQ(m_doc->GetAnimationCount(), 1);
    EXPECT_EQ(m_doc->GetCurrentAnimation(), current);
    EXPECT_NE(current->FindSpot(box), nullptr);
    EXPECT_EQ(m_doc->GetSequenceIndex(), 0);
    ASSERT_EQ(m_frame->GetAnimationCombo()->GetCount(), 1u);
  }
  // The kept document still saves whole.
  const std::string again = File("kept-again.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(again));
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(again));
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetAt(0.0)->GetName(), "Unsaved Box");
}

TEST_F(DocumentTest, AFileWithoutAnimationsLeavesNoneCurrentAndNewFillsTheCombo) {
  const std::string path = File("empty.3DQorAnimation");
  {
    CScene scene;
    // A bare scene written with no animations makes a file that opens but has none to make
    // current.
    scene.WriteContentToFile(path.c_str(), nullptr);
  }
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(path));
  EXPECT_EQ(m_doc->GetCurrentAnimation(), nullptr);
  EXPECT_EQ(m_frame->GetAnimationCombo()->GetCount(), 0u);
  MessageBoxRecorder boxes;
  // With no current animation, recording shows the message below instead of writing anything.
  m_doc->RecordSelectionPositions();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(
      boxes.Shown()[0].text,
      "No Animation selected. Please select an animation sequence first, then select the object needed");

  // New fills the empty combo with "Initial Animation" and selects it.
  ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
  wxComboBox* combo = m_frame->GetAnimationCombo();
  ASSERT_EQ(combo->GetCount(), 1u);
  EXPECT_EQ(combo->GetString(0), "Initial Animation");
  EXPECT_EQ(combo->GetSelection(), 0);
}

TEST_F(DocumentTest, PlayShowsOneStepPerFrameAndWrapsAtTheEnd) {
  EXPECT_EQ(m_view->GetFrameRate(), CPlorvaneView::kInitialFramesPerSecond);
  // At 4 frames per second each Render advances time by 0.25, and after 0.75 it wraps back to 0.
  m_view->SetFrameRate(4);
  m_view->SetPlaying(true);
  std::vector<double> shown;
  for (int i = 0; i < 6; ++i) {
    shown.push_back(m_view->GetTime());
    m_view->Render();
  }
  EXPECT_EQ(shown, (std::vector<double>{0, 0.25, 0.5, 0.75, 0, 0.25}));
  // 250 matches 0.25, the time of the sixth frame drawn, scaled by 1000, while GetTime already
  // reads the next time.
  EXPECT_EQ(m_frame->GetAnimationControllerDlg()->GetTimelinePosition(), 250);

  // A rate of 0 holds the animation at its start instead of dividing by it.
  m_view->SetFrameRate(0);
  m_view->Render();
  m_view->Render();
  EXPECT_EQ(m_view->GetTime(), 0.0);
  m_view->SetPlaying(false);
  // One render after stopping covers the path where the view is not playing.
  m_view->Render();
}
