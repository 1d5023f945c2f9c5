/*
 * Starts this program again through /proc/self/exe with the given arguments, reads everything the
 * child writes to standard output through a pipe into printed, then waits for it and succeeds only
 * on a normal exit with status 0.
 */
#include "ChildRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool RunThisProgram(const std::vector<std::string>& arguments, std::string* printed) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string self = "/proc/self/exe";
  std::vector<std::string> words = arguments;
  std::vector<char*> argv{self.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or read would never see end of file after the child
  // exits.
  close(out[1]);
  printed->clear();
  char chunk[256];
  for (ssize_t got; spawned == 0 && (got = read(out[0], chunk, sizeof chunk)) != 0;) {
    if (got < 0) break;
    printed->append(chunk, static_cast<size_t>(got));
  }
  close(out[0]);
  if (spawned != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
