#pragma once
// Workers hand results to the main thread through a port: the GUI's port queues onto its event
// loop, a test's MainThreadPump queues and lets the test drain. The program's context holds the
// port; a worker takes a copy.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace albumist {

using MainThreadTask = std::function<void()>;
using MainThreadPoster = std::function<void(MainThreadTask)>;

class MainThreadPort {
 public:
  // No event loop: every task runs at once on the calling thread.
  MainThreadPort() = default;
  // Tasks go to `poster`; the calling thread is the main thread.
  explicit MainThreadPort(MainThreadPoster poster)
      : poster(std::move(poster)), mainThread(std::this_thread::get_id()) {}

  bool IsMainThread() const { return mainThread == std::this_thread::get_id(); }
  const MainThreadPoster& Poster() const { return poster; }

 private:
  MainThreadPoster poster;
  std::thread::id mainThread;
};

// Queues fn for the main thread and returns without waiting, even on the main thread (the task
// then runs after the current one); without a poster it runs at once.
void PostToMainThread(const MainThreadPort& port, MainThreadTask fn);
// Runs fn on the main thread and returns when it has run (its exception comes back here);
// called on the main thread, or without a poster, it runs inline.
void RunOnMainThread(const MainThreadPort& port, MainThreadTask fn);

// A test's stand-in for an event loop; the creating thread is the main thread of Port().
class MainThreadPump {
 public:
  MainThreadPump();
  MainThreadPump(const MainThreadPump&) = delete;
  MainThreadPump& operator=(const MainThreadPump&) = delete;

  const MainThreadPort& Port() const { return port; }
  // Runs what is queued now; returns how many tasks ran.
  size_t RunPending();
  // Runs tasks as they arrive until `done` holds or the timeout passes; returns `done()`.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  void Post(MainThreadTask task);
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<MainThreadTask> tasks;
  MainThreadPort port;
};

}  // namespace albumist
