/*
 * Runs each job on a std::jthread and hands the job its stop token. The token is also kept in a
 * thread-local for code deep inside the job. It is checked again on the main thread before a
 * posted result runs. An exception ends only the job and is logged under the worker's name.
 * Destruction requests a stop, then joins.
 */
#include "foundation/backgroundworker.h"

#include <exception>

#include "foundation/log.h"

namespace albumist {
namespace {

// Listed in gui/app/processwide.h: lets an HTTP transfer far down a job end on the job's stop.
thread_local std::stop_token currentStop;

}  // namespace

BackgroundWorker::BackgroundWorker(std::string workerName, DayLog dayLog, MainThreadPort port, Job job)
    : name(std::move(workerName)),
      log(std::move(dayLog)),
      mainThread(std::move(port)),
      thread([this, job = std::move(job)](std::stop_token stop) { Run(stop, job); }) {}

BackgroundWorker::~BackgroundWorker() {
  RequestStop();
  Join();
}

void BackgroundWorker::RequestStop() { thread.request_stop(); }

bool BackgroundWorker::StopRequested() const { return thread.get_stop_token().stop_requested(); }

bool BackgroundWorker::Finished() const { return finished.load(); }

void BackgroundWorker::Join() {
  // A worker never joins its own thread, which std::thread would refuse with an exception.
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

void JobLink::PostResult(MainThreadTask result) const {
  PostToMainThread(mainThread, [stop = stop, result = std::move(result)] {
    if (!stop.stop_requested()) result();
  });
}

void BackgroundWorker::Run(const std::stop_token& stop, const Job& job) {
  currentStop = stop;
  try {
    job(JobLink(mainThread, stop));
  } catch (const std::exception& e) {
    WriteLog(log, name + ": " + e.what());
  } catch (...) {
    WriteLog(log, name + ": unknown error");
  }
  currentStop = std::stop_token();
  finished.store(true);
}

std::stop_token CurrentStopToken() { return currentStop; }

}  // namespace albumist
