#pragma once
// A design session against the demo shop as a child process: a client program folder pointed at
// it, its database, a work from template 1001 with two photos, and every port of the window
// recorded (warnings, notices, questions, host calls, upload tasks, page requests).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designer/designsession.h"
#include "foundation/appcontext.h"
#include "foundation/mainthread.h"
#include "store/maindata.h"
#include "store/workinfo.h"
#include "support/moviecalls.h"
#include "support/recordedmessages.h"
#include "support/shopprocess.h"
#include "support/tempdir.h"

namespace albumist::test {

class DesignSessionE2E : public ::testing::Test, protected RecordedMessages {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  void Login();
  // The work as the movie delivers it: every photo slot filled unless `emptySlot`.
  std::string MovieWork(bool emptySlot, const std::vector<std::string>& sources = {"p1.jpg", "p2.jpgRFLIP1"});
  std::string Cover();
  // Runs the deferred work and the workers' hand-overs until `busy` no longer holds.
  void CompleteWhile(const std::function<bool()>& busy);
  void Complete() { CompleteWhile([this] { return session->IsSaving() || session->Submitting(); }); }
  std::vector<CardRow> Cards();

  TempDir dir;
  MainThreadPump pump;
  std::unique_ptr<ShopProcess> shop;
  std::unique_ptr<AppContext> app;
  std::unique_ptr<TMainData> data;
  std::unique_ptr<TWorkInfo> work;
  std::unique_ptr<DesignSession> session;
  std::vector<std::string> hostCalls, uploads;
  std::deque<std::function<void()>> deferred;
  std::vector<TWorkStep> steps;
  std::vector<std::string> dialogs;
  std::vector<std::string> chosenPhotos;
  DesignPorts designPorts;
  std::pair<std::string, std::string> choice;
};

}  // namespace albumist::test
