/*
 * Drives the upload manager's four timers from one thread. Each round waits in the pump until the
 * earliest deadline, runs the queued main-thread calls, then fires every timer that is due. The
 * automatic upload fires once. The other three timers set their next deadline from the moment
 * their work finished.
 */
#include "upload/managerloop.h"

#include <algorithm>
#include <chrono>

namespace albumist {

void RunManagerTimers(UploadTaskManager& manager, MainThreadPump& pump, const ManagerLoopOptions& options,
                      std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  const UploadTiming& t = options.timing;
  const Clock::time_point start = Clock::now();
  Clock::time_point actionDue = start + milliseconds(t.actionIntervalMs);
  Clock::time_point refreshDue = start + milliseconds(t.refreshOrderIntervalMs);
  Clock::time_point pickUpDue = start + milliseconds(t.getCanUploadIntervalMs);
  const Clock::time_point autoDue = start + milliseconds(t.autoUploadDelayMs);
  bool autoDone = false;
  bool pickedUpAfterAuto = false;
  while (!stop.stop_requested()) {
    // The automatic-upload deadline takes part only until that timer has fired.
    Clock::time_point next = std::min({actionDue, refreshDue, pickUpDue});
    if (!autoDone) next = std::min(next, autoDue);
    // At least a millisecond between rounds, so that shrunk intervals do not spin.
    next = std::max(next, Clock::now() + milliseconds(1));
    pump.RunUntil([] { return false; }, std::chrono::duration_cast<milliseconds>(next - Clock::now()));
    pump.RunPending();
    const Clock::time_point now = Clock::now();
    if (!autoDone && now >= autoDue) {
      manager.TimerAutoUpload();
      autoDone = true;
    }
    if (now >= pickUpDue) {
      manager.TimerGetCanUploadWork();
      // Marks only a pick-up that ran in or after the round of the automatic upload. With the
      // default delays of 1000 ms and 1000 ms, both fire in the same round, automatic upload
      // first, so that pick-up already counts.
      pickedUpAfterAuto = autoDone;
      // The next deadline is measured after the timer's work. A slow run delays the following one
      // instead of making it fire straight away.
      pickUpDue = Clock::now() + milliseconds(t.getCanUploadIntervalMs);
    }
    if (now >= refreshDue) {
      manager.TimerRefreshOrder();
      refreshDue = Clock::now() + milliseconds(t.refreshOrderIntervalMs);
    }
    if (now >= actionDue) {
      manager.TimerAction();
      actionDue = Clock::now() + milliseconds(t.actionIntervalMs);
    }
    // In untilIdle mode the loop ends only after the automatic upload has fired, a later pick-up
    // has run, and nothing is queued or transferring.
    if (options.untilIdle && autoDone && pickedUpAfterAuto && manager.Idle()) break;
  }
}

}  // namespace albumist
