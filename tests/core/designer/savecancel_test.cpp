// A save the host asks the page for ("SaveCallBack") that the page answers with "SaveCancelled":
// the customer went back to edit. The save ends at once with nothing written, the main window is
// usable again, and a close that asked for the save does not go on.
#include "saveflows.h"

namespace albumist::test {
namespace {

const std::string kSaveCancelled = Invoke("SaveCancelled");

class SaveCancelled : public SaveFlows {
 protected:
  void SetUp() override {
    SaveFlows::SetUp();
    ports.hideProgress = [this] { ++progressHidden; };
    ports.enableMainWindow = [this](bool enabled) { mainWindowEnabled.push_back(enabled); };
  }

  bool WorkWritten() const {
    LocalGoodRow row;
    std::string error;
    return FileExists(work->userWorkRoot + kBookFileName) || data->FindWork(work->workid.Text(), row, error);
  }

  int progressHidden = 0;
  std::vector<bool> mainWindowEnabled;
};

TEST_F(SaveCancelled, AHostSaveTheCustomerTurnsBackFromEndsAtOnceWithNothingWritten) {
  struct Case {
    const char* what;
    std::string toCard;
    bool isExport;
  } cases[] = {{"save", "0", false}, {"cart", "1", false}, {"export", "1", true}};
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto design = NewDesign();
    hostCalls.clear();
    prompts.clear();
    mainWindowEnabled.clear();
    design->AddToCart(c.toCard, c.isExport);
    ASSERT_EQ(hostCalls, std::vector<std::string>{HostCall("SaveCallBack", c.toCard)});
    EXPECT_TRUE(prompts.empty()) << "nothing covers the page while it may still ask the customer";
    ASSERT_TRUE(design->AwaitingWork());

    EXPECT_EQ(design->FlashCall(kSaveCancelled), "") << "a flag answers nothing";
    EXPECT_FALSE(design->AwaitingWork());
    EXPECT_TRUE(design->SaveWasCancelled());
    EXPECT_FALSE(design->SaveRunning());
    EXPECT_EQ(mainWindowEnabled, std::vector<bool>{true});
    Complete(*design);
    EXPECT_FALSE(WorkWritten());
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(infos.empty() && warnings.empty()) << "going back is no failure";

    // The work the page hands over on its own afterwards is a save of its own, with its name
    // dialog: the cancelled request is over.
    const int names = namesAsked;
    design->FlashCall(SaveGood("0"));
    Complete(*design);
    EXPECT_EQ(namesAsked, names + 1);
    EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), kPreparingPrompt), prompts.end())
        << "the progress shows once the work is there";
    std::filesystem::remove_all(work->userWorkRoot);
    std::string error;
    ASSERT_TRUE(data->DeleteWork(work->workid.Text(), error)) << error;
    infos.clear();
  }
}

TEST_F(SaveCancelled, LeavingWithASaveTheCustomerTurnsBackFromKeepsTheWindow) {
  auto design = NewDesign();
  answers = {true};  // "保存作品?"
  EXPECT_TRUE(design->CheckCanClose());
  ASSERT_TRUE(design->AwaitingWork());
  EXPECT_FALSE(design->SaveWasCancelled()) << "the page has not answered yet";
  design->FlashCall(kSaveCancelled);
  EXPECT_TRUE(design->SaveWasCancelled());
  EXPECT_FALSE(WorkWritten());

  // Asked again, and this time leaving without a save: nothing holds the window any more.
  EXPECT_TRUE(LeavingAsks(*design));
  EXPECT_FALSE(design->SaveWasCancelled());
}

TEST_F(SaveCancelled, ACancelNoSaveAskedForChangesNothing) {
  auto design = NewDesign();
  EXPECT_EQ(design->FlashCall(kSaveCancelled), "");
  EXPECT_FALSE(design->SaveWasCancelled());
  EXPECT_TRUE(mainWindowEnabled.empty());
  EXPECT_EQ(progressHidden, 0);

  // Nor in the middle of a save already under way: the work has arrived, the save goes on.
  design->AddToCart("0", false);
  answers = {true};  // the slot question
  duringQuestion = [&] { design->FlashCall(kSaveCancelled); };
  design->FlashCall(SaveGood("0", true));
  Complete(*design);
  EXPECT_FALSE(design->SaveWasCancelled());
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  EXPECT_TRUE(WorkWritten());
}

}  // namespace
}  // namespace albumist::test
