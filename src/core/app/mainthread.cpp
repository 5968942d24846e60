/*
 * Keeps one process-wide poster and the id of the main thread under a mutex. postToMainThread and
 * runOnMainThread copy the current poster and call it outside that mutex. MainThreadPump is a
 * queue that installs itself as the poster while it lives. Its runPending and runUntil run the
 * queued tasks on the thread that created it.
 */
#include "app/mainthread.h"

#include <future>
#include <thread>

namespace albumist {
namespace {

struct PosterState {
  std::mutex mutex;
  MainThreadPoster poster;
  std::thread::id mainThread;
};

PosterState& state() {
  static PosterState s;
  return s;
}

// Returns a copy, so the poster is called without the mutex held, even if the task it receives
// installs a poster or asks IsMainThread.
MainThreadPoster currentPoster() {
  std::lock_guard lock(state().mutex);
  return state().poster;
}

}  // namespace

void InstallMainThreadPoster(MainThreadPoster poster) {
  std::lock_guard lock(state().mutex);
  state().poster = std::move(poster);
  state().mainThread = std::this_thread::get_id();
}

void UninstallMainThreadPoster() {
  std::lock_guard lock(state().mutex);
  state().poster = nullptr;
  // A default id matches no running thread, so IsMainThread is false everywhere after this.
  state().mainThread = std::thread::id();
}

bool IsMainThread() {
  std::lock_guard lock(state().mutex);
  return state().mainThread == std::this_thread::get_id();
}

MainThreadPump::MainThreadPump() {
  // The lambda captures this; the destructor uninstalls the poster so no caller reaches a
  // destroyed pump.
  InstallMainThreadPoster([this](MainThreadTask task) { post(std::move(task)); });
}

MainThreadPump::~MainThreadPump() { UninstallMainThreadPoster(); }

void MainThreadPump::post(MainThreadTask task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Notified after the lock is released, so a woken runUntil does not block straight away on
  // mutex_.
  arrived_.notify_all();
}

size_t MainThreadPump::runPending() {
  // The whole queue is swapped out and run without the lock. Tasks may post more, and those wait
  // for the next call.
  std::deque<MainThreadTask> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (auto& task : batch) task();
  return batch.size();
}

bool MainThreadPump::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // The deadline is fixed once, so repeated wakes do not extend the total wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    runPending();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakes. On timeout the result is done() as it stands
    // then, without running what may still be queued.
    if (!arrived_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return done();
  }
}

}  // namespace albumist

void postToMainThread(albumist::MainThreadTask fn) {
  auto poster = albumist::currentPoster();
  // With no poster installed, the task runs on the calling thread before this returns.
  if (poster)
    poster(std::move(fn));
  else
    fn();
}

void runOnMainThread(albumist::MainThreadTask fn) {
  auto poster = albumist::currentPoster();
  // On the main thread the task runs inline; otherwise the call would wait on a task that only
  // this thread could run.
  if (!poster || albumist::IsMainThread()) {
    fn();
    return;
  }
  std::promise<void> finished;
  auto future = finished.get_future();
  // Capturing fn and finished by reference relies on future.get() below not returning until the
  // task has set the promise.
  poster([&fn, &finished] {
    try {
      fn();
      finished.set_value();
    } catch (...) {
      // An exception from fn is stored, and future.get() rethrows it on the calling thread.
      finished.set_exception(std::current_exception());
    }
  });
  future.get();
}
