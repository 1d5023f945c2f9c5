#include "VirtualDisplay.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
// A server that does not start (its display number taken by another one
// starting at the same moment, say) is tried again, a few times.
const int kAttempts = 4;
// How long a server may take to take its display and answer: a loaded
// machine starts one slowly (it compiles its keyboard map in a process of
// its own), a broken one says so at once by ending.
const auto kReadyWithin = std::chrono::seconds(90);
// How often a display that has been named but does not answer yet is
// asked again.
const auto kAskAgain = std::chrono::milliseconds(20);

int MillisecondsLeft(std::chrono::steady_clock::time_point end) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}
}  // namespace

bool VirtualDisplay::Start(int width, int height) {
  std::string reasons;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (StartOnce(width, height)) {
      setenv("DISPLAY", m_name.c_str(), 1);
      return true;
    }
    reasons += (reasons.empty() ? "" : "; ") + m_error;
    Stop();
  }
  m_error = "Xvfb did not start in " + std::to_string(kAttempts) + " attempts (is it installed?): " + reasons;
  return false;
}

bool VirtualDisplay::StartOnce(int width, int height) {
  m_name.clear();
  int fds[2];
  if (pipe(fds) != 0) {
    m_error = "no pipe";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  m_pid = fork();
  if (m_pid < 0) {
    close(fds[0]);
    close(fds[1]);
    m_error = "no process";
    return false;
  }
  if (m_pid == 0) {
    close(fds[0]);
    // The server goes with the test program, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The server chooses a free display number and tells it on the pipe,
    // once it takes connections. Keys do not repeat: on a loaded machine a
    // key held between the simulated press and release would otherwise
    // come twice (a second context menu opening inside the first, say).
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", "-r", "-ardelay", "60000", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  const auto end = std::chrono::steady_clock::now() + kReadyWithin;
  // The number, up to its newline; the pipe ends early when the server
  // does.
  std::string number;
  bool told = false;
  while (!told) {
    pollfd wait{fds[0], POLLIN, 0};
    const int ready = poll(&wait, 1, MillisecondsLeft(end));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char c = 0;
    const ssize_t got = read(fds[0], &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) break;
    if (c == '\n')
      told = true;
    else
      number.push_back(c);
  }
  close(fds[0]);
  if (!told || number.empty()) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      m_error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "there is no Xvfb to run"
                                                                : "the server ended while starting";
    } else {
      m_error = "the server named no display within " + std::to_string(kReadyWithin.count()) + " s";
    }
    return false;
  }
  m_name = ":" + number;
  // Named, the display is asked until it answers.
  for (;;) {
    if (Display* display = XOpenDisplay(m_name.c_str())) {
      XCloseDisplay(display);
      return true;
    }
    if (MillisecondsLeft(end) == 0) break;
    std::this_thread::sleep_for(kAskAgain);
  }
  m_error = "the display " + m_name + " does not answer";
  return false;
}

void VirtualDisplay::Stop() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}

VirtualDisplay::~VirtualDisplay() { Stop(); }
