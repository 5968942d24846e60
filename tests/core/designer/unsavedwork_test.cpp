// A new work the client lost before its first save: its journal and card beside it are found at
// the next start, and the work is restored as a work of my works that opens again, or removed.
#include "designer/unsavedwork.h"

#include "saveflows.h"

namespace albumist::test {
namespace {

class UnsavedNewWorks : public SaveFlows {
 protected:
  void SetUp() override {
    SaveFlows::SetUp();
    if (HasFatalFailure()) return;
    work->ProdArgs = "t=1001,gp=98,p=101,mip=10,dip=10,map=30";
    work->price = 98;
    work->saveBookName = "我们的旅行";
  }

  // The page's journal of the new work after an edit, with the session then gone as a kill
  // leaves it.
  void EditAndLose(const std::string& title) {
    auto design = NewDesign();
    design->FlashCall(Invoke("KeepJournal", {PageBook(false, title)}));
  }
  std::vector<UnsavedNewWork> Found(const std::string& openWorkId = "") {
    return FindUnsavedNewWorks(app->config, *data, openWorkId);
  }
  bool Listed(const std::string& workId) {
    LocalGoodRow row;
    std::string error;
    return data->FindWork(workId, row, error);
  }
};

TEST_F(UnsavedNewWorks, ALostNewWorkIsFoundAndRestoredAsAWorkOfMyWorksThatOpensAgain) {
  EditAndLose("旅行的第一天");
  // A photo the customer imported, still only in the lists.
  const std::string own = dir.File("photos/海边.jpg");
  ASSERT_TRUE(EnsureFolder(dir.File("photos")));
  vips::VImage::black(80, 60).jpegsave(own.c_str());
  PhotoLists lists;
  lists.localFiles = {own};
  lists.imported = {work->userWorkRoot + "3/ABCDEF.jpg"};
  lists.orientation = {"1"};
  lists.scale = {"0.5"};
  std::string error;
  ASSERT_TRUE(WritePhotoLists(work->userWorkRoot, lists, error)) << error;

  EXPECT_TRUE(Found(work->workid.Text()).empty()) << "the work being designed now is not lost";
  const auto found = Found();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].workId, work->workid);
  EXPECT_EQ(found[0].saveName, "我们的旅行");
  EXPECT_EQ(FillTemplate(kUnsavedNewWorkQuestion, {found[0].saveName}), "发现未保存的新作品「我们的旅行」，是否恢复？");

  ASSERT_TRUE(RestoreUnsavedNewWork(app->config, *data, found[0], error)) << error;
  EXPECT_TRUE(Found().empty()) << "restored once";
  EXPECT_FALSE(HasJournal(work->userWorkRoot));
  EXPECT_FALSE(FileExists(work->userWorkRoot + kNewWorkFileName));
  EXPECT_TRUE(FileExists(work->userWorkRoot + "Default/ABCDEF.jpg")) << "the photo beside the work, as a save keeps it";

  LocalGoodRow row;
  ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error)) << error;
  EXPECT_EQ(row.saveName, "我们的旅行");
  EXPECT_EQ(row.ProdArgs, work->ProdArgs);
  EXPECT_DOUBLE_EQ(row.Price, 98);
  EXPECT_EQ(row.productId, productId);
  std::unique_ptr<TWorkInfo> reopened;
  TWorkStep step{};
  ASSERT_TRUE(ReopenLocalWork(app->config, row, reopened, step, error)) << error;
  EXPECT_EQ(step, twsDesign);
  EXPECT_EQ(reopened->productinfo.prod_id, productId);
  EXPECT_EQ(reopened->productinfo.templateid, 1001);
  ASSERT_FALSE(reopened->book->Pages.empty());
  EXPECT_EQ(reopened->book->Pages[0].Texts[0].Text, "旅行的第一天");
}

TEST_F(UnsavedNewWorks, OnlyAJournalWithItsCardAndNoRowCounts) {
  // A work saved once and edited after: it has its row, its journal is offered on reopening.
  {
    auto design = NewDesign();
    design->AddToCart("0", false);
    design->FlashCall(SaveGood("0"));
    Complete(*design);
    ASSERT_EQ(infos, std::vector<std::string>{"保存成功"});
    design->FlashCall(Invoke("KeepJournal", {PageBook(false, "保存以后")}));
  }
  ASSERT_TRUE(HasJournal(work->userWorkRoot));
  const WorkId saved = work->workid;

  // A journal without its card, a card without its journal, and a folder that is no work's.
  const auto lost = [&](bool card, bool journal, const std::string& folder) {
    TWorkInfo lostWork(app->config);
    if (!folder.empty()) lostWork.userWorkRoot = folder;
    std::string error;
    ASSERT_TRUE(EnsureFolder(lostWork.userWorkRoot));
    if (card) {
      ASSERT_TRUE(KeepNewWorkCard(lostWork, error)) << error;
    }
    if (journal) {
      ASSERT_TRUE(WriteJournal(lostWork.userWorkRoot, PageBook(), error)) << error;
    }
  };
  lost(false, true, "");
  lost(true, false, "");
  lost(true, true, FillTemplate(app->config.FWorkRoot, {"not-a-work"}));
  EXPECT_TRUE(Found().empty());

  // Neither restoring nor removing touches a work of my works.
  std::string error;
  const UnsavedNewWork listed{saved, saved.Folder(app->config), "x"};
  EXPECT_FALSE(RestoreUnsavedNewWork(app->config, *data, listed, error));
  EXPECT_FALSE(DiscardUnsavedNewWork(app->config, *data, listed, error));
  EXPECT_TRUE(FileExists(listed.folder + kBookFileName));
  EXPECT_TRUE(HasJournal(listed.folder));
}

TEST_F(UnsavedNewWorks, NoRemovesTheWorkAndAJournalThatIsNoWorkIsNeverListed) {
  EditAndLose("不要了");
  auto found = Found();
  ASSERT_EQ(found.size(), 1u);
  std::string error;
  ASSERT_TRUE(DiscardUnsavedNewWork(app->config, *data, found[0], error)) << error;
  EXPECT_FALSE(FolderExists(found[0].folder));
  EXPECT_TRUE(Found().empty());

  // A journal that is no work is not offered, and a restore of it fails with the reason and
  // lists nothing.
  work = std::make_unique<TWorkInfo>(app->config);
  work->saveBookName = "坏的";
  EditAndLose("坏的");
  ASSERT_TRUE(WriteJournal(work->userWorkRoot, "<Book><BookTitle>坏的</BookTitle></Book>", error)) << error;
  EXPECT_TRUE(Found().empty());
  error.clear();
  EXPECT_FALSE(RestoreUnsavedNewWork(app->config, *data, {work->workid, work->userWorkRoot, "坏的"}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Listed(work->workid.Text()));
  EXPECT_FALSE(FileExists(work->userWorkRoot + kBookFileName));
}

}  // namespace
}  // namespace albumist::test
