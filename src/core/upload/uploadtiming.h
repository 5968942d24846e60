#pragma once
// Every pause and timer interval of the upload manager and its worker, in one table. The
// product runs with the defaults; tests and benchmarks shrink them.
#include <stop_token>

namespace albumist {

struct UploadTiming {
  // Worker pauses.
  int compressPauseMs = 100;     // after each compressed photo
  int beforeSendPauseMs = 4000;  // between compression and sending
  int photoRetryPauseMs = 3000;  // between two tries of one photo
  int afterAttemptPauseMs = 1000;
  int attemptRetryPauseMs = 5000;  // before the next attempt of a failed entry
  // Manager timers.
  int actionIntervalMs = 3000;
  int refreshOrderIntervalMs = 30000;
  int getCanUploadIntervalMs = 1000;
  int autoUploadDelayMs = 1000;

  // Every value multiplied by `factor` (0 gives no pauses at all).
  UploadTiming Scaled(double factor) const;
};

// Sleeps `ms`, waking early when a stop is requested; false when it was.
bool PauseFor(int ms, std::stop_token stop);

}  // namespace albumist
