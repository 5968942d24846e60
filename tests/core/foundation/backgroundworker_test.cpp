// The worker every background job runs on: stoppable, never throwing, results to the main thread.
#include "foundation/backgroundworker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/log.h"
#include "foundation/mainthread.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

using namespace std::chrono_literals;

// Blocks until a stop is requested: a job that would otherwise never end.
void WaitForStop(const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  wake.wait(lock, stop, [] { return false; });
}

TEST(BackgroundWorker, DestroyingItStopsTheJobAndDropsItsQueuedResult) {
  MainThreadPump pump;
  int delivered = 0;
  std::stop_token seen;
  {
    BackgroundWorker worker("test job", DayLog(), pump.Port(), [&](const JobLink& job) {
      seen = CurrentStopToken();
      job.PostResult([&] { ++delivered; });
      WaitForStop(job.Stop());
    });
    ASSERT_TRUE(pump.RunUntil([&] { return delivered > 0; }, 10s));
  }
  EXPECT_EQ(delivered, 1) << "a result posted before the stop arrives";
  EXPECT_TRUE(seen.stop_requested()) << "the job's own token is the current one on its thread";
  EXPECT_FALSE(CurrentStopToken().stop_possible()) << "no job runs on this thread";

  BackgroundWorker late("test job", DayLog(), pump.Port(), [&](const JobLink& job) {
    WaitForStop(job.Stop());
    job.PostResult([&] { ++delivered; });
  });
  late.RequestStop();
  late.Join();
  EXPECT_TRUE(late.Finished());
  pump.RunPending();
  EXPECT_EQ(delivered, 1) << "nothing reaches the main thread after a stop";
}

TEST(BackgroundWorker, EachJobsResultsGoToItsOwnWorkersMainThread) {
  // Two owners with their own event loops: a result never lands on the other one's.
  MainThreadPump first;
  MainThreadPump second;
  std::vector<int> onFirst, onSecond;
  BackgroundWorker a("first job", DayLog(), first.Port(), [&](const JobLink& job) { job.PostResult([&] { onFirst.push_back(1); }); });
  BackgroundWorker b("second job", DayLog(), second.Port(), [&](const JobLink& job) { job.PostResult([&] { onSecond.push_back(2); }); });
  a.Join();
  b.Join();
  EXPECT_EQ(second.RunPending(), 1u);
  EXPECT_EQ(onSecond, std::vector<int>{2});
  EXPECT_TRUE(onFirst.empty()) << "nothing of the second job's ran on the first loop";
  EXPECT_EQ(first.RunPending(), 1u);
  EXPECT_EQ(onFirst, std::vector<int>{1});

  // A job of a worker without an event loop (the shell's) runs its result at once, on its thread.
  std::thread::id ranOn;
  BackgroundWorker direct("shell job", DayLog(), MainThreadPort(), [&](const JobLink& job) {
    job.PostResult([&] { ranOn = std::this_thread::get_id(); });
  });
  direct.Join();
  EXPECT_NE(ranOn, std::thread::id());
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(BackgroundWorker, AnEscapingExceptionEndsTheJobAndIsLogged) {
  test::TempDir folder;
  {
    BackgroundWorker worker("photo job", DayLog(folder.Path()), MainThreadPort(), [](std::stop_token) { throw std::runtime_error("disc full"); });
    worker.Join();
    EXPECT_TRUE(worker.Finished());
    EXPECT_FALSE(worker.StopRequested());
  }
  std::ifstream in(std::filesystem::path(folder.Path()) / "Log" / LogFileNameFor(std::chrono::system_clock::now()));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("] photo job: disc full\r\n"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace albumist
