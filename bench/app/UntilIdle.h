#pragma once
// Runs the program until it is idle: every X and toolkit event handled, the
// idle and update pass done, nothing more for a quiet spell. What the
// application benchmarks measure a person's wait up to.

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>

namespace app_bench {

using Clock = std::chrono::steady_clock;

// The program counts as idle once nothing came for this long.
constexpr auto kQuiet = std::chrono::milliseconds(40);

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The time of the last work done; waiting stops after giveUp whatever
// still comes.
inline Clock::time_point UntilIdle(Clock::duration giveUp = std::chrono::seconds(5)) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  Clock::time_point last = Clock::now();
  const Clock::time_point give_up = last + giveUp;
  for (;;) {
    bool worked = false;
    if (wxTheApp->HasPendingEvents()) {
      wxTheApp->ProcessPendingEvents();
      worked = true;
    }
    while (loop && loop->Pending()) {
      loop->Dispatch();
      worked = true;
    }
    if (worked) {
      for (int i = 0; i < 4 && wxTheApp->ProcessIdle(); ++i) {
      }
      last = Clock::now();
      continue;
    }
    const Clock::time_point now = Clock::now();
    if (now - last > kQuiet || now > give_up) break;
    wxMicroSleep(300);
  }
  return last;
}

}  // namespace app_bench
