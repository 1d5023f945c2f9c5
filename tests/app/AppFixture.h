#pragma once
// Builds the real main frame (without the splash) for a test and takes it
// down afterwards; the frame's document and view come with it.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>

#include "CMainFrame.h"
#include "CPlorvaneApp.h"
#include "ProgramWait.h"

inline CPlorvaneApp& TheApp() { return *static_cast<CPlorvaneApp*>(wxTheApp); }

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
    ShowFrame(frame);
    return frame;
  }
  // Shows the frame and lets the program handle its showing.
  static void ShowFrame(CMainFrame* frame) {
    frame->Show();
    WaitFor([frame] { return frame->IsShownOnScreen(); }, "the frame on the screen");
    Settle();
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
