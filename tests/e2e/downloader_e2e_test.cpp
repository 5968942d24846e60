// The resource downloader against the demo shop: a template's pictures and fonts, files already
// present, failures that stay with their own tasks, names that would leave their folder, a
// cancel, and the tool's download commands.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "model/xmlpersistent.h"
#include "services/downloadlists.h"
#include "services/downloadrun.h"
#include "services/resourcedownloader.h"
#include "services/tmpoperations.h"
#include "support/shopprocess.h"
#include "store/cataloguefiles.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;

int CountOccurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes after each match, so matches do not overlap: "aaaa" holds "aa" twice.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Files below `folder` whose name holds `part`.
std::vector<std::string> FilesBelow(const std::string& folder, const std::string& part = "") {
  std::vector<std::string> found;
  std::error_code ec;
  // An iteration error ends the walk quietly, so a missing folder yields an empty list. The
  // default empty part matches every file.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().filename().string().find(part) != std::string::npos)
      found.push_back(it->path().string());
  return found;
}

// Each test gets its own temp folder, shop process and client program folder.
class Downloader : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fonts are installed into the user's font folder: keep that inside the test.
    setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
    // The shop starts with no fault rules.
    StartShop({});
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  // (Re)starts the shop on the same data with the given fault rules and a fresh client.
  void StartShop(std::vector<std::string> faults) {
    std::vector<std::string> args;
    // Each rule is passed to the shop as a "--fault rule" argument pair.
    for (auto& rule : faults) {
      args.push_back("--fault");
      args.push_back(rule);
    }
    // The previous shop is destroyed before its replacement starts on the same data folder.
    shop.reset();
    shop = std::make_unique<ShopProcess>(dir.File("shop"), dir.File("shopd.log"), args);
    ASSERT_TRUE(shop->Started()) << shop->Log();
    // The client config is rewritten for the new shop and a fresh AppContext is built from it.
    WriteClientConfig(client(), *shop);
    app = std::make_unique<AppContext>(client());
  }

  std::string client() const { return dir.File("client/"); }
  std::string ErrorFile() const { return dir.Read("client/downError.txt"); }
  // Resource fetches are counted from the shop's request log.
  int ResourceRequests() const { return CountOccurrences(shop->Log(), "GET /getImg.ashx?key="); }

  std::unique_ptr<TBook> Template(int32_t id) {
    std::unique_ptr<TBook> book;
    std::string error;
    EXPECT_TRUE(FetchTemplate(app->config, id, book, error)) << error;
    return book;
  }

  // Materials of the shop's book template, at one scale: two tasks per key.
  std::vector<std::string> ShopKeys() {
    auto book = Template(1001);
    return book ? WorkResourceKeys(*book) : std::vector<std::string>{};
  }

  TempDir dir;
  std::unique_ptr<ShopProcess> shop;
  std::unique_ptr<AppContext> app;
};

