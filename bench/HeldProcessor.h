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
// A thread started within the round inherits the single processor: the end
// of the round gives the processors the calling thread had before back to
// it and to every thread held on that processor alone, and leaves the
// others as they are.

#include <sched.h>
#include <dirent.h>

#include <cstdlib>

class HeldProcessor {
 public:
  HeldProcessor() {
    CPU_ZERO(&m_before);
    CPU_ZERO(&m_one);
    if (sched_getaffinity(0, sizeof m_before, &m_before) != 0) return;
    const int processor = sched_getcpu();
    if (processor < 0) return;
    CPU_SET(processor, &m_one);
    m_held = sched_setaffinity(0, sizeof m_one, &m_one) == 0;
  }
  ~HeldProcessor() {
    if (!m_held) return;
    sched_setaffinity(0, sizeof m_before, &m_before);
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return;
    while (const dirent* entry = readdir(tasks)) {
      const pid_t task = static_cast<pid_t>(std::atoi(entry->d_name));
      cpu_set_t now;
      if (task > 0 && sched_getaffinity(task, sizeof now, &now) == 0 && CPU_EQUAL(&now, &m_one))
        sched_setaffinity(task, sizeof m_before, &m_before);
    }
    closedir(tasks);
  }
  HeldProcessor(const HeldProcessor&) = delete;
  HeldProcessor& operator=(const HeldProcessor&) = delete;

 private:
  cpu_set_t m_before;
  cpu_set_t m_one;
  bool m_held = false;
};
