#pragma once
// Window tests wait for what they need, never for a time: the program runs
// until it has handled what it was given, or until a state holds. A loaded
// machine makes a wait longer, not a test red.

#include <wx/gdicmn.h>

#include <functional>
#include <string>

// Runs the program until it has nothing left to do: the X server has done
// what the program asked of it, and every event that came back, every
// queued call and the idle handlers have run. What a timer or the toolkit's
// next frame brings later is a state to wait for.
void Settle();

// One round of the program's work: a round trip to the X server, the events
// that came back (while dispatchMore, when given, says so), the queued calls
// and the idle handlers; a handler that asks for more idle time round after
// round counts as done after a few rounds. Whether there was any work.
bool HandleOneRound(int& idleRounds, const std::function<bool()>& dispatchMore = nullptr);

// Runs the program until the state holds. A state that has not come after
// a generous time (a fault, not a slow machine) fails the test, naming what
// was waited for; false then.
bool WaitFor(const std::function<bool()>& state, const std::string& what);

// The size the X server gives the native window, which comes to what the
// program asked once the toolkit has laid its windows out.
wxSize SizeOnTheServer(unsigned long window);
