#pragma once
// Caps the size any file may grow to for one test, so that a write fails part
// way, and puts the old limit back. Growing past the cap would otherwise send
// SIGXFSZ, which ends the process; it is ignored while the cap holds, so the
// write just fails.

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0) return;
    rlimit small = m_saved;
    small.rlim_cur = bytes;
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_applied = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // True when the cap is in force.
  bool Applied() const { return m_applied; }
  // Puts the old limit and signal handling back before the test checks the
  // files; the destructor does nothing more after this.
  void Lift() {
    if (!m_applied) return;
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_previousHandler);
    m_applied = false;
  }

 private:
  rlimit m_saved{};
  void (*m_previousHandler)(int) = SIG_DFL;
  bool m_applied = false;
};
