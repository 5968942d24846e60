// The upload manager's logic on a real database with its worker on a thread of its own: the
// queue, the pick-up and start-up timers, the action tick, the buttons, and whole runs.
#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <thread>

#include "foundation/fileutils.h"
#include "foundation/mainthread.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "upload/managerloop.h"
#include "upload/uploadmanager.h"
#include "uploadfixtures.h"

namespace albumist::test {
namespace {

// Drives an UploadTaskManager on the test thread. The worker's calls back to the main thread are
// run by `pump`, and questions and window raises are recorded instead of shown.
class UploadManagerTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    // Each question is recorded and answered with the current `answerYes`, so a test can refuse
    // and then accept the same delete.
    ports.askYesNo = [this](const std::string& message, const std::string&, int) {
      questions.push_back(message);
      return answerYes;
    };
    view.showWindow = [this] { ++shown; };
  }

  std::unique_ptr<UploadTaskManager> NewManager() {
    UploadManagerOptions options;
    options.timing = UploadTiming{}.Scaled(0);
    options.userId = userId;
    options.ticket = ticket;
    auto manager = std::make_unique<UploadTaskManager>(*info, *data, log, ports, pump.Port(), options, view);
    // The task list is opened before the test uses the manager, so it already holds the card rows
    // made by MakeEntry.
    manager->OpenTaskList();
    return manager;
  }

  // Action ticks until the manager is idle again, running the worker's calls in between.
  void RunQueue(UploadTaskManager& manager) {
    // The cap of 100 rounds makes a manager that never goes idle fail the expectation below
    // instead of hanging the test.
    for (int round = 0; round < 100 && !manager.Idle(); ++round) {
      manager.TimerAction();
      // A tick may start a transfer. The pump then runs the worker's main-thread calls until
      // IsTransfer clears, or until 60 s pass.
      pump.RunUntil([&] { return !manager.IsTransfer; }, std::chrono::seconds(60));
    }
    EXPECT_TRUE(manager.Idle());
  }

  MainThreadPump pump;
  UploadManagerView view;
  int shown = 0;
  bool answerYes = true;
  std::vector<std::string> questions;
};

TEST_F(UploadManagerTest, AKeyIsQueuedOnceHoweverItArrives) {
  // A flag of -1 marks an entry the client has handed over for upload.
  const CardRow entry = MakeEntry({.uploadflag = -1});
  auto manager = NewManager();
  manager->ReceiveText(kShowWindowText);
  EXPECT_TRUE(manager->uploadList.empty()) << "\"0\" only shows the window";
  EXPECT_EQ(shown, 1);

  manager->TimerGetCanUploadWork();
  EXPECT_EQ(Row(entry.RARID).uploadflag, 0) << "taken over";
  // The same key now also arrives as text and as a task, yet the queue below holds it once.
  manager->ReceiveText(entry.RARID);
  manager->AddTask(entry.RARID);
  manager->TimerGetCanUploadWork();  // nothing at -1 any more
  manager->TimerRefreshOrder();
  EXPECT_EQ(manager->uploadList, std::vector<std::string>{entry.RARID});
  EXPECT_EQ(Row(entry.RARID).uploadflag, 0);
}

TEST_F(UploadManagerTest, StartUpQueuesWhatIsUnfinishedBelowTenRuns) {
  struct Case {
    int State, uploadflag;
    bool queued;
  };
  // Each case is a state, a flag, and whether start-up queues it. For example, {-1, 10} has
  // reached ten runs and stays out, {1, 0} is already uploaded, and {0, -2} was never handed over.
  const Case cases[] = {{-1, 3, true}, {3, 9, true}, {2, 0, true},  {0, -1, true},
                        {-1, 10, false}, {1, 0, false}, {0, -2, false}};
  std::vector<std::string> expected;
  std::vector<CardRow> entries;
  for (const Case& c : cases) {
    entries.push_back(MakeEntry({.State = c.State, .uploadflag = c.uploadflag}));
    if (c.queued) expected.push_back(entries.back().RARID);
  }
  auto manager = NewManager();
  manager->TimerAutoUpload();
  EXPECT_EQ(manager->uploadList, expected);
  // Index 3 is the {0, -1} case: queueing it also moves its flag from -1 to 0.
  EXPECT_EQ(Row(entries[3].RARID).uploadflag, 0) << "an entry at -1 is taken over";
  EXPECT_EQ(Row(entries[0].RARID).uploadflag, 3);
}

