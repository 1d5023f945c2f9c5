#pragma once
// The real main frame as the application benchmarks start it: without the
// splash, at its place on the screen, shown and raised.

#include <wx/app.h>
#include <wx/filehistory.h>
#include <wx/gdicmn.h>

#include "CMainFrame.h"
#include "CPlorvaneApp.h"

inline CMainFrame* NewShownFrame(const wxRect& place, wxFileHistory* history = nullptr) {
  CMainFrame::Options options;
  options.showSplash = false;
  options.app = static_cast<CPlorvaneApp*>(wxTheApp);
  options.history = history;
  auto* frame = new CMainFrame(options);
  frame->SetSize(place);
  frame->Show();
  frame->Raise();
  return frame;
}
