/*
 * These tests check the view's 3D mouse against FakeSpnav, which queues motion, button and
 * device-change events and counts how often the device is closed. SetUp closes the device the view
 * opened, creates FakeSpnav with a driver present, reopens the device and puts the camera at a
 * fixed start. Each motion test compares the camera after OnSpaceMouseEvent with the camera after
 * calling the scene's camera methods directly from the same start, so the expected scaling is
 * written as those calls. Other tests cover button events, events read without an explicit call,
 * and a device or library that cannot be opened.
 */
#include <gtest/gtest.h>

#include "CQor3DObject.h"
#include "DocumentFixture.h"
#include "FakeSpnav.h"
#include "MessageBoxRecorder.h"

namespace {

// The comparison is exact, so both paths must make the same camera calls in the same order.
struct CameraState {
  double x, y, z;
  float yaw, pitch, roll;
  bool operator==(const CameraState& o) const {
    return x == o.x && y == o.y && z == o.z && yaw == o.yaw && pitch == o.pitch && roll == o.roll;
  }
  bool operator!=(const CameraState& o) const { return !(*this == o); }
};

// Lets gtest print both states when an EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& out, const CameraState& c) {
  return out << "(" << c.x << ", " << c.y << ", " << c.z << ") yaw " << c.yaw << " pitch " << c.pitch
             << " roll " << c.roll;
}

// The view's 3D mouse over the tests' stand-in of the driver's library.
class ViewSpaceMouseTest : public DocumentTest {
 protected:
  // The device is closed before m_fake is created and opened only afterwards.
  void SetUp() override {
    DocumentTest::SetUp();
    // The view opened the run time when it was set up; it opens again on the
    // stand-in with a driver running.
    m_view->CloseSpaceMouse();
    m_fake = std::make_unique<FakeSpnav>(true);
    m_view->OpenSpaceMouse();
    ASSERT_NE(m_view->GetSpaceMouse(), nullptr);
    SetCamera({30, 10, 30, 30, 10, 0});
  }
  // The device is closed before m_fake is destroyed.
  void TearDown() override {
    if (m_frame) m_view->CloseSpaceMouse();
    m_fake.reset();
    DocumentTest::TearDown();
  }
  CScene* Scene() { return m_doc->GetScene(); }
  CameraState Camera() {
    return {Scene()->GetCameraPositionX(), Scene()->GetCameraPositionY(), Scene()->GetCameraPositionZ(),
            Scene()->GetCameraYaw(),       Scene()->GetCameraPitch(),     Scene()->GetCameraRoll()};
  }
  void SetCamera(const CameraState& c) {
    Scene()->SetCameraPositionX(static_cast<float>(c.x));
    Scene()->SetCameraPositionY(static_cast<float>(c.y));
    Scene()->SetCameraPositionZ(static_cast<float>(c.z));
    Scene()->SetCameraYaw(c.yaw);
    Scene()->SetCameraPitch(c.pitch);
    Scene()->SetCameraRoll(c.roll);
  }

  std::unique_ptr<FakeSpnav> m_fake;
};

}  // namespace

TEST_F(ViewSpaceMouseTest, AMotionMovesTheCameraByItsScaledValuesInOrder) {
  struct Case {
    int values[6];
    // The scene's camera calls the motion stands for, from the same start.
    void (*expected)(CScene*);
  };
  // The cases show a scale of 0.005 per unit: 100 forward gives 0.5 and 100 in the fifth value a
  // yaw of -0.5, while the sixth value moves nothing. In the last case 10, 20, 30 give right 0.05,
  // up 0.1 and forward 0.15, 40 gives a pitch of 0.2 and 50 a yaw of -0.25.
  const Case cases[] = {
      {{0, 0, 100, 0, 0, 0}, [](CScene* s) { s->MoveCameraForward(0.5); }},
      {{0, 0, 0, 0, 100, 0}, [](CScene* s) { s->YawCamera(-0.5f); }},
      {{0, 0, 0, 0, 0, 500}, [](CScene*) {}},
      {{10, 20, 30, 40, 50, 60},
       [](CScene* s) {
         s->MoveCameraRight(0.05);
         s->MoveCameraUp(0.1);
         s->MoveCameraForward(0.15);
         s->YawCamera(-0.25f);
         s->PitchCamera(0.2f);
       }},
  };
  const CameraState start = Camera();
  for (const Case& c : cases) {
    SetCamera(start);
    m_fake->PushMotion(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5]);
    EXPECT_TRUE(m_view->OnSpaceMouseEvent(0, 0));
    const CameraState moved = Camera();
    SetCamera(start);
    c.expected(Scene());
    EXPECT_EQ(moved, Camera()) << c.values[0] << " " << c.values[2] << " " << c.values[4] << " "
                               << c.values[5];
  }
  // Makes sure a motion really moves the camera, so equal cameras above cannot come from neither
  // path doing anything.
  SetCamera(start);
  m_fake->PushMotion(0, 0, 100, 0, 0, 0);
  m_view->OnSpaceMouseEvent(0, 0);
  EXPECT_NE(Camera(), start);
}

