#pragma once
// This process's resident memory as the system counts it, in kilobytes:
// now, and the most since the process started or the peak was last reset.

#include <fstream>
#include <sstream>
#include <string>

namespace ProcessMemory {

inline long long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, std::char_traits<char>::length(field), field) != 0) continue;
    std::istringstream value(line.substr(std::char_traits<char>::length(field)));
    long long kb = 0;
    value >> kb;
    return kb;
  }
  return 0;
}

inline long long ResidentKb() { return StatusKb("VmRSS:"); }
inline long long PeakKb() { return StatusKb("VmHWM:"); }

// From now on the peak counts from what is resident now (where the system
// allows it; else it keeps counting from the process's start).
inline void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

}  // namespace ProcessMemory
