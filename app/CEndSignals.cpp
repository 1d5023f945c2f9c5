/*
 * Turns the three end signals into a call on the event-loop thread through a pipe. Watch makes the
 * nonblocking pipe, hands its read end to the event loops and installs OnSignal for each signal.
 * OnSignal writes the signal's number as one byte, and PipeReader drains the pipe, noting only the
 * first signal in g_caught and calling the callback for it alone. Finish, at the end of main,
 * removes the temporary folder and raises that signal again with its default action.
 */
#include "CEndSignals.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "CTempFolder.h"

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
// Zero means no signal yet; once set, it is never cleared, so later signals are read and dropped.
volatile std::sig_atomic_t g_caught = 0;

// Only what a signal handler may do: write one byte, keeping errno.
void OnSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (g_pipe[1] >= 0) {
    const ssize_t written = ::write(g_pipe[1], &number, 1);
    static_cast<void>(written);
  }
  errno = saved;
}

class PipeReader : public wxEventLoopSourceHandler {
 public:
  explicit PipeReader(std::function<void(int)> onSignal) : m_onSignal(std::move(onSignal)) {}
  void OnReadWaiting() override {
    unsigned char number = 0;
    // The read end is nonblocking, so this loop takes every queued byte and stops when read fails
    // instead of waiting.
    while (::read(g_pipe[0], &number, 1) == 1) {
      if (g_caught == 0) {
        g_caught = number;
        m_onSignal(number);
      }
    }
  }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override {}

 private:
  std::function<void(int)> m_onSignal;
};

}  // namespace

bool CEndSignals::Watch(std::function<void(int)> onSignal) {
  // A second call keeps the first callback and drops the new one.
  if (g_pipe[0] >= 0) return true;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // The handler and the source live as long as the process.
  auto* reader = new PipeReader(std::move(onSignal));
  if (!wxEventLoopBase::AddSourceForFD(g_pipe[0], reader, wxEVENT_SOURCE_INPUT)) return false;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool all = true;
  // The call comes before "&& all", so each signal is still installed after an earlier one failed.
  for (int signal : kSignals) all = ::sigaction(signal, &action, nullptr) == 0 && all;
  return all;
}

int CEndSignals::Caught() { return g_caught; }

int CEndSignals::Finish(int code) {
  const int signal = g_caught;
  if (signal == 0) return code;
  // Raising the signal ends the process without its exit handlers.
  CTempFolder::RemoveNow();
  std::signal(signal, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  // Unblocked so that raise delivers the signal at once instead of leaving it pending.
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  std::raise(signal);
  return code;
}
