#pragma once
// Runs a program as its own process and stops it with SIGKILL at a chosen moment after its start,
// as a power cut or a killed client would; and picks such moments inside a job's duration.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace albumist::test {

using Moment = std::chrono::microseconds;

struct KilledRun {
  bool killed = false;  // false: the program had ended by itself before the moment
  int exitCode = -1;    // when it ended by itself
  Moment lasted{};      // from the start to its end
  std::string output;   // standard output and error together
};

// Runs `program` with `args` (standard input empty) and sends SIGKILL at `killAt` after the
// start; without a moment it runs to its end.
KilledRun RunKilledAt(const std::string& program, const std::vector<std::string>& args,
                      std::optional<Moment> killAt = std::nullopt);

// Runs `program` and sends SIGKILL `delay` after it first writes a file whose name ends with
// `nameEnd` in `folder` (which must exist), to hit the moments just after one step of a job.
// A program that never writes it runs to its end.
KilledRun RunKilledAfterWrite(const std::string& program, const std::vector<std::string>& args,
                              const std::string& folder, const std::string& nameEnd, Moment delay);

// `count` moments drawn uniformly from [0, duration) by a generator seeded with `seed`, in
// ascending order.
std::vector<Moment> PickMoments(Moment duration, int count, uint32_t seed);

// The seed of a test's moments: ALBUMIST_KILL_SEED when set (to replay a failure), otherwise
// a fresh one. Print it with every failure.
uint32_t KillSeed();

}  // namespace albumist::test
