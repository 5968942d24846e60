// The tool's commands that write a customer's work, killed with SIGKILL at random moments of
// their run: a local design save, a work export and a work import. After each kill a fresh start
// must find every file whole, the database and the work folders in agreement and every listed
// work able to open. The seed of the moments is printed with every failure; ALBUMIST_KILL_SEED
// replays it.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "foundation/appcontext.h"
#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "foundation/xmlutils.h"
#include "model/xmlpersistent.h"
#include "services/tmpoperations.h"
#include "shopsupport/demoshop.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "store/workreopen.h"
#include "support/killmoments.h"
#include "support/noisephoto.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 20;
constexpr const char* kOrderNo = "KILLTEST";
constexpr const char* kArchiveName = "KILLTEST.zip";

std::string XmlOf(const TMPersistent& object) {
  std::string xml, error;
  EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("Book", object, xml, error)) << error;
  return xml;
}

// An archive's entries by name with their size and checksum; empty when libzip cannot open it
// or finds it inconsistent, or an entry does not read back whole.
std::map<std::string, std::pair<uint64_t, uint32_t>> ArchiveEntries(const std::string& path, std::string& why) {
  std::map<std::string, std::pair<uint64_t, uint32_t>> entries;
  int code = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code),
                                                          zip_discard);
  if (!archive) {
    why = "libzip cannot open it (" + std::to_string(code) + ")";
    return {};
  }
  std::string buffer(1 << 16, '\0');
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat);
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0),
                                                            zip_fclose);
    uint64_t read = 0;
    zip_int64_t n = 0;
    // Reading to the end checks the entry's checksum.
    while (file && (n = zip_fread(file.get(), buffer.data(), buffer.size())) > 0) read += static_cast<uint64_t>(n);
    if (!file || n < 0 || read != stat.size) {
      why = std::string("the entry ") + stat.name + " does not read back whole";
      return {};
    }
    entries[stat.name] = {stat.size, stat.crc};
  }
  return entries;
}

class WorkKill : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
    seed = KillSeed();
    Configure("[Manage]\r\n");
  }

  // The client's settings from `lines`; photos go into an archive as they are, so the archive is
  // as big as the photos.
  void Configure(const std::string& lines) {
    dir.Write("AlbumistConfig.INI", lines + "CompressDefaultfilesize=4000000000\r\n");
    app = std::make_unique<AppContext>(dir.Path());
  }

  std::string Tool() const { return ToolPath(); }
  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--program-folder", dir.Path()});
    return args;
  }

  // A saved album of `pages` pages, its photos cycling through `photos` (written into its
  // folder), with a cover; listed in the database as the design window leaves it.
  std::string SaveWork(int pages, const std::vector<std::pair<std::string, std::string>>& photos) {
    TWorkInfo work(app->config);
    work.saveBookName = "旅行";
    work.GoodType = 101;
    const auto album = Album(pages, "旅行", photos.size());
    const TBook& book = *album;
    for (const auto& [name, bytes] : photos) dir.Write("UserData/Work/" + work.workid.Text() + "/Default/" + name, bytes);
    std::string error;
    TMainData data(app->config, app->log, app->ports);
    EXPECT_TRUE(data.OpenDataAccess(error)) << error;
    EXPECT_TRUE(WriteBookXml(work.userWorkRoot, XmlOf(book), error)) << error;
    EXPECT_TRUE(WriteProductInfo(work, error)) << error;
    EXPECT_TRUE(data.SaveLocalGood(work, book, EncodeBase64(NoisePhoto(40, 30, ".png", 1)), error)) << error;
    return work.workid.Text();
  }

  // An album whose cover says `title`; its photo slots name "p0.jpg" ... in turn.
  static std::unique_ptr<TBook> Album(int pages, const std::string& title, size_t photoCount) {
    auto made = std::make_unique<TBook>();
    TBook& book = *made;
    book.BookTitle = title;
    book.BookType = 101;
    book.EditWidth = 1000;
    book.EditHeight = 700;
    book.Scale = 0.25;
    for (int i = 0; i < pages; ++i) {
      BookPage& page = book.Pages.Add();
      for (int slot = 0; slot < 2; ++slot)
        page.Photos.Add().PhotoSrc = "p" + std::to_string((i * 2 + slot) % photoCount) + ".jpg";
      page.Texts.Add().Text = title + " " + std::to_string(i);
    }
    return made;
  }

  // The works the tool lists after a fresh start.
  std::vector<std::string> ListedWorks() {
    const ToolResult listed = RunTool(Args({"works"}));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> ids;
    for (const std::string& line : Split(listed.out, '\n'))
      if (!line.empty()) ids.push_back(line.substr(0, line.find('\t')));
    return ids;
  }

  // The listed work opens as the designer opens it; its document comes back.
  std::unique_ptr<TWorkInfo> Open(const std::string& workId) {
    TMainData data(app->config, app->log, app->ports);
    std::string error;
    LocalGoodRow row;
    EXPECT_TRUE(data.OpenDataAccess(error)) << error;
    EXPECT_TRUE(data.FindWork(workId, row, error)) << error;
    std::unique_ptr<TWorkInfo> work;
    TWorkStep step{};
    if (!ReopenLocalWork(app->config, row, work, step, error) || !work->book) {
      ADD_FAILURE() << "the listed work " << workId << " does not open: " << error;
      return nullptr;
    }
    // The row's kind is the document's.
    EXPECT_EQ(row.GoodType, work->book->BookType) << workId;
    return work;
  }

  std::string Seed() const { return "seed " + std::to_string(seed) + " (ALBUMIST_KILL_SEED replays it)"; }

  uint32_t seed = 0;
  TempDir dir;
  std::unique_ptr<AppContext> app;
};

