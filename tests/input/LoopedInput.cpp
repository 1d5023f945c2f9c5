#include "LoopedInput.h"

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

LoopedInput::LoopedInput() : m_display(XOpenDisplay(nullptr)) {}

LoopedInput::~LoopedInput() {
  if (m_display) XCloseDisplay(m_display);
}

bool LoopedInput::Click(const wxPoint& screen) {
  if (!m_display) return false;
  bool ok = XTestFakeMotionEvent(m_display, -1, screen.x, screen.y, CurrentTime);
  ok = XTestFakeButtonEvent(m_display, 1, True, CurrentTime) && ok;
  ok = XTestFakeButtonEvent(m_display, 1, False, CurrentTime) && ok;
  // Our own connection: once the server has answered, it has the click.
  XSync(m_display, False);
  return ok;
}

std::optional<LoopedInput::Clock::time_point> LoopedInput::RunUntil(const std::function<bool()>& state,
                                                                    Clock::duration limit) {
  if (state()) return Clock::now();
  const Clock::time_point end = Clock::now() + limit;
  std::optional<Clock::time_point> seen;
  wxGUIEventLoop loop;
  // A timer of the loop looks: it runs among the program's own events,
  // never ahead of them.
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (state()) seen = Clock::now();
    if (seen || Clock::now() >= end) {
      look.Stop();
      loop.Exit();
    }
  });
  look.Start(1);
  loop.Run();
  return seen;
}