TEST_F(ViewSpaceMouseTest, ButtonsAndTheDriversOtherNewsLeaveTheCamera) {
  const CameraState start = Camera();
  m_fake->PushButton(1, true);
  m_fake->PushButton(1, false);
  m_fake->PushDeviceChange();
  // Three events but four calls: the fourth finds the queue empty and must still return true.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(m_view->OnSpaceMouseEvent(0, 0));
  EXPECT_EQ(Camera(), start);
  EXPECT_EQ(m_fake->Pending(), 0);
}

// No OnSpaceMouseEvent here: the running view must drain the queue itself, and Settle lets it
// finish before the camera is compared with two forward moves of 0.5.
TEST_F(ViewSpaceMouseTest, EventsArriveByThemselvesWhileTheViewRuns) {
  const CameraState start = Camera();
  m_fake->PushButton(2, true);
  m_fake->PushMotion(0, 0, 100, 0, 0, 0);
  m_fake->PushMotion(0, 0, 100, 0, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return m_fake->Pending() == 0; }, "the view to read the device's events"));
  Settle();
  const CameraState moved = Camera();
  SetCamera(start);
  Scene()->MoveCameraForward(0.5);
  Scene()->MoveCameraForward(0.5);
  EXPECT_EQ(moved, Camera());
  EXPECT_NE(moved, start);
}

// With no device, opening leaves no device and shows no message, and an event call still returns
// true.
TEST_F(ViewSpaceMouseTest, WithoutADeviceTheRunTimeShutsDownSilently) {
  m_view->CloseSpaceMouse();
  m_fake->Reset(false);
  MessageBoxRecorder boxes;
  m_view->OpenSpaceMouse();
  EXPECT_EQ(m_view->GetSpaceMouse(), nullptr);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_TRUE(m_view->OnSpaceMouseEvent(0, 0));
}

// Closing the frame must close the device exactly once.
TEST_F(ViewSpaceMouseTest, ClosingTheViewClosesTheDevice) {
  EXPECT_EQ(m_fake->Closes(), 0);
  CloseFrame(m_frame);
  EXPECT_EQ(m_fake->Closes(), 1);
}

// SiSetLibraryName returns the name it replaces, which is set back at the end. Hiding the view,
// resetting the scene and showing it again runs the OpenGL set-up a second time without a second
// message. Afterwards events, nudging a selected cube by the expected 0.25 and reading the picture
// still work.
TEST_F(ViewSpaceMouseTest, ALibraryThatDoesNotLoadIsToldOnceAndTheViewWorks) {
  m_view->CloseSpaceMouse();
  const std::string previous = SiSetLibraryName("libdromlet-no-such-library.so.0");
  MessageBoxRecorder boxes;
  m_view->OpenSpaceMouse();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Error: Could not load SiAppDll dll files");
  EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(m_view->GetSpaceMouse(), nullptr);

  // The set-up again (the view lost its context and gets it back) does not
  // tell again.
  m_view->Hide();
  m_view->ResetScene();
  ASSERT_FALSE(m_view->IsGLReady());
  m_view->Show();
  EXPECT_TRUE(WaitFor([&] { return m_view->IsGLReady(); }, "the view's OpenGL set up again"));
  EXPECT_EQ(boxes.Shown().size(), 1u);

  // The view works on.
  EXPECT_TRUE(m_view->OnSpaceMouseEvent(0, 0));
  CQor3DObject* cube = AddCube("Box");
  Scene()->SelectObject(cube);
  const double x = cube->GetPositionX();
  m_view->NudgeSelection(39);
  EXPECT_EQ(cube->GetPositionX(), x + 0.25);
  EXPECT_TRUE(m_view->ReadPicture().IsOk());
  SiSetLibraryName(previous);
}
