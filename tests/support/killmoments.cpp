#include "support/killmoments.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <thread>

#include "support/tempdir.h"

extern char** environ;

namespace albumist::test {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child; with a deadline, polls until then and returns false if it still runs.
bool Reap(pid_t pid, std::optional<Clock::time_point> deadline, int& status) {
  for (;;) {
    const pid_t done = waitpid(pid, &status, deadline ? WNOHANG : 0);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return true;  // nothing left to wait for
    if (deadline) {
      const auto now = Clock::now();
      if (now >= *deadline) return false;
      std::this_thread::sleep_for(std::min<Clock::duration>(*deadline - now, std::chrono::milliseconds(1)));
    }
  }
}

}  // namespace

KilledRun RunKilledAt(const std::string& program, const std::vector<std::string>& args, std::optional<Moment> killAt) {
  KilledRun run;
  TempDir io;
  const std::string outputPath = io.File("output");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    run.output = "cannot start " + program;
    return run;
  }
  int status = 0;
  std::optional<Clock::time_point> deadline;
  if (killAt) deadline = start + *killAt;
  if (!Reap(pid, deadline, status)) {
    kill(pid, SIGKILL);
    Reap(pid, std::nullopt, status);
  }
  run.lasted = std::chrono::duration_cast<Moment>(Clock::now() - start);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.output = io.Read("output");
  return run;
}

std::vector<Moment> PickMoments(Moment duration, int count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int64_t> within(0, std::max<int64_t>(duration.count() - 1, 0));
  std::vector<Moment> moments;
  for (int i = 0; i < count; ++i) moments.emplace_back(within(generator));
  std::sort(moments.begin(), moments.end());
  return moments;
}

uint32_t KillSeed() {
  if (const char* given = std::getenv("ALBUMIST_KILL_SEED"))
    return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
  return std::random_device()();
}

}  // namespace albumist::test
