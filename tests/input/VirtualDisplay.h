#pragma once
// An X server of the tests' own, made for one test program: a virtual screen
// large enough for the frame at a desktop size, on which no other program's
// window takes the pointer or the keyboard focus.

#include <sys/types.h>

#include <string>

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  // Stops the server.
  ~VirtualDisplay();

  // Starts the server on a free display number with one screen of the size,
  // waits until it answers, and makes it the display of this process. A
  // server that does not start is tried again a few times; false, with the
  // reasons in Error(), when none starts.
  bool Start(int width, int height);
  const std::string& Name() const { return m_name; }
  const std::string& Error() const { return m_error; }

 private:
  bool StartOnce(int width, int height);
  void Stop();

  pid_t m_pid = -1;
  std::string m_name;
  std::string m_error;
};
