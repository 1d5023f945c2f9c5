#pragma once
// Holds the calling thread on the processor it runs on for one round of a
// measure, so that the round's yardsticks and what they are set beside run
// on the same processor. On a virtual machine whose processors reach memory
// at different speeds, the same work takes different processor time by the
// processor it lands on: one unchanged frame of 30,000 cubes about 150 ms on
// some and about 215 ms on others. A round whose yardstick ran on one and
// whose measure ran on another would measure the machine, not the program.
// Threads made before the round (the software renderer's among them) keep
// every processor.
//
// A thread started within the round would inherit the single processor, so
// the end of the round gives every thread of the process back the
// processors it had before.

#include <sched.h>
#include <dirent.h>

#include <cstdlib>

class HeldProcessor {
 public:
  HeldProcessor() {
    CPU_ZERO(&m_before);
    if (sched_getaffinity(0, sizeof m_before, &m_before) != 0) return;
    const int processor = sched_getcpu();
    if (processor < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    m_held = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~HeldProcessor() {
    if (!m_held) return;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) {
      sched_setaffinity(0, sizeof m_before, &m_before);
      return;
    }
    while (const dirent* entry = readdir(tasks)) {
      const pid_t task = static_cast<pid_t>(std::atoi(entry->d_name));
      if (task > 0) sched_setaffinity(task, sizeof m_before, &m_before);
    }
    closedir(tasks);
  }
  HeldProcessor(const HeldProcessor&) = delete;
  HeldProcessor& operator=(const HeldProcessor&) = delete;

 private:
  cpu_set_t m_before;
  bool m_held = false;
};
