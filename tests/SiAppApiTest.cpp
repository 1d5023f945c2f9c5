#include <gtest/gtest.h>

#include "FakeSpnav.h"
#include "SiAppApi.h"

namespace {

class SiAppApiTest : public ::testing::Test {
 protected:
  void SetUp() override { SiTerminate(); }
  void TearDown() override { SiTerminate(); }

  // The run time opened as the view opens it.
  SiHdl Open() {
    if (SiInitialize() != kSiOk) return nullptr;
    SiOpenData data;
    SiOpenWinInit(&data, this);
    return SiOpen("TestSP", kSiAnyDevice, 0, kSiEventMode, &data);
  }
  static int Next(SiHdl device, SiSpwEvent& event) {
    SiGetEventData data;
    SiGetEventWinInit(&data, 1, 0, 0);
    return SiGetEvent(device, 0, &data, &event);
  }
};

}  // namespace

TEST_F(SiAppApiTest, ALibraryThatCannotBeLoadedIsReportedAndLeavesEveryCallHarmless) {
  const std::string previous = SiSetLibraryName("libdromlet-no-such-library.so.0");
  EXPECT_EQ(SiInitialize(), kSiLibraryNotLoaded);
  SiOpenData data;
  EXPECT_EQ(SiOpen("TestSP", kSiAnyDevice, 0, kSiEventMode, &data), nullptr);
  SiSpwEvent event;
  EXPECT_EQ(Next(nullptr, event), kSiNotEvent);
  SiTerminate();
  SiTerminate();
  SiSetLibraryName(previous);
}

TEST_F(SiAppApiTest, ALibraryWithoutTheClientCallsCountsAsNotLoaded) {
  // The C library loads but has no 3D-mouse calls.
  const std::string previous = SiSetLibraryName("libc.so.6");
  EXPECT_EQ(SiInitialize(), kSiLibraryNotLoaded);
  SiSetLibraryName(previous);
}

TEST_F(SiAppApiTest, WithoutADriverThereIsNoDevice) {
  FakeSpnav fake(false);
  EXPECT_EQ(SiInitialize(), kSiOk);
  EXPECT_EQ(Open(), nullptr);
  SiTerminate();
  EXPECT_EQ(fake.Opens(), 0);
}

TEST_F(SiAppApiTest, DriverEventsComeOneAtATimeInTheirOwnKinds) {
  FakeSpnav fake(true);
  SiHdl device = Open();
  ASSERT_NE(device, nullptr);
  // Only one device at a time: the driver's client has one connection.
  EXPECT_EQ(Open(), nullptr);

  fake.PushMotion(1, 2, 3, 4, 5, 6);
  fake.PushButton(3, true);
  fake.PushDeviceChange();
  SiSpwEvent event;
  ASSERT_EQ(Next(device, event), kSiIsEvent);
  EXPECT_EQ(event.type, kSiMotionEvent);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(event.mData[i], i + 1) << i;
  // The driver's button code is the motion code here: it must not come out
  // as motion.
  ASSERT_EQ(Next(device, event), kSiIsEvent);
  EXPECT_EQ(event.type, kSiButtonEvent);
  EXPECT_EQ(event.button, 3);
  EXPECT_TRUE(event.pressed);
  for (int value : event.mData) EXPECT_EQ(value, 0);
  ASSERT_EQ(Next(device, event), kSiIsEvent);
  EXPECT_EQ(event.type, kSiOtherEvent);
  EXPECT_EQ(Next(device, event), kSiNotEvent);
}

TEST_F(SiAppApiTest, TerminateClosesTheDeviceAndItsHandleGivesNoMoreEvents) {
  FakeSpnav fake(true);
  SiHdl device = Open();
  ASSERT_NE(device, nullptr);
  SiTerminate();
  EXPECT_EQ(fake.Closes(), 1);
  fake.PushMotion(1, 0, 0, 0, 0, 0);
  SiSpwEvent event;
  EXPECT_EQ(Next(device, event), kSiNotEvent);
  // A handle that is not the open device is refused.
  SiHdl again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Next(reinterpret_cast<SiHdl>(&fake), event), kSiNotEvent);
  EXPECT_EQ(Next(again, event), kSiIsEvent);
}
