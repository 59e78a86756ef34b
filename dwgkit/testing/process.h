/*
 * Sends both output streams of a child process into one pipe and reads it until the child's side
 * is closed or the time is up, then collects the exit status. Reading while the child runs keeps
 * it from blocking on a full pipe.
 */
#pragma once
// Test helper: runs a program with an argument vector (no shell) under a
// time limit and gives its exit code and what it printed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dwgkit {

struct ProcessResult {
  bool started = false;
  bool timed_out = false;
  // Stays -1 when the program did not start or was ended by a signal.
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// posix_spawn does not search PATH, so argv must begin with the path of the program.
inline ProcessResult run_process(const std::vector<std::string>& argv, int seconds) {
  ProcessResult result;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[0]);
    return result;
  }
  result.started = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buf[4096];
  for (;;) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    // Waits at most 100 ms at a time, so that the deadline is also checked while the child prints
    // nothing.
    const int ready = ::poll(&p, 1, 100);
    if (ready > 0) {
      const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
      if (n <= 0) break;
      result.output.append(buf, size_t(n));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
  }
  ::close(pipe_fds[0]);
  // Waiting also after a kill keeps the child from remaining as a zombie.
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace dwgkit
