#pragma once
// Input given through the X server while the toolkit's own loop runs the
// program, as it does for a person: timers, input, paints and the idle pass
// each in their turn and in the toolkit's order. The drivers' Settle hands
// the idle pass its turn itself, and would hide a loop that never reaches it.

#include <wx/gdicmn.h>

#include <chrono>
#include <functional>
#include <optional>

struct _XDisplay;

class LoopedInput {
 public:
  using Clock = std::chrono::steady_clock;

  LoopedInput();
  ~LoopedInput();
  LoopedInput(const LoopedInput&) = delete;
  LoopedInput& operator=(const LoopedInput&) = delete;

  // A left click at the screen point, taken by the X server and not waited
  // for: the program sees it when its loop next looks.
  bool Click(const wxPoint& screen);

  // Runs the toolkit's loop until state() holds or the limit has passed:
  // the moment state() was first seen to hold, or nothing.
  static std::optional<Clock::time_point> RunUntil(const std::function<bool()>& state, Clock::duration limit);

 private:
  _XDisplay* m_display;
};
