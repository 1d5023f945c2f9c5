#pragma once
// Builds the real main frame (without the splash) for a test and takes it
// down afterwards; the frame's document and view come with it.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>

#include "CMainFrame.h"
#include "CPlorvaneApp.h"

inline CPlorvaneApp& TheApp() { return *static_cast<CPlorvaneApp*>(wxTheApp); }

// Lets pending events and idle handlers run for a while.
inline void Pump(int milliseconds = 50) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
      while (loop->Pending()) loop->Dispatch();
    } else {
      wxYield();
    }
    wxMilliSleep(5);
  } while (std::chrono::steady_clock::now() < end);
}

class AppTest : public ::testing::Test {
 protected:
  // The frame at its place on the screen (by default where the toolkit puts
  // it), shown.
  CMainFrame* MakeFrame(const wxRect& place = wxRect(wxDefaultPosition, wxSize(1000, 700)),
                        wxFileHistory* history = nullptr) {
    CMainFrame::Options options;
    options.showSplash = false;
    options.app = &TheApp();
    options.history = history;
    auto* frame = new CMainFrame(options);
    frame->SetSize(place);
    frame->Show();
    Pump();
    return frame;
  }
  static void CloseFrame(CMainFrame*& frame) {
    delete frame;
    frame = nullptr;
  }
  void SetUp() override {
    wxConfigBase::Get()->DeleteAll();
    m_frame = MakeFrame();
  }
  void TearDown() override {
    if (m_frame) CloseFrame(m_frame);
  }

  CMainFrame* m_frame = nullptr;
};