TEST_F(UploadManagerTest, AQueueHeadTheTaskListDoesNotHoldIsDroppedAndTheNextOneRuns) {
  // Saved to the cart but never queued by the client (it stopped before the hand-over): the
  // order refresh takes it over, so it joins the task list and uploads with the rest.
  const CardRow unqueued = MakeEntry({.photos = {"u.jpg"}, .uploadflag = -2});
  const CardRow waiting = MakeEntry({.photos = {"a.jpg"}, .uploadflag = 0});
  auto manager = NewManager();
  // The key has no card row, so RunQueue must drop it before the real entries can run.
  manager->uploadList = {"no-such-key"};
  manager->TimerRefreshOrder();
  // The refresh leaves the existing queue head in place and appends the task list's entries behind
  // it, including the one at -2.
  ASSERT_EQ(manager->uploadList, (std::vector<std::string>{"no-such-key", unqueued.RARID, waiting.RARID}));
  EXPECT_EQ(Row(unqueued.RARID).uploadflag, 0);

  RunQueue(*manager);
  for (const CardRow& entry : {unqueued, waiting}) {
    EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
    EXPECT_EQ(Row(entry.RARID).uploadflag, 1);
  }
}

TEST_F(UploadManagerTest, AnEntryTheClientNeverQueuedRaisesTheWindowOnceAndUploads) {
  const CardRow unqueued = MakeEntry({.photos = {"u.jpg"}, .uploadflag = -2});
  // A failed entry the customer has not tried again keeps the task list from being empty.
  MakeEntry({.State = kStateFailed, .uploadflag = 10});
  auto manager = NewManager();
  // Two minutes of the manager's timers, shrunk a hundredfold: four order refreshes.
  const UploadTiming timing = UploadTiming{}.Scaled(0.01);
  std::stop_source twoMinutes;
  // After 1.2 s the thread asks the timer loop to stop; the jthread joins when the test ends.
  std::jthread clock([&twoMinutes] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    twoMinutes.request_stop();
  });
  RunManagerTimers(*manager, pump, {timing, false}, twoMinutes.get_token());
  // However many refreshes see the -2 entry, the window is raised at most once.
  EXPECT_LE(shown, 1);
  RunQueue(*manager);  // an upload still under way ends
  EXPECT_EQ(Row(unqueued.RARID).State, kStateUploaded);
  EXPECT_EQ(Row(unqueued.RARID).uploadflag, 1);
}

