#pragma once
// Workers hand results to the main thread through this port. The GUI installs a poster that
// queues onto its event loop; tests use MainThreadPump, which queues and lets them drain.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace albumist {

using MainThreadTask = std::function<void()>;
using MainThreadPoster = std::function<void(MainThreadTask)>;

// Installs the poster and marks the calling thread as the main thread.
void InstallMainThreadPoster(MainThreadPoster poster);
void UninstallMainThreadPoster();
bool IsMainThread();

// A test's stand-in for an event loop: while alive it is the installed poster and the
// creating thread is the main thread.
class MainThreadPump {
 public:
  MainThreadPump();
  ~MainThreadPump();
  MainThreadPump(const MainThreadPump&) = delete;
  MainThreadPump& operator=(const MainThreadPump&) = delete;

  // Runs what is queued now; returns how many tasks ran.
  size_t runPending();
  // Runs tasks as they arrive until `done` holds or the timeout passes; returns `done()`.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  void post(MainThreadTask task);
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<MainThreadTask> tasks_;
};

}  // namespace albumist

// Queues fn for the main thread; without an installed poster it runs at once.
void postToMainThread(albumist::MainThreadTask fn);
// Runs fn on the main thread and waits for it; inline when called on the main thread.
void runOnMainThread(albumist::MainThreadTask fn);
