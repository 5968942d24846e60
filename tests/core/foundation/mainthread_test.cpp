// The two ways onto the main thread: a post never waits, a run always has run when it returns.
#include "foundation/mainthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace albumist {
namespace {

using namespace std::chrono_literals;

TEST(MainThread, APostFromTheMainThreadWaitsForTheLoopARunDoesNot) {
  MainThreadPump pump;
  int posted = 0, ran = 0;
  PostToMainThread(pump.Port(), [&] { ++posted; });
  RunOnMainThread(pump.Port(), [&] { ++ran; });
  EXPECT_EQ(posted, 0);  // queued behind the current task
  EXPECT_EQ(ran, 1);     // inline: waiting for the own loop would never end
  EXPECT_EQ(pump.RunPending(), 1u);
  EXPECT_EQ(posted, 1);
}

TEST(MainThread, ARunFromAWorkerReturnsOnlyOnceTheMainThreadRanItAndBringsItsFailureBack) {
  MainThreadPump pump;
  std::atomic<std::thread::id> ranOn;
  std::atomic<bool> returned = false, failed = false;
  std::thread worker([&] {
    RunOnMainThread(pump.Port(), [&] { ranOn = std::this_thread::get_id(); });
    returned = true;
    try {
      RunOnMainThread(pump.Port(), [] { throw std::runtime_error("disc full"); });
    } catch (const std::runtime_error&) {
      failed = true;
    }
  });
  ASSERT_TRUE(pump.RunUntil([&] { return failed.load(); }, 10s));
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(ranOn.load(), std::this_thread::get_id());
}

TEST(MainThread, WithoutAPosterBothRunAtOnce) {
  const MainThreadPort none;
  int count = 0;
  PostToMainThread(none, [&] { ++count; });
  RunOnMainThread(none, [&] { ++count; });
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace albumist
