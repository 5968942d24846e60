#pragma once
// The one way this client runs work in the background: a thread that can be asked to stop, that
// never lets an exception escape, and that hands its results to the main thread.
#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include "foundation/log.h"
#include "foundation/mainthread.h"

namespace albumist {

// What the worker hands its job: the job's stop token and the way back to the owner's main
// thread. A job that only needs the token may take a std::stop_token instead.
class JobLink {
 public:
  JobLink(const MainThreadPort& mainThread, std::stop_token stop) : mainThread(mainThread), stop(std::move(stop)) {}

  const std::stop_token& Stop() const { return stop; }
  operator std::stop_token() const { return stop; }  // NOLINT(google-explicit-constructor)
  // Queues `result` for the owner's main thread. Once a stop has been requested it is dropped,
  // also when it is already queued, so a result never reaches an owner that is going away.
  void PostResult(MainThreadTask result) const;

 private:
  const MainThreadPort& mainThread;
  std::stop_token stop;
};

class BackgroundWorker {
 public:
  using Job = std::function<void(const JobLink& job)>;

  // Starts `job` at once on its own thread. `name` labels the line written to `log` for an
  // exception that escapes the job (it ends the job, never the process); results go to
  // `mainThread`.
  BackgroundWorker(std::string workerName, DayLog dayLog, MainThreadPort port, Job job);
  // Requests a stop and waits for the job. Jobs check their token between steps and the HTTP
  // client aborts a transfer in progress, so this returns promptly.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  void RequestStop();
  bool StopRequested() const;
  // True once the job has returned (or thrown).
  bool Finished() const;
  // Waits for the job without asking it to stop. For the owner's thread, like the destructor.
  void Join();

 private:
  void Run(const std::stop_token& stop, const Job& job);

  const std::string name;
  const DayLog log;
  const MainThreadPort mainThread;
  std::atomic<bool> finished{false};
  std::jthread thread;  // last: starts once the fields above are ready
};

// The stop token of the background job running on the calling thread; on any other thread a
// token that never stops. Lets code far down a job (an HTTP transfer) end early on a stop.
std::stop_token CurrentStopToken();

}  // namespace albumist
