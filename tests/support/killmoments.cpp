/*
 * Runs a program as a child process and kills it with SIGKILL, either at a fixed time after its
 * start or a delay after it writes a file whose name ends in given text. Start spawns the child
 * with its output sent into a temporary folder. Finish waits for the deadline, kills and reaps the
 * child, then reads that output back. PickMoments and KillSeed give sorted random kill times that
 * ALBUMIST_KILL_SEED can replay.
 */
#include "support/killmoments.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string_view>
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
    // Any other error, such as ECHILD after an earlier reap, ends the wait with status left as it
    // was.
    if (done < 0 && errno != EINTR) return true;  // nothing left to wait for
    if (deadline) {
      const auto now = Clock::now();
      if (now >= *deadline) return false;
      // Sleeps at most 1 ms, less when the deadline is nearer, so the kill lands within about a
      // millisecond of it.
      std::this_thread::sleep_for(std::min<Clock::duration>(*deadline - now, std::chrono::milliseconds(1)));
    }
  }
}

struct Descriptor {
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  const int fd;
};

// The program started with its output into `outputPath`; 0 when it cannot start.
pid_t Start(const std::string& program, const std::vector<std::string>& args, const std::string& outputPath) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The open runs first in the child, so stderr becomes a copy of the output file's descriptor.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns an error number instead of setting errno; every failure maps to 0, which
  // callers test.
  return spawned == 0 ? pid : 0;
}

// Kills the program unless it has ended by `deadline`, then tells how it ended.
KilledRun Finish(pid_t pid, Clock::time_point start, std::optional<Clock::time_point> deadline,
                 const TempDir& io) {
  KilledRun run;
  int status = 0;
  if (!Reap(pid, deadline, status)) {
    // SIGKILL cannot be caught, and the blocking reap then collects the status.
    kill(pid, SIGKILL);
    Reap(pid, std::nullopt, status);
  }
  run.lasted = std::chrono::duration_cast<Moment>(Clock::now() - start);
  // killed is true when SIGKILL ended the child, whoever sent it; exitCode is set only on a normal
  // exit.
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.output = io.Read("output");
  return run;
}

}  // namespace

KilledRun RunKilledAt(const std::string& program, const std::vector<std::string>& args, std::optional<Moment> killAt) {
  TempDir io;
  const auto start = Clock::now();
  const pid_t pid = Start(program, args, io.File("output"));
  if (pid == 0) return KilledRun{.output = "cannot start " + program};
  std::optional<Clock::time_point> deadline;
  // Without killAt there is no deadline, so Finish waits for the child to end on its own.
  if (killAt) deadline = start + *killAt;
  return Finish(pid, start, deadline, io);
}

KilledRun RunKilledAfterWrite(const std::string& program, const std::vector<std::string>& args,
                              const std::string& folder, const std::string& nameEnd, Moment delay) {
  TempDir io;
  // The watch is set before the child starts, so no write into the folder can come too early to be
  // seen.
  const Descriptor watch(inotify_init1(IN_CLOEXEC));
  if (watch.fd < 0 || inotify_add_watch(watch.fd, folder.c_str(), IN_MODIFY | IN_MOVED_TO) < 0)
    return KilledRun{.output = "cannot watch " + folder};
  const auto start = Clock::now();
  const pid_t pid = Start(program, args, io.File("output"));
  if (pid == 0) return KilledRun{.output = "cannot start " + program};
  std::optional<Clock::time_point> deadline;
  alignas(inotify_event) char events[4096];
  while (!deadline) {
    pollfd ready{watch.fd, POLLIN, 0};
    // Now and then: the program may have ended without writing the file (left unreaped here).
    if (poll(&ready, 1, 50) <= 0) {
      siginfo_t ended{};
      if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
        deadline = Clock::now();
      continue;
    }
    const ssize_t length = read(watch.fd, events, sizeof events);
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      // A matching modify or rename sets the deadline and ends the loop; a later match in the same
      // buffer moves it later.
      if (event->len > 0 && std::string_view(event->name).ends_with(nameEnd)) deadline = Clock::now() + delay;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return Finish(pid, start, deadline, io);
}

std::vector<Moment> PickMoments(Moment duration, int count, uint32_t seed) {
  std::mt19937 generator(seed);
  // Moments are whole ticks from 0 to duration minus 1, so duration 100 with count 3 gives three
  // sorted values in 0..99; a duration of 0 or less gives only 0.
  std::uniform_int_distribution<int64_t> within(0, std::max<int64_t>(duration.count() - 1, 0));
  std::vector<Moment> moments;
  for (int i = 0; i < count; ++i) moments.emplace_back(within(generator));
  std::sort(moments.begin(), moments.end());
  return moments;
}

uint32_t KillSeed() {
  // A set variable replays an earlier run's moments; text without leading digits gives seed 0.
  if (const char* given = std::getenv("ALBUMIST_KILL_SEED"))
    return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
  return std::random_device()();
}

}  // namespace albumist::test
