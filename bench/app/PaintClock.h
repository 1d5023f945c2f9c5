#pragma once
// Times the paints of the program's windows but one (the view, whose frame
// has measures of its own): how long the paint handlers ran, summed while
// the clock runs. What the table, the ribbon and the panes cost in drawing
// between a person's input and idle.

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <chrono>

namespace app_bench {

class PaintClock : public wxEventFilter {
 public:
  explicit PaintClock(const wxWindow* skipped) : m_skipped(skipped) { wxEvtHandler::AddFilter(this); }
  ~PaintClock() override { wxEvtHandler::RemoveFilter(this); }
  PaintClock(const PaintClock&) = delete;
  PaintClock& operator=(const PaintClock&) = delete;

  // Starts a new sum.
  void Start() {
    m_ms = 0;
    m_on = true;
  }
  void Stop() { m_on = false; }
  double Milliseconds() const { return m_ms; }

  int FilterEvent(wxEvent& event) override {
    if (!m_on || m_inside || event.GetEventType() != wxEVT_PAINT) return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window || window == m_skipped) return Event_Skip;
    // The window's own handlers run here, within the clock; the event goes
    // no further.
    m_inside = true;
    const auto start = std::chrono::steady_clock::now();
    const bool handled = window->GetEventHandler()->ProcessEvent(event);
    m_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    m_inside = false;
    return handled ? Event_Processed : Event_Ignore;
  }

 private:
  const wxWindow* m_skipped;
  bool m_on = false;
  bool m_inside = false;
  double m_ms = 0;
};

}  // namespace app_bench