// ---- the local save

// The page's "SaveGood" for the local save: the work as the page writes it, and its cover.
std::string SaveGoodLine(const TBook& book, const std::string& coverPng) {
  std::string xml, error;
  EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("root", book, xml, error)) << error;
  xml.erase(std::remove_if(xml.begin(), xml.end(), [](char c) { return c == '\r' || c == '\n'; }), xml.end());
  std::string line = R"(<invoke name="SaveGood" returntype="xml"><arguments><string>0</string><string>)";
  AppendXmlText(line, xml);
  line += "</string><string>" + EncodeBase64(coverPng) + "</string></arguments></invoke>";
  return line;
}

TEST_F(WorkKill, ALocalSaveLeavesTheOldOrTheNewWorkWhole) {
  SCOPED_TRACE(Seed());
  const std::vector<std::pair<std::string, std::string>> photos = {{"p0.jpg", NoisePhoto(64, 48, ".jpg", 1)},
                                                                   {"p1.jpg", NoisePhoto(48, 64, ".jpg", 2)}};
  const std::string workId = SaveWork(3, photos);
  // Two versions the page alternates between, each big enough that its save takes a while: the
  // document, its cover and the row all change.
  struct Version {
    std::string transcript;
    std::string document;  // book.xml read back and written again
    std::string coverText;
  };
  std::vector<Version> versions;
  for (const auto& [title, pages, side] : {std::tuple{"春", 1500, 1100}, std::tuple{"秋", 1700, 1000}}) {
    const std::string cover = NoisePhoto(side, side, ".png", 3);
    Version version;
    version.transcript = dir.Write(std::string("transcript-") + title, "# SaveCallBack 0\n" +
                                                                         SaveGoodLine(*Album(pages, title, 2), cover) + "\n");
    version.coverText = std::string(kUtf8Bom) + EncodeBase64(cover);
    versions.push_back(std::move(version));
  }
  const std::string folder = WorkId::Parse(workId)->Folder(app->config);
  auto documentNow = [&]() -> std::string {
    TBook book;
    std::string error;
    if (!ReadBookXml(folder, book, error)) return "unreadable: " + error;
    return XmlOf(book);
  };
  auto save = [&](const Version& version, std::optional<Moment> at) {
    return RunKilledAt(Tool(), Args({"designer-replay", "--work", workId, version.transcript}), at);
  };

  Moment longest{};
  for (Version& version : versions) {
    const KilledRun whole = save(version, std::nullopt);
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    ASSERT_NE(whole.output.find("info: 保存成功"), std::string::npos) << whole.output;
    version.document = documentNow();
    longest = std::max(longest, whole.lasted);
  }
  ASSERT_NE(versions[0].document, versions[1].document);

  size_t now = 1;  // the version saved last
  int killedMidway = 0;
  for (Moment moment : PickMoments(longest, kKills, seed)) {
    SCOPED_TRACE("killed at " + std::to_string(moment.count()) + " us");
    const size_t next = 1 - now;
    const KilledRun run = save(versions[next], moment);
    const std::string document = documentNow();
    ASSERT_TRUE(document == versions[now].document || document == versions[next].document)
        << "book.xml is neither the old nor the new document: " << document.substr(0, 200);
    const bool newDocument = document == versions[next].document;
    std::string coverText;
    ReadFileBytes(folder + kCoverTextFileName, coverText);
    EXPECT_TRUE(coverText == versions[0].coverText || coverText == versions[1].coverText) << "the cover is partial";
    // Whatever the kill left beside the work, the work is listed once and opens.
    ASSERT_EQ(ListedWorks(), std::vector<std::string>{workId});
    auto opened = Open(workId);
    ASSERT_TRUE(opened);
    EXPECT_EQ(XmlOf(*opened->book), document);
    if (run.killed && newDocument) ++killedMidway;
    if (newDocument) now = next;
  }
  RecordProperty("killed_after_the_document", killedMidway);
}