TEST_F(Downloader, ATemplatesPicturesAndFontsArriveOnceAndAreThenTakenFromDisk) {
  auto book = Template(1001);
  ASSERT_TRUE(book);
  const auto keys = WorkResourceKeys(*book);
  ASSERT_GT(keys.size(), 5u);
  // A font the system lacks, used by a text and offered by the shop.
  TFontsClass fonts;
  auto& font = fonts.fonts.Add();
  font.FontName = "Shop Only Face";
  font.FontFilePath = "DejaVuSerif.ttf";
  font.Thumb1 = "fontthumb_1.png";
  // The text names the font in lower case while FontName differs in case, so the font is fetched
  // only if matching ignores case.
  book->Pages[0].Texts.Add().FontFamily = "shop only face";

  // Reports arrive on the main thread, in order, one step each.
  MainThreadPump pump;
  app->mainThread = pump.Port();
  std::vector<int> positions;
  std::atomic<bool> offMainThread{false};
  // Each progress dialog records every reported position and flags any report made off the main
  // thread.
  app->progressDialogs = [&] {
    return std::make_unique<WaitingProgress>(&pump, [&](const ProgressState& state) {
      if (!pump.Port().IsMainThread()) offMainThread = true;
      positions.push_back(state.position);
    });
  };
  ASSERT_TRUE(DownloadWorkResources(*app, *book, fonts));
  EXPECT_FALSE(offMainThread);
  // There are two tasks per key, one at 0.4000 and one at 100,100, plus the font's thumb and file.
  // With 6 keys that is 14 tasks, reported as positions 0 to 14.
  const int tasks = static_cast<int>(keys.size()) * 2 + 2;
  ASSERT_EQ(static_cast<int>(positions.size()), tasks + 1);
  for (int i = 0; i <= tasks; ++i) EXPECT_EQ(positions[i], i);

  for (const auto& key : keys)
    for (const char* scale : {"0.4000", "100,100"}) {
      const std::string file = TemplateResourcePath(app->config.FTemplatePath, scale, key);
      EXPECT_GT(GetFileSizeOf(file), 0) << file;
    }
  EXPECT_GT(GetFileSizeOf(client() + "Template/Fonts/fontthumb_1.png"), 0);
  // The installed client copy of the font must match the shop's file in size.
  EXPECT_EQ(GetFileSizeOf(client() + "Template/Fonts/DejaVuSerif.ttf"),
            GetFileSizeOf(dir.File("shop/fonts/DejaVuSerif.ttf")));
  EXPECT_TRUE(FileExists(dir.File("xdg/fonts/DejaVuSerif.ttf"))) << "the font was not installed";
  EXPECT_EQ(ErrorFile(), "") << "nothing failed: an empty error file";
  // No temporary ".~" files may remain after the run.
  EXPECT_TRUE(FilesBelow(client(), ".~").empty());

  // Everything is present now: a second run counts every task done without asking the shop.
  const int requests = ResourceRequests();
  // The pictures and the font thumb come through getImg.ashx, which is every task except the font
  // file.
  EXPECT_EQ(requests, tasks - 1) << "one request per picture and font picture";
  ASSERT_TRUE(DownloadWorkResources(*app, *book, fonts));
  // The second run makes no new resource requests.
  EXPECT_EQ(ResourceRequests(), requests);
}

TEST_F(Downloader, EachFaultFailsOnlyItsOwnTasks) {
  const auto keys = ShopKeys();
  ASSERT_GT(keys.size(), 5u);
  struct Case {
    std::string rule;
    int failed;
  } cases[] = {
      {"fail=/getImg.ashx:503:3", 3},
      {"drop=/getImg.ashx:1", 1},
      {"delay=/getImg.ashx:2000:1", 0},
  };
  // Each rule is paired with its expected failure count; the delay rule fails nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    StartShop({c.rule});
    // The Template folder is removed so every task downloads again under the new rule.
    fs::remove_all(client() + "Template");
    const auto tasks = MaterialTasks(keys, 0.5);
    DownloadRun run(*app, tasks);
    EXPECT_TRUE(run.Execute());
    EXPECT_EQ(run.FailedCount(), c.failed);
    EXPECT_EQ(run.DoneCount(), static_cast<int>(tasks.size()) - c.failed);
    EXPECT_EQ(CountOccurrences(ErrorFile(), "ErrorUrl:"), c.failed) << ErrorFile();
    // The number of files on disk must equal the number of tasks done, so a failed task leaves
    // nothing.
    EXPECT_EQ(static_cast<int>(FilesBelow(client() + "Template").size()), run.DoneCount())
        << "a failed task left a file, or a done one none";
  }
}

TEST_F(Downloader, AMissingPictureAndNamesOutsideTheirFolderFailAloneAndWriteNothing) {
  const std::string port = std::to_string(shop->Port());
  ASSERT_TRUE(DoDownLoadFiles(*app, {{kTemplateResource, "0.5000", "2013052014nothere.png", ""}}));
  // The error file starts with a BOM, then the request URL and a message naming nothere.png (the
  // key without its leading digits), ending with two CRLFs.
  EXPECT_EQ(ErrorFile(), std::string(kUtf8Bom) + "ErrorUrl:http://127.0.0.1:" + port +
                             "/getImg.ashx?key=2013052014nothere.png&s=0.5000;ErrorMsg:下载文件[nothere.png]失败\r\n\r\n");
  EXPECT_TRUE(FilesBelow(client() + "Template").empty());

  // Four tasks name paths that climb out of their folder, using '/', '\\' or a bare "..", and the
  // last one is valid.
  const std::vector<TDownLoadTask> tasks = {
      {kTemplateResource, "0.5000", "../../../../escape/2013052014x.png", ""},
      {kFontFile, "0", "../../../escape.ttf", ""},
      {kFontThumb, "", "..\\..\\escape.png", ""},
      {kProductThumb, "", "..", shop->Url("/ProductThumbs/..")},
      {kTemplateResource, "0.5000", "2013052014frame_gold.png", ""},
  };
  DownloadRun run(*app, tasks);
  ASSERT_TRUE(run.Execute());
  EXPECT_EQ(run.FailedCount(), 4);
  EXPECT_EQ(CountOccurrences(ErrorFile(), "ErrorUrl:"), 4);
  EXPECT_TRUE(FilesBelow(dir.Path(), "escape").empty());
  // No "escape" file exists and the shop log never saw the word, so the names were refused before
  // any request was made.
  EXPECT_EQ(CountOccurrences(shop->Log(), "escape"), 0) << "a refused name was still requested";
  EXPECT_TRUE(FileExists(TemplateResourcePath(app->config.FTemplatePath, "0.5000", "2013052014frame_gold.png")));
}

