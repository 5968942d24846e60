/*
 * Runs work on the main thread through a port's poster; without a poster, the work runs on the
 * calling thread. MainThreadPump is such a poster: Post queues tasks under a mutex, and RunPending
 * drains them when called from the main thread.
 */
#include "foundation/mainthread.h"

#include <future>

namespace albumist {

void PostToMainThread(const MainThreadPort& port, MainThreadTask fn) {
  if (port.Poster())
    port.Poster()(std::move(fn));
  else
    fn();
}

void RunOnMainThread(const MainThreadPort& port, MainThreadTask fn) {
  // On the main thread the task runs inline, since waiting for it there would wait on a task only
  // this thread could run.
  if (!port.Poster() || port.IsMainThread()) {
    fn();
    return;
  }
  std::promise<void> finished;
  auto future = finished.get_future();
  // The references stay valid because future.get below waits until the task has run; an exception
  // thrown by fn is rethrown to the caller by get.
  port.Poster()([&fn, &finished] {
    try {
      fn();
      finished.set_value();
    } catch (...) {
      finished.set_exception(std::current_exception());
    }
  });
  future.get();
}

MainThreadPump::MainThreadPump() : port([this](MainThreadTask task) { Post(std::move(task)); }) {}

void MainThreadPump::Post(MainThreadTask task) {
  {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  arrived.notify_all();
}

size_t MainThreadPump::RunPending() {
  std::deque<MainThreadTask> batch;
  {
    std::lock_guard lock(mutex);
    // Swapping the queue out lets tasks run without the lock, so a task that posts again lands in
    // the next batch.
    batch.swap(tasks);
  }
  for (auto& task : batch) task();
  return batch.size();
}

bool MainThreadPump::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    RunPending();
    if (done()) return true;
    std::unique_lock lock(mutex);
    // At the deadline the result is done() itself, so a condition met at the last moment still
    // counts.
    if (!arrived.wait_until(lock, deadline, [this] { return !tasks.empty(); })) return done();
  }
}

}  // namespace albumist