TEST_F(UploadManagerTest, FailedEntriesLeaveTheQueueAndReturnWithTheUploadButton) {
  const CardRow entry = MakeEntry({.photos = {"a.jpg", "b.jpg"}, .uploadflag = -1});
  // Every post refused: four attempts of five tries.
  shop->AddFault("fail", "/PicInterFace/ClientPhotoUpload.aspx", "500", 20);
  auto manager = NewManager();
  manager->TimerGetCanUploadWork();
  RunQueue(*manager);
  EXPECT_EQ(Row(entry.RARID).State, kStateFailed);
  // Four failed attempts leave the flag at 0 and the manager's retry count back at 0.
  EXPECT_EQ(Row(entry.RARID).uploadflag, 0);
  EXPECT_EQ(manager->FTryTransfterCount, 0);

  manager->RefreshTaskList();
  ASSERT_EQ(manager->TaskRows().size(), 1u);
  EXPECT_EQ(UploadStateText(manager->TaskRows()[0].State), "上传失败");
  manager->SetCurrentRow(0);
  manager->BtnUploadClick();
  // A second click on the same row does not queue the entry twice.
  manager->BtnUploadClick();
  EXPECT_EQ(manager->uploadList, std::vector<std::string>{entry.RARID});
  RunQueue(*manager);
  EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
  // Once the 20 faults are spent, each photo is stored exactly once.
  EXPECT_EQ(shop->StoredPosts(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST_F(UploadManagerTest, AbortCancelsTheRunningEntryAndTheOnesAfterIt) {
  const CardRow first = MakeEntry({.photos = {"a.jpg", "b.jpg"}, .uploadflag = 0});
  const CardRow second = MakeEntry({.photos = {"c.jpg"}, .uploadflag = 0});
  auto manager = NewManager();
  manager->TimerAutoUpload();
  // The abort comes right after start-up queued both entries, so it applies to the running entry
  // and to the one waiting behind it.
  manager->BtnAbortClick();
  RunQueue(*manager);
  for (const CardRow& entry : {first, second}) {
    EXPECT_EQ(Row(entry.RARID).State, kStateCancelled);
    EXPECT_EQ(Row(entry.RARID).uploadflag, 1);
  }
  EXPECT_EQ(shop->StoredPosts(), (std::vector<std::string>{"a.jpg", "c.jpg"})) << "each stops after its current photo";
}

TEST_F(UploadManagerTest, DeleteAsksByNameAndRemovesRowAndCartFolderOnly) {
  const CardRow keep = MakeEntry({.photos = {"a.jpg"}, .saveName = "留下"});
  const CardRow gone = MakeEntry({.photos = {"b.jpg"}, .saveName = "旅行相册"});
  auto manager = NewManager();
  manager->uploadList = {gone.RARID};
  // Row 1 is the second entry made, the one named 旅行相册.
  manager->SetCurrentRow(1);

  // The first delete is refused and must change nothing, yet it still asks the question.
  answerYes = false;
  manager->BtnDeleteClick();
  EXPECT_EQ(manager->TaskRows().size(), 2u);
  answerYes = true;
  manager->BtnDeleteClick();
  EXPECT_EQ(questions, (std::vector<std::string>{"确定删除旅行相册吗？", "确定删除旅行相册吗？"}));
  ASSERT_EQ(manager->TaskRows().size(), 1u);
  EXPECT_EQ(manager->TaskRows()[0].RARID, keep.RARID);
  EXPECT_FALSE(FolderExists(EntryCartFolder(*info, gone)));
  EXPECT_TRUE(FolderExists(EntryCartFolder(*info, keep) + kDefaultFolderName));
  EXPECT_TRUE(FolderExists(WorkId::Parse(gone.WorkId)->Folder(*info))) << "the local work stays";
  EXPECT_EQ(manager->uploadList, std::vector<std::string>{gone.RARID}) << "the queue is not changed";
}

TEST_F(UploadManagerTest, TheTimerLoopUploadsEverythingQueuedAndEndsWhenIdle) {
  const CardRow a = MakeEntry({.photos = {"a.jpg"}, .uploadflag = -1});
  const CardRow b = MakeEntry({.photos = {"b.png"}, .State = -1, .uploadflag = 2});
  auto manager = NewManager();
  // Unlike the timed run above, this call has no stop token, so it returns on its own; the test
  // expects that to happen once the manager is idle.
  RunManagerTimers(*manager, pump, {UploadTiming{}.Scaled(0), true});
  EXPECT_TRUE(manager->Idle());
  EXPECT_EQ(Row(a.RARID).State, kStateUploaded);
  EXPECT_EQ(Row(a.RARID).uploadflag, 1);
  EXPECT_EQ(Row(b.RARID).State, kStateUploaded);
  // Each successful run adds one to the flag. `b` started at 2 and ends at 3; `a` started at -1,
  // was taken over to 0, and ends at 1.
  EXPECT_EQ(Row(b.RARID).uploadflag, 3);
  manager->RefreshTaskList();
  EXPECT_TRUE(manager->TaskRows().empty()) << "uploaded entries leave the list";
}

}  // namespace
}  // namespace albumist::test