// A new work's first save, from the shop's template: a kill leaves the work unlisted, or listed
// with its folder whole.
class WorkKillFirstSave : public WorkKill {
 protected:
  void SetUp() override {
    WorkKill::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(shop.Started());
    Configure(ClientSettingsFor(shop.Host()));
    TProductsInfo catalogue;
    std::string error;
    ASSERT_TRUE(FetchProductList(app->config, catalogue, error)) << error;
    ASSERT_FALSE(catalogue.listProduct.empty());
    ASSERT_TRUE(SaveStoredProductsInfo(app->config, catalogue, error)) << error;
    productId = catalogue.listProduct[0].prod_id;
  }

  // The save of an album of `pages` pages; returns the document a whole save leaves.
  std::string Prepare(int pages) {
    const auto album = Album(pages, "冬", 2);
    transcript =
        dir.Write("transcript", "# SaveCallBack 0\n" + SaveGoodLine(*album, NoisePhoto(1100, 1100, ".png", 4)) + "\n");
    const KilledRun whole = RunKilledAt(Tool(), SaveArgs());
    EXPECT_EQ(whole.exitCode, 0) << whole.output;
    EXPECT_NE(whole.output.find("info: 保存成功"), std::string::npos) << whole.output;
    duration = whole.lasted;
    const std::vector<std::string> listed = ListedWorks();
    EXPECT_EQ(listed.size(), 1u);
    TBook saved;
    std::string error;
    if (listed.empty() || !ReadBookXml(WorkId::Parse(listed[0])->Folder(app->config), saved, error)) return "";
    document = XmlOf(saved);
    CheckListed();
    return document;
  }

  std::vector<std::string> SaveArgs() const {
    return Args({"designer-replay", "--product", std::to_string(productId), "--template", "1001", "--answer",
                 "yesno=yes", transcript});
  }

  // Every work listed since the last check opens with the saved document and its product
  // description. A listed work stays as it is: each is checked once.
  void CheckListed() {
    for (const std::string& id : ListedWorks()) {
      if (!checked.insert(id).second) continue;
      SCOPED_TRACE("work " + id);
      auto opened = Open(id);
      if (!opened) continue;
      EXPECT_EQ(XmlOf(*opened->book), document);
      TProductInfo description;
      std::string error;
      EXPECT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(description, opened->userWorkRoot + kProductInfoFileName, error))
          << "a listed work without its product description: " << error;
    }
  }

  DemoShop shop{dir.File("shop")};
  int productId = 0;
  std::string transcript;
  std::string document;
  Moment duration{};
  std::set<std::string> checked;
};

TEST_F(WorkKillFirstSave, AtRandomMoments) {
  SCOPED_TRACE(Seed());
  ASSERT_FALSE(Prepare(1500).empty());
  for (Moment moment : PickMoments(duration, kKills, seed)) {
    SCOPED_TRACE("killed at " + std::to_string(moment.count()) + " us");
    RunKilledAt(Tool(), SaveArgs(), moment);
    CheckListed();
  }
}

// The moments just after the row is written, where a folder that is not yet whole would be
// listed: kills a growing delay after the first write of the database's log.
TEST_F(WorkKillFirstSave, JustAfterItsRowIsWritten) {
  ASSERT_FALSE(Prepare(2).empty());
  for (int step = 0; step < 30; ++step) {
    const Moment delay(step * 500);
    SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after the row");
    RunKilledAfterWrite(Tool(), SaveArgs(), dir.File("Data"), "-wal", delay);
    CheckListed();
  }
}

// ---- the export and the import share one saved work with big photos and its archive

