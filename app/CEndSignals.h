#pragma once
// The system's requests to end (SIGTERM, SIGINT, SIGHUP: a logout, Ctrl+C in
// the terminal, the terminal closed) taken into the event loop: the signal
// handler only writes the signal's number into a pipe of the program's own,
// which the event loops watch (a modal dialog's too), so the program ends
// through its normal way out on its own thread.

#include <functional>

class CEndSignals {
 public:
  // From now on the three signals call onSignal with their number on the
  // user-interface thread, as soon as an event loop runs. Call once.
  static bool Watch(std::function<void(int)> onSignal);
  // The signal that asked the program to end; 0 while none has.
  static int Caught();
  // The end of main: after a signal ended the run, the private temporary
  // folder goes and the process ends by that signal, as the system asked
  // (so the shell or session that sent it sees it so). Else returns code.
  static int Finish(int code);
};
