// The view's 3D mouse: the run time is opened with the OpenGL set-up, its
// events are taken from the driver on a short timer, and each motion moves
// the scene's camera.

#include "CPlorvaneView.h"
#include "CDocumentReader.h"
#include "CScene.h"
#include "MessageBox.h"

namespace {
// How often the driver is asked for events while a device is open.
const int kSpaceMousePollMs = 20;
// At most this many events are taken at one tick, so that a flood cannot
// hold the user interface.
const int kSpaceMouseEventsPerTick = 64;
const double kSpaceMouseScale = 0.005;
}  // namespace

void CPlorvaneView::OpenSpaceMouse() {
  m_bSpaceMouseOpened = true;
  if (SiInitialize() == kSiLibraryNotLoaded)
    AfxMessageBox("Error: Could not load SiAppDll dll files", MB_OK | MB_ICONEXCLAMATION);
  SiOpenData data;
  SiOpenWinInit(&data, GetHandle());
  m_hSpaceMouse = SiOpen("TestSP", kSiAnyDevice, 0, kSiEventMode, &data);
  if (!m_hSpaceMouse) {
    SiTerminate();
    return;
  }
  m_spaceMouseTimer.Bind(wxEVT_TIMER, &CPlorvaneView::OnSpaceMouseTimer, this);
  m_spaceMouseTimer.Start(kSpaceMousePollMs, wxTIMER_CONTINUOUS);
}

void CPlorvaneView::CloseSpaceMouse() {
  if (m_hSpaceMouse) {
    m_spaceMouseTimer.Stop();
    m_spaceMouseTimer.Unbind(wxEVT_TIMER, &CPlorvaneView::OnSpaceMouseTimer, this);
    m_hSpaceMouse = nullptr;
  }
  try {
    SiTerminate();
  } catch (...) {
    // Shutting the driver down must not stop the view from closing.
  }
}

void CPlorvaneView::OnSpaceMouseTimer(wxTimerEvent& /*event*/) {
  for (int i = 0; i < kSpaceMouseEventsPerTick && TakeSpaceMouseEvent(0, 0); ++i) {
  }
}

bool CPlorvaneView::OnSpaceMouseEvent(std::uintptr_t wParam, std::intptr_t lParam) {
  TakeSpaceMouseEvent(wParam, lParam);
  return true;
}

bool CPlorvaneView::TakeSpaceMouseEvent(std::uintptr_t wParam, std::intptr_t lParam) {
  SiGetEventData data;
  SiGetEventWinInit(&data, 0, wParam, lParam);
  SiSpwEvent event;
  if (SiGetEvent(m_hSpaceMouse, 0, &data, &event) != kSiIsEvent) return false;
  // Buttons and the driver's other news leave the camera alone.
  if (event.type == kSiMotionEvent) {
    ApplySpaceMouseMotion(event.mData);
    Refresh(false);
  }
  return true;
}

void CPlorvaneView::ApplySpaceMouseMotion(const int* values) {
  try {
    CScene* scene = Reader()->GetScene();
    scene->MoveCameraRight(values[kSiTx] * kSpaceMouseScale);
    scene->MoveCameraUp(values[kSiTy] * kSpaceMouseScale);
    scene->MoveCameraForward(values[kSiTz] * kSpaceMouseScale);
    scene->YawCamera(static_cast<float>(values[kSiRy] * -kSpaceMouseScale));
    scene->PitchCamera(static_cast<float>(values[kSiRx] * kSpaceMouseScale));
  } catch (...) {
    // A motion that cannot be applied is dropped.
  }
}