TEST_F(Downloader, ACancelStopsTheWorkersAndLeavesNoHalfFiles) {
  const auto keys = ShopKeys();
  // Every resource reply is held back by the shop while a separate thread posts Cancel to the main
  // thread after 500 ms.
  StartShop({"delay=/getImg.ashx:3000"});
  MainThreadPump pump;
  app->mainThread = pump.Port();
  WaitingProgress* dialog = nullptr;
  app->progressDialogs = [&] {
    auto made = std::make_unique<WaitingProgress>(&pump);
    dialog = made.get();
    return made;
  };
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    PostToMainThread(pump.Port(), [&] { dialog->Cancel(); });
  });
  const auto tasks = MaterialTasks(keys, 0.5);
  {
    DownloadRun run(*app, tasks);
    // A cancelled run returns false with fewer tasks finished than started.
    EXPECT_FALSE(run.Execute());
    EXPECT_LT(run.DoneCount() + run.FailedCount(), static_cast<int>(tasks.size()));
  }
  user.join();
  EXPECT_EQ(ErrorFile(), "") << "the error file is written on a cancel too";
  EXPECT_TRUE(FilesBelow(client() + "Template").empty()) << "a cut transfer left a file";
  // Reports posted late are run after the DownloadRun is gone and must be dropped.
  pump.RunPending();  // late reports are dropped, not run into a run that is gone
}

TEST_F(Downloader, ToolCommandsPrintTheirCountsAndProgress) {
  ASSERT_TRUE(ToolIsBuilt());
  auto book = Template(1001);
  ASSERT_TRUE(book);
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::SaveObjToXMLFile(*book, dir.File("book.xml"), error)) << error;
  // Two tasks per key, with no font tasks.
  const int tasks = static_cast<int>(WorkResourceKeys(*book).size()) * 2;

  auto result = RunTool({"--program-folder", client(), "download-work-resources", "--progress", dir.File("book.xml")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "tasks " + std::to_string(tasks) + " done " + std::to_string(tasks) + " failed 0\n");
  // With --progress, stderr gets one line per position from 0 to tasks, the last showing n/n.
  EXPECT_EQ(CountOccurrences(result.err, "\n"), tasks + 1) << result.err;
  EXPECT_NE(result.err.find(std::to_string(tasks) + "/" + std::to_string(tasks) + " 下载完成"), std::string::npos);
  EXPECT_TRUE(FileExists(client() + "downError.txt"));

  TProductsInfo catalogue;
  ASSERT_TRUE(FetchProductList(app->config, catalogue, error)) << error;
  ASSERT_TRUE(SaveStoredProductsInfo(app->config, catalogue, error)) << error;
  const int thumbs = static_cast<int>(ProductThumbTasks(catalogue).size());
  ASSERT_GT(thumbs, 0);
  result = RunTool({"--program-folder", client(), "download-product-thumbs"});
  EXPECT_EQ(result.out, "tasks " + std::to_string(thumbs) + " done " + std::to_string(thumbs) + " failed 0\n")
      << result.err;

  // One missing key gives two tasks. Both fail, so the tool exits with code 1.
  result = RunTool({"--program-folder", client(), "download-materials", "0.5", "2013052014nothere.png"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "tasks 2 done 0 failed 2\n");
  EXPECT_EQ(CountOccurrences(ErrorFile(), "ErrorUrl:"), 2);
}

}  // namespace
}  // namespace albumist::test
