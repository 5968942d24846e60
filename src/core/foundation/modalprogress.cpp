/*
 * Implements the windowless progress dialog. Run stores the cancel action, starts the engine, then
 * blocks until Close. Show, Close and Cancel may come from worker threads, so all state sits
 * behind one mutex.
 */
#include "foundation/modalprogress.h"

#include <chrono>

namespace albumist {

WaitingProgress::WaitingProgress(MainThreadPump* pump, ShowHandler onShow) : pump(pump), onShow(std::move(onShow)) {}

void WaitingProgress::Run(const std::string&, const std::function<void()>& start, const std::function<void()>& cancel) {
  {
    // Reset the flag and store the action before start(), so a Close or Cancel that the engine
    // triggers at once is not lost.
    std::lock_guard lock(mutex);
    closed = false;
    cancelAction = cancel;
  }
  start();
  auto isClosed = [this] {
    std::lock_guard lock(mutex);
    return closed;
  };
  if (pump) {
    // Each hour-long RunUntil may time out, so the loop keeps draining posted tasks until Close is
    // seen.
    while (!pump->RunUntil(isClosed, std::chrono::hours(1))) {
    }
  } else {
    std::unique_lock lock(mutex);
    closedChanged.wait(lock, [this] { return closed; });
  }
  std::lock_guard lock(mutex);
  cancelAction = nullptr;
}

void WaitingProgress::Show(const ProgressState& state) {
  {
    std::lock_guard lock(mutex);
    last = state;
  }
  if (onShow) onShow(state);
}

void WaitingProgress::Close() {
  {
    std::lock_guard lock(mutex);
    closed = true;
  }
  closedChanged.notify_all();
}

void WaitingProgress::Cancel() {
  std::function<void()> action;
  {
    std::lock_guard lock(mutex);
    // The action is copied and then called outside the lock, because it may lead to Close, which
    // takes the same mutex.
    action = cancelAction;
  }
  if (action) action();
}

ProgressState WaitingProgress::Last() const {
  std::lock_guard lock(mutex);
  return last;
}

std::unique_ptr<ModalProgress> MakeModalProgress(const ModalProgressFactory& factory) {
  if (factory)
    if (auto dialog = factory()) return dialog;
  return std::make_unique<WaitingProgress>();
}

}  // namespace albumist
