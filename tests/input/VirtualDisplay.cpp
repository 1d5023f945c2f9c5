#include "VirtualDisplay.h"

#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

bool VirtualDisplay::Start(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    m_error = "no pipe";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  m_pid = fork();
  if (m_pid < 0) {
    m_error = "no process";
    return false;
  }
  if (m_pid == 0) {
    close(fds[0]);
    // The server goes with the test program, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The server tells the display number it chose on the pipe. Keys do not
    // repeat: on a loaded machine a key held between the simulated press and
    // release would otherwise come twice (a second context menu opening
    // inside the first, say).
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", "-r", "-ardelay", "60000", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  while (poll(&wait, 1, 20000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    m_error = "Xvfb did not start (is it installed?)";
    return false;
  }
  m_name = ":" + number;
  setenv("DISPLAY", m_name.c_str(), 1);
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  waitpid(m_pid, &status, 0);
}