class WorkKillArchive : public WorkKill {
 protected:
  void SetUp() override {
    WorkKill::SetUp();
    if (IsSkipped()) return;
    std::vector<std::pair<std::string, std::string>> photos;
    for (int i = 0; i < 6; ++i) photos.emplace_back("p" + std::to_string(i) + ".jpg", NoisePhoto(1800, 1200, ".jpg", 10 + i));
    workId = SaveWork(6, photos);
    ASSERT_TRUE(EnsureFolder(target));
  }

  KilledRun Export(std::optional<Moment> at) {
    return RunKilledAt(Tool(), Args({"export-work", workId, target, kOrderNo}), at);
  }

  std::string workId;
  std::string target = dir.File("customer/");
};

TEST_F(WorkKillArchive, AnExportLeavesTheWholeArchiveOrNone) {
  SCOPED_TRACE(Seed());
  const KilledRun whole = Export(std::nullopt);
  ASSERT_EQ(whole.exitCode, 0) << whole.output;
  std::string why;
  const auto reference = ArchiveEntries(target + kArchiveName, why);
  ASSERT_FALSE(reference.empty()) << why;
  ASSERT_GT(fs::file_size(target + kArchiveName), 20u << 20) << "the archive is too small to be hit while written";

  for (Moment moment : PickMoments(whole.lasted, kKills, seed)) {
    SCOPED_TRACE("killed at " + std::to_string(moment.count()) + " us");
    fs::remove(target + kArchiveName);
    const KilledRun run = Export(moment);
    if (!run.killed) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
    }
    for (const std::string& name : FilesIn(target)) {
      if (name == kArchiveName) {
        EXPECT_EQ(ArchiveEntries(target + name, why), reference) << "a partial archive under the final name: " << why;
      } else {
        // A temporary the kill left: named as one, never taken for an archive.
        EXPECT_TRUE(StartsWith(name, std::string(kArchiveName) + ".tmp-") && !EndsWith(name, ".zip")) << name;
      }
    }
  }
  // What the kills left does not spoil the next export.
  fs::remove(target + kArchiveName);
  const KilledRun again = Export(std::nullopt);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(ArchiveEntries(target + kArchiveName, why), reference) << why;
  EXPECT_FALSE(FolderExists(FillTemplate(app->config.FTempExportRoot, {workId}))) << "the staging folder stays";
}

TEST_F(WorkKillArchive, AnImportLeavesNoHalfWorkListed) {
  SCOPED_TRACE(Seed());
  ASSERT_EQ(Export(std::nullopt).exitCode, 0);
  const std::string archive = dir.File("archive.zip");
  fs::rename(target + kArchiveName, archive);
  auto import = [&](std::optional<Moment> at) {
    return RunKilledAt(Tool(), Args({"import-work", "导入", archive}), at);
  };
  // A listed import is whole: it opens, and every photo its lists name is in its folder. Each is
  // checked once: a listed work stays as it is.
  std::set<std::string> checked = {workId};
  auto checkListed = [&] {
    for (const std::string& id : ListedWorks()) {
      if (!checked.insert(id).second) continue;
      SCOPED_TRACE("imported work " + id);
      auto opened = Open(id);
      if (!opened) continue;
      PhotoLists lists;
      ASSERT_TRUE(ReadPhotoLists(opened->userWorkRoot, lists)) << "a listed import without its photo lists";
      EXPECT_EQ(lists.localFiles.size(), 6u);
      for (const std::string& file : lists.localFiles) EXPECT_TRUE(FileExists(file)) << file;
      for (const std::string& file : lists.imported) EXPECT_TRUE(FileExists(file)) << file;
    }
  };

  const KilledRun whole = import(std::nullopt);
  ASSERT_EQ(whole.exitCode, 0) << whole.output;
  checkListed();
  for (Moment moment : PickMoments(whole.lasted, kKills, seed)) {
    SCOPED_TRACE("killed at " + std::to_string(moment.count()) + " us");
    const KilledRun run = import(moment);
    if (!run.killed) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
    }
    checkListed();
  }
  // The same archive imports afresh after all of that.
  const std::vector<std::string> before = ListedWorks();
  const KilledRun again = import(std::nullopt);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  std::vector<std::string> after = ListedWorks();
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_NE(again.output.find(after.empty() ? std::string("-") : after.front()), std::string::npos)
      << "the new work is not listed first: " << again.output;
  checkListed();
}

}  // namespace
}  // namespace albumist::test
