/*
 * Scales the timing table by a factor, and sleeps in a way that a stop request cuts short.
 */
#include "upload/uploadtiming.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace albumist {

UploadTiming UploadTiming::Scaled(double factor) const {
  // Each value is rounded to the nearest millisecond. At factor 0.001, 3000 gives 3 and 100 gives
  // 0.
  auto scale = [factor](int ms) { return static_cast<int>(std::lround(ms * factor)); };
  UploadTiming t = *this;
  for (int* value : {&t.compressPauseMs, &t.beforeSendPauseMs, &t.photoRetryPauseMs, &t.afterAttemptPauseMs,
                     &t.attemptRetryPauseMs, &t.actionIntervalMs, &t.refreshOrderIntervalMs,
                     &t.getCanUploadIntervalMs, &t.autoUploadDelayMs})
    *value = scale(*value);
  return t;
}

bool PauseFor(int ms, std::stop_token stop) {
  if (ms > 0) {
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // The predicate is never true, so the wait ends only on the timeout or a stop. The local mutex
    // serves this wait alone.
    woken.wait_for(lock, stop, std::chrono::milliseconds(ms), [] { return false; });
  }
  // For ms of zero or less there is no sleep. The result only reports whether a stop was already
  // requested.
  return !stop.stop_requested();
}

}  // namespace albumist
