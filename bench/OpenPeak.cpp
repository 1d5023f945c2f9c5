#include "OpenPeak.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "CException.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "OffscreenContext.h"
#include "ProcessMemory.h"
#include "ThreadClock.h"

extern char** environ;

int RunOpenPeakChild(const char* path) {
  // Objects ask for display lists as they are read.
  if (!MakeSmallOffscreenContextCurrent()) return 2;
  malloc_trim(0);
  const long long before = ProcessMemory::ResidentKb();
  ProcessMemory::ResetPeak();
  auto scene = std::make_unique<CScene>();
  CQor3DAnimationArray animations;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ThreadSeconds();
  try {
    scene->ReadContent(path, &animations);
  } catch (const CException& e) {
    std::fprintf(stderr, "%s\n", e.DescribeFor("Cannot open", path).GetString());
    return 3;
  }
  const double cpuMs = 1000.0 * (ThreadSeconds() - cpuStart);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long long peak = ProcessMemory::PeakKb();
  malloc_trim(0);
  const long long held = ProcessMemory::ResidentKb();
  std::printf("%lld %lld %lld %.3f %.3f\n", before, peak, held, ms, cpuMs);
  std::fflush(stdout);
  // Taking a document of a gigabyte apart again would only make the
  // benchmark wait.
  _exit(0);
}

bool MeasureOpenPeak(const std::string& path, OpenPeak* peak) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string self = "/proc/self/exe";
  std::string option = kOpenPeakOption;
  std::string document = path;
  char* argv[] = {self.data(), option.data(), document.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char chunk[256];
  for (ssize_t got; spawned == 0 && (got = read(out[0], chunk, sizeof chunk)) != 0;) {
    if (got < 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  close(out[0]);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::istringstream figures(text);
  return static_cast<bool>(figures >> peak->beforeKb >> peak->peakKb >> peak->heldKb >> peak->openMs >>
                           peak->openCpuMs);
}
