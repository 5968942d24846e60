#pragma once
// The worker's manager for tests that run the worker on the test's thread: the database
// directly, with every state, caption and end recorded, and an abort flag the test controls.
#include <functional>
#include <string>
#include <vector>

#include "store/maindata.h"
#include "upload/uploadworker.h"

namespace albumist::test {

class RecordingPort : public UploadTaskPort {
 public:
  explicit RecordingPort(TMainData& data) : data(data) {}

  bool AbortRequested() override { return abort(); }
  int TryCount() override { return tries; }
  void SetTryCount(int count) override { tries = count; }
  void SetTaskState(const std::string& RARID, int State) override {
    states.push_back(State);
    data.SetUploadState(RARID, State);
  }
  void ServerWorkUploadFlagAdd(const std::string& ServerWorkId) override { data.ServerWorkUploadFlagAdd(ServerWorkId); }
  void EndTask(const std::string&) override { ++ended; }
  void SetCaption(const std::string& text) override { captions.push_back(text); }
  void SetProgressMax(int) override {}
  void SetProgressPosition(int position) override { lastPosition = position; }
  void SetAttemptRunning(bool) override {}

  std::function<bool()> abort = [] { return false; };
  int tries = 0;
  int ended = 0;
  int lastPosition = 0;
  std::vector<int> states;
  std::vector<std::string> captions;

 private:
  TMainData& data;
};

}  // namespace albumist::test
