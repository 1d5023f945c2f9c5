#pragma once
// Offers every key event aimed at a window, or at any window inside it, to
// that window's pre-translation before anything else sees it, the way a
// dialog's message pre-translation sees the keys of its controls.

#include <wx/eventfilter.h>

#include <functional>

class wxWindow;

class CPaneKeyFilter : public wxEventFilter {
 public:
  using Handler = std::function<bool(wxEvent&)>;

  // Installed while the filter lives.
  CPaneKeyFilter(wxWindow* root, Handler handler);
  ~CPaneKeyFilter() override;

  int FilterEvent(wxEvent& event) override;

 private:
  wxWindow* m_root;
  Handler m_handler;
};
