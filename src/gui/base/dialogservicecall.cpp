/*
 * Runs the call on a BackgroundWorker and posts the function the call returns back to the main
 * thread. There, running is cleared before that function runs. Each Start replaces the previous
 * worker.
 */
#include "gui/base/dialogservicecall.h"

namespace albumist::gui {

void DialogServiceCall::Start(std::function<std::function<void()>()> call) {
  running = true;
  worker = std::make_unique<BackgroundWorker>(name, app.log, app.mainThread, [this, call = std::move(call)](const JobLink& job) {
    std::function<void()> then = call();
    job.PostResult([this, then = std::move(then)] {
      running = false;
      then();
    });
  });
}

}  // namespace albumist::gui
