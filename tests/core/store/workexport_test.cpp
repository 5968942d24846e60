// The work export on real work folders, real photos and real archives read back with libzip;
// the order dialog's remembered values; the tool's export command.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <vips/vips8>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/inifile.h"
#include "foundation/mainthread.h"
#include "foundation/modalprogress.h"
#include "foundation/textutils.h"
#include "imaging/imagecodec.h"
#include "model/xmlpersistent.h"
#include "services/rememberedlogin.h"
#include "store/maindata.h"
#include "store/orderdialogvalues.h"
#include "store/workexport.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "store/workimport.h"
#include "storefixtures.h"
#include "support/daylogread.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One archive member: its stored name and its uncompressed bytes.
struct ArchiveEntry {
  std::string name;
  std::string bytes;
};

// Every entry in archive order. Names are read the strict way: a name without the UTF-8 flag
// would come back decoded from code page 437.
std::vector<ArchiveEntry> ReadArchive(const std::string& path) {
  int code = 0;
  // Read-only open; zip_discard frees the handle without writing anything back, and code receives
  // libzip's error number on failure.
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.c_str(), ZIP_RDONLY, &code), zip_discard);
  // A failed open is a test failure, but the empty list lets callers carry on and report
  // mismatched names rather than crash.
  if (!archive) {
    ADD_FAILURE() << "cannot open " << path << " (" << code << ")";
    return {};
  }
  std::vector<ArchiveEntry> entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
    ArchiveEntry entry;
    entry.name = zip_get_name(archive.get(), i, ZIP_FL_ENC_STRICT);
    zip_stat_t stat;
    zip_stat_index(archive.get(), i, 0, &stat);
    // stat.size is the uncompressed size, so the buffer holds the whole entry before the read.
    entry.bytes.resize(stat.size);
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive.get(), i, 0), zip_fclose);
    // A short or failed read is a failure tagged with the entry's name; the entry is still kept in
    // the list.
    EXPECT_EQ(zip_fread(file.get(), entry.bytes.data(), stat.size), static_cast<zip_int64_t>(stat.size)) << entry.name;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::string> NamesOf(const std::vector<ArchiveEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

// Returns the first entry with that name, or null. The pointer stays valid only while the vector
// is alive and unchanged.
const ArchiveEntry* Find(const std::vector<ArchiveEntry>& entries, const std::string& name) {
  for (const auto& entry : entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::string Bytes(const std::string& path) {
  // A missing file is recorded as a failure, and its content is still read so the comparison that
  // follows fails too.
  EXPECT_TRUE(FileExists(path)) << path;
  return FileBytes(path);
}

// Size and top-left pixel (red, green) of an encoded picture; the test pattern has red = x and
// green = y, so the corner tells which way a photo was turned.
struct Picture {
  int width = 0, height = 0, red = 0, green = 0;
};
Picture Decode(const std::string& bytes) {
  images::EnsureImageLibrary();
  // An empty option string lets vips detect the format from the bytes, so JPEG and PNG entries
  // decode alike.
  vips::VImage image = vips::VImage::new_from_buffer(bytes.data(), bytes.size(), "");
  // Band 0 is red and band 1 is green, both read from the top-left pixel.
  return {image.width(), image.height(), static_cast<int>(image(0, 0)[0]), static_cast<int>(image(0, 0)[1])};
}

class WorkExport : public ::testing::Test {
 protected:
  WorkExport() {
    // Work posted to the main thread goes to this pump, which Export then runs on the test's own
    // thread.
    app.mainThread = pump.Port();
    app.config.FCompressDefaultfilesize = 0;  // every photo goes through the encoder
    work.productinfo.templateid = 1001;
    work.productinfo.prodinfo_name = "旅行相册";
    // The order number becomes the archive's file name, as in the expected names below.
    work.ExportSaveOrderNo = "导出印刷-旅行-20261213 10-20-05";
    // The target folder must exist before any export writes into it.
    EnsureFolder(target);
  }

  std::string WorkFile(const std::string& name) const { return work.userWorkRoot + name; }

  // Writes the saved state of the work: book.xml, productinfo.xml, cover text and template.
  void SaveWork() {
    std::string text, error;
    ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", book, text, error)) << error;
    ASSERT_TRUE(WriteBookXml(work.userWorkRoot, text, error)) << error;
    ASSERT_TRUE(WriteProductInfo(work, error)) << error;
    // The cover text goes straight into the work folder with a UTF-8 BOM; the archive copies it
    // byte for byte.
    dir.Write("UserData/Work/" + work.workid.Text() + "/Base64Image.txt", "\xEF\xBB\xBFiVBORw0KGgo=");
    // The template file is numbered like templateid 1001 set in the constructor, which is how it
    // is found and added as 1001.xml.
    dir.Write("Template/XML/1001.xml", "\xEF\xBB\xBF<Book><BookType>18</BookType></Book>");
  }
  // Each call adds a new page holding one photo with that source.
  void AddPhotoSource(const std::string& source) { book.Pages.Add().Photos.Add().PhotoSrc = source; }
  void WritePhoto(const std::string& name, int width = 120, int height = 80) {
    const std::string path = WorkFile("Default/" + name);
    EnsureFolder(work.userWorkRoot + "Default");
    // The extension, compared in lower case, picks the encoder; both write the same 120x80 pattern
    // by default.
    if (EndsWith(ToLowerAscii(name), ".png"))
      WritePng(path, width, height);
    else
      WriteJpeg(path, width, height);
  }

  // One progress report: its maximum, position and prompt, and whether it arrived on the test's
  // thread.
  struct Report {
    int max = 0, position = 0;
    std::string prompt;
    bool onMainThread = false;
  };
  // calls counts completions; a finished export must report exactly one.
  struct Outcome {
    int calls = 0;
    bool success = false;
    std::string error;
    bool completedOnMainThread = false;
    std::vector<Report> progress;
  };

  // Runs the export worker as the design window does and collects what reaches the main thread.
  Outcome Export(ExportTimings timings = {.photoPause = {}, .archivePause = {}}) {
    Outcome outcome;
    // Taken before the worker starts, so each callback can tell whether it ran on this thread.
    const std::thread::id mainThread = std::this_thread::get_id();
    ExportTarget exportTarget{
        .savedir = target,
        .saveBack =
            [&](bool success, const std::string& error) {
              ++outcome.calls;
              outcome.success = success;
              outcome.error = error;
              outcome.completedOnMainThread = std::this_thread::get_id() == mainThread;
            },
        .progressEvent =
            [&](int max, int position, const std::string& prompt) {
              outcome.progress.push_back({max, position, prompt, std::this_thread::get_id() == mainThread});
            },
        .timings = timings};
    // Building the object starts the worker; nothing else in this function starts it.
    TExportThread thread(app, work, book, exportTarget);
    // Runs posted main-thread work for up to 60 seconds until the completion has arrived.
    EXPECT_TRUE(pump.RunUntil([&] { return outcome.calls > 0; }, 60s));
    // Joins the worker, then runs whatever it posted last, so no report is lost and no callback
    // runs after outcome is gone.
    thread.WaitFor();
    pump.RunPending();
    return outcome;
  }

  // The per-work staging folder; a finished archive export removes it.
  std::string Staging() const { return dir.Path() + "UserData/Export/" + work.workid.Text() + "/"; }

  TempDir dir;
  MainThreadPump pump;
  // Members build in order: folder, pump, context on the folder, then the work on the context's
  // config.
  AppContext app{dir.Path()};
  TWorkInfo work{app.config};
  TBook book;
  const std::string target = dir.Path() + "订单/";
};

TEST_F(WorkExport, ArchiveHoldsSheetMarkerCoverPhotosOnceBookProductAndTemplateInOrder) {
  work.userinfo = "demo@example.com";
  work.realusername = "张三";
  work.tel = "13800000000";
  work.QQ = "10001";
  work.WW = "ww_zhang";
  work.address = "北京市 海淀区 1号";
  work.SizeName = "8寸";
  work.saveBookName = "旅行";
  work.Remark = "封面用蓝色\r\n尽快发货";
  // Seven sources name four files. The suffixed names and the repeats collapse onto A.jpg and
  // B.jpg, and the empty source adds nothing.
  for (const char* source : {"B.jpg", "A.jpgRFLIP2", "C.png", "", "A.jpg", "D.jpeg", "B.jpgRFLIP1"})
    AddPhotoSource(source);
  // unused.jpg sits in the work folder, but no page names it, so it must not reach the archive.
  for (const char* name : {"A.jpg", "B.jpg", "C.png", "D.jpeg", "unused.jpg"}) WritePhoto(name);
  SaveWork();
  // Left over by an export that failed earlier: must not slip into this archive.
  dir.Write("UserData/Export/" + work.workid.Text() + "/Default/stale.jpg", "stale");

  Outcome outcome = Export();
  ASSERT_EQ(outcome.calls, 1);
  ASSERT_TRUE(outcome.success) << outcome.error;
  EXPECT_TRUE(outcome.completedOnMainThread);

  const std::string archiveName = "导出印刷-旅行-20261213 10-20-05.zip";
  // Only the archive is left in the target, with no partial or temporary file beside it.
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{archiveName});
  std::vector<ArchiveEntry> entries = ReadArchive(target + archiveName);
  // The photos come as A, B, C, D although B is named first in the book, and book.xml is stored
  // under the name book.tyn.
  EXPECT_EQ(NamesOf(entries),
            (std::vector<std::string>{"备注.txt", "upgrade.txt", "Base64Image.txt", "A.jpg", "B.jpg", "C.png", "D.jpeg",
                                      "book.tyn", "productinfo.xml", "1001.xml"}));
  ASSERT_EQ(entries.size(), 10u);
  // The first local header is the sheet's: general purpose bit 11 says its name is UTF-8.
  const std::string raw = Bytes(target + archiveName);
  // A local file header has 30 fixed bytes; the two-byte general purpose flag sits at offsets 6
  // and 7, little-endian, so bit 11 is 0x08 of byte 7.
  ASSERT_GT(raw.size(), 30u);
  EXPECT_EQ(raw.substr(0, 4), "PK\x03\x04");
  EXPECT_TRUE(static_cast<unsigned char>(raw[7]) & 0x08) << "no UTF-8 name flag";
  // Each line is key:value ending in CRLF after a UTF-8 BOM; the remark's own CRLF is kept, so it
  // runs over two lines.
  EXPECT_EQ(entries[0].bytes,
            "\xEF\xBB\xBF"
            "订单号:导出印刷-旅行-20261213 10-20-05\r\n会员名称:demo@example.com\r\n真实性名:张三\r\n"
            "电话:13800000000\r\nQQ:10001\r\n旺旺:ww_zhang\r\n收货地址:北京市 海淀区 1号\r\n规格:8寸\r\n"
            "作品名称:旅行\r\n备注:封面用蓝色\r\n尽快发货\r\n");
  EXPECT_EQ(entries[1].bytes, "\xEF\xBB\xBF" "1\r\n");
  EXPECT_EQ(entries[2].bytes, Bytes(WorkFile("Base64Image.txt")));
  // Entry 4 is B.jpg, which decodes back as a picture 120 pixels wide.
  EXPECT_EQ(Decode(entries[4].bytes).width, 120);
  EXPECT_EQ(entries[7].bytes, Bytes(WorkFile("book.xml")));
  EXPECT_EQ(entries[8].bytes, Bytes(WorkFile("productinfo.xml")));
  EXPECT_EQ(entries[9].bytes, Bytes(dir.File("Template/XML/1001.xml")));

  // Four photos: 2 x 4 + 3 steps, counted up from 0 on the main thread.
  ASSERT_FALSE(outcome.progress.empty());
  for (size_t i = 0; i < outcome.progress.size(); ++i) {
    // 4 photos × 2 + 3 = 11. Each report's position equals its index, so positions run 0, 1, … 10
    // with none skipped or repeated.
    EXPECT_EQ(outcome.progress[i].max, 11);
    EXPECT_EQ(outcome.progress[i].position, static_cast<int>(i));
    EXPECT_EQ(outcome.progress[i].prompt, "正在导出作品中...");
    EXPECT_TRUE(outcome.progress[i].onMainThread);
  }
  EXPECT_EQ(outcome.progress.back().position, 10);
  // After success the staging copy is gone.
  EXPECT_FALSE(FolderExists(Staging()));
}

TEST_F(WorkExport, PhotosAreTurnedByTheirRecordedOrientationAndFitTheWorksPixelSize) {
  // Every 120x80 photo comes out halved. Upright it is 60x40; turned a quarter it becomes 80x120,
  // then 60x90.
  book.BookType = 18;
  book.EditWidth = 60;
  book.EditHeight = 40;
  book.Scale = 1;
  struct Case {
    const char* name;
    const char* orientation;  // recorded for the photo; null: not among the imported
    Picture turned;           // expected with the lists
  };
  const Case cases[] = {
      {"R6.jpg", "6", {60, 90, 0, 79}},    // a quarter clockwise: the bottom-left corner comes to the top
      {"R8.jpg", "8", {60, 90, 119, 0}},   // a quarter counter-clockwise
      {"R3.jpg", "3", {60, 40, 119, 79}},  // half a turn
      {"UP.jpg", nullptr, {60, 40, 0, 0}},
  };
  PhotoLists lists;
  for (const Case& c : cases) {
    AddPhotoSource(c.name);
    WritePhoto(c.name);
    // UP.jpg is left out of the lists, so no orientation is recorded for it.
    if (!c.orientation) continue;
    lists.localFiles.push_back("/home/u/Pictures/" + std::string(c.name));
    // The four lists are parallel: the same index describes one imported photo, its copy under the
    // work's "0.5/" folder, its orientation and its scale.
    lists.imported.push_back(work.userWorkRoot + "0.5/" + c.name);
    lists.orientation.push_back(c.orientation);
    lists.scale.push_back("0.5");
  }
  std::string error;
  ASSERT_TRUE(WritePhotoLists(work.userWorkRoot, lists, error)) << error;
  SaveWork();

  const std::string archive = target + "导出印刷-旅行-20261213 10-20-05.zip";
  // Each call exports again under the same order number, replacing the archive the previous call
  // left.
  auto check = [&](bool upright) {
    Outcome outcome = Export();
    ASSERT_TRUE(outcome.success) << outcome.error;
    std::vector<ArchiveEntry> entries = ReadArchive(archive);
    for (const Case& c : cases) {
      const ArchiveEntry* entry = Find(entries, c.name);
      ASSERT_TRUE(entry) << c.name;
      Picture expected = upright ? Picture{60, 40, 0, 0} : c.turned;
      Picture got = Decode(entry->bytes);
      EXPECT_EQ(got.width, expected.width) << c.name;
      EXPECT_EQ(got.height, expected.height) << c.name;
      // A tolerance of 12 absorbs JPEG loss and resampling at the corner.
      EXPECT_NEAR(got.red, expected.red, 12) << c.name;
      EXPECT_NEAR(got.green, expected.green, 12) << c.name;
    }
  };
  check(false);
  // Without the list of imported copies nothing says how a photo was taken: all stay upright.
  fs::remove(WorkFile("imported.txt"));
  check(true);
}

// The customer reads why in Chinese (after "保存失败，原因："); what went wrong underneath is in
// the day log, and the target folder is as it was.
TEST_F(WorkExport, AFailureIsToldInChineseWithTheDetailInTheLogAndLeavesTheTargetFolderAsItWas) {
  struct Case {
    const char* label;
    std::function<void()> spoil;
    std::string error;     // what the customer reads
    const char* logged;    // part of the detail in the log; null: nothing technical to log
  };
  // Each spoil runs after the work is rebuilt, so only one thing is wrong per case.
  const Case cases[] = {
      {"missing photo", [this] { AddPhotoSource("gone.jpg"); }, "导出时无法读取作品文件 gone.jpg", "gone.jpg"},
      {"photo outside the work", [this] { AddPhotoSource("../../secret.jpg"); },
       "作品中的图片名称无效：../../secret.jpg", "not a photo file name"},
      {"missing book", [this] { fs::remove(WorkFile("book.xml")); }, "导出时无法读取作品文件 book.xml",
       "cannot copy"},
      {"missing product description", [this] { fs::remove(WorkFile("productinfo.xml")); },
       "导出时无法读取作品文件 productinfo.xml", "the file is missing"},
      // The archive's name is taken by a folder: the finished copy cannot be renamed into place.
      {"name taken by a folder",
       [this] {
         fs::remove(target + "导出印刷-旅行-20261213 10-20-05.zip");
         EnsureFolder(target + "导出印刷-旅行-20261213 10-20-05.zip");
       },
       "无法把导出文件保存到所选文件夹：导出印刷-旅行-20261213 10-20-05.zip", "cannot write"},
      {"order number without a file name", [this] { work.ExportSaveOrderNo = "/:?"; },
       "订单号“/:?”不能用作文件名，请修改订单号", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case on the work made afresh, beside an older archive of the same name.
    book.Pages.Clear();
    work.ExportSaveOrderNo = "导出印刷-旅行-20261213 10-20-05";
    DeleteFolder(work.userWorkRoot, true);
    DeleteFolder(target, true);
    // An older archive of the same name and a user's file stand in the target, to prove a failure
    // leaves both untouched.
    dir.Write("订单/导出印刷-旅行-20261213 10-20-05.zip", "the archive of the last export");
    dir.Write("订单/notes.txt", "the user's own file");
    AddPhotoSource("A.jpg");
    WritePhoto("A.jpg");
    SaveWork();
    c.spoil();
    // Snapshots of the target listing and the log length, taken after spoiling, so only this
    // export's effects are compared.
    std::vector<std::string> before = FilesIn(target);
    const size_t logged = DayLogLines(dir.Path()).size();

    Outcome outcome = Export();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_TRUE(outcome.completedOnMainThread);
    std::vector<std::string> lines = DayLogLines(dir.Path());
    if (c.logged) {
      ASSERT_EQ(lines.size(), logged + 1);
      // "[YYYY.MM.DD HH:MM:SS] " + the customer's text + "，原因：" + the detail.
      EXPECT_TRUE(StartsWith(lines.back().substr(22), c.error + "，原因：")) << lines.back();
      EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
    } else {
      // The order number case is refused up front and writes no log line.
      EXPECT_EQ(lines.size(), logged);
    }
    EXPECT_EQ(FilesIn(target), before);
    // In the folder case a folder stands at that name, so the byte check applies only where a file
    // remains.
    if (FileExists(target + "导出印刷-旅行-20261213 10-20-05.zip")) {
      EXPECT_EQ(Bytes(target + "导出印刷-旅行-20261213 10-20-05.zip"), "the archive of the last export");
    }
  }
}

TEST_F(WorkExport, APhotoPrintStagesItsPhotosWithoutAnArchive) {
  // GoodType 1 is the photo print: the export stops after staging and writes no archive.
  work.GoodType = 1;
  for (const char* source : {"A.jpg", "B.jpg"}) {
    AddPhotoSource(source);
    WritePhoto(source);
  }
  SaveWork();
  ExportResult result;
  std::string error;
  // Called directly on this thread, without the worker: zero pauses, no progress callback and no
  // stop signal.
  ExportRun run{.info = app.config, .log = app.log, .timings = {.photoPause = {}, .archivePause = {}}, .progress = {},
                .stop = {}};
  ASSERT_TRUE(ExportWorkArchive(run, ExportJobOf(work, book, target), result, error)) << error;
  EXPECT_EQ(result.outcome, ExportOutcome::PhotoPrint);
  EXPECT_EQ(result.archivePath, "");
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{});
  // Unlike an archive export, the staging folder is kept, with book.tyn and the photos under
  // Default.
  EXPECT_TRUE(FileExists(Staging() + "book.tyn"));
  EXPECT_EQ(FilesIn(Staging() + "Default"), (std::vector<std::string>{"A.jpg", "B.jpg"}));
}

// A work whose document uses no photo file (an empty frame, a clip picture) still gets its
// archive: the order reaches the shop, and the archive imports back as the same work.
TEST_F(WorkExport, AWorkWithoutPhotosGetsItsArchiveAndImportsBack) {
  app.config.FManuInfo = "ACME";
  work.productinfo.ManuInfo = "ACME";
  work.saveBookName = "空白相册";
  book.BookTitle = "空白相册";
  book.BookType = 17;
  // An empty frame and a GIF, neither of which becomes a photo entry in the archive.
  for (const char* source : {"", "clip.gif"}) AddPhotoSource(source);
  dir.Write("UserData/Work/" + work.workid.Text() + "/Default/clip.gif", "GIF89a");
  SaveWork();

  Outcome outcome = Export();
  ASSERT_EQ(outcome.calls, 1);
  ASSERT_TRUE(outcome.success) << outcome.error;
  const std::string archive = target + "导出印刷-旅行-20261213 10-20-05.zip";
  std::vector<ArchiveEntry> entries = ReadArchive(archive);
  EXPECT_EQ(NamesOf(entries), (std::vector<std::string>{"备注.txt", "upgrade.txt", "Base64Image.txt", "book.tyn",
                                                         "productinfo.xml", "1001.xml"}));
  ASSERT_EQ(entries.size(), 6u);
  // The sheet carries the work's saved name.
  EXPECT_NE(entries[0].bytes.find("作品名称:空白相册\r\n"), std::string::npos);
  EXPECT_EQ(entries[3].bytes, Bytes(WorkFile("book.xml")));
  EXPECT_FALSE(FolderExists(Staging()));

  // The import's dialogs wait on this test's main thread, where its reports arrive.
  app.progressDialogs = [this] { return std::make_unique<WaitingProgress>(&pump); };
  TMainData data(app.config, app.log, app.ports);
  std::string error;
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;
  WorkImportOptions options;
  options.workName = "又一本";
  options.archivePath = archive;
  std::unique_ptr<TWorkInfo> imported;
  // The archive is imported as a new work under a different name, yet its book keeps the exported
  // title and page count.
  ASSERT_TRUE(ImportWork(app, data, options, imported, error)) << error;
  ASSERT_TRUE(imported && imported->book);
  EXPECT_EQ(imported->book->BookTitle, "空白相册");
  EXPECT_EQ(imported->book->Pages.size(), book.Pages.size());
  PhotoLists lists;
  ASSERT_TRUE(ReadPhotoLists(imported->userWorkRoot, lists));
  // No photos travelled, so the imported work lists no local photo files.
  EXPECT_TRUE(lists.localFiles.empty());
}

TEST_F(WorkExport, AWorkWithoutCoverOrTemplateIsExportedWithoutThoseEntries) {
  AddPhotoSource("A.jpg");
  WritePhoto("A.jpg");
  SaveWork();
  // Without the cover text and the template file, the export leaves those entries out instead of
  // failing.
  fs::remove(WorkFile("Base64Image.txt"));
  fs::remove(dir.File("Template/XML/1001.xml"));
  Outcome outcome = Export();
  ASSERT_TRUE(outcome.success) << outcome.error;
  EXPECT_EQ(NamesOf(ReadArchive(target + "导出印刷-旅行-20261213 10-20-05.zip")),
            (std::vector<std::string>{"备注.txt", "upgrade.txt", "A.jpg", "book.tyn", "productinfo.xml"}));
}

TEST_F(WorkExport, DroppingTheWorkerDuringItsWaitStopsItWithoutArchiveOrCompletion) {
  AddPhotoSource("A.jpg");
  WritePhoto("A.jpg");
  SaveWork();
  int calls = 0;
  int lastPosition = -1;
  {
    // The archive pause is an hour, so the worker is certain to be waiting when the test drops it.
    ExportTarget exportTarget{.savedir = target,
                              .saveBack = [&](bool, const std::string&) { ++calls; },
                              .progressEvent = [&](int, int position, const std::string&) { lastPosition = position; },
                              .timings = {.photoPause = {}, .archivePause = std::chrono::hours(1)}};
    TExportThread thread(app, work, book, exportTarget);
    // 2 x 1 + 3 steps: position 3 is reported just before the wait for the archive.
    ASSERT_TRUE(pump.RunUntil([&] { return lastPosition == 3; }, 60s));
  }  // the window closes: the worker is stopped and waited for
  // Anything the worker posted before it stopped is run now, and no completion may be among it.
  pump.RunPending();
  EXPECT_EQ(calls, 0);
  // The target stays empty: no archive was written.
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{});
}

TEST(OrderDialogValues, OnlyFieldsRememberedAtOpeningAreKeptAndEveryCloseWritesAllSix) {
  TempDir dir;
  TGlobalInfo info(dir.Path());
  // Another part of Config.INI: the remembered login, which the dialog must leave alone.
  RememberedLogin login;
  login.userName = "demo@example.com";
  // The login is stored in the same Config.INI first, so the end of the test can show the dialog's
  // writes left it intact.
  ASSERT_TRUE(SaveRememberedLogin(info, login));

  OrderContact first = LoadOrderContact(info);
  EXPECT_EQ(first.realUserName + first.telephone + first.address + first.qq + first.ww + first.remark, "");
  // The flags follow what was loaded; here every field is empty, so none is flagged.
  OrderRememberFlags none = RememberFlagsOf(first);
  // The user fills every field, but none was remembered when the dialog opened.
  OrderContact typed{"张三", "13800000000", "北京市 海淀区", "10001", "ww_zhang", "第一行\r\n第二行"};
  std::string error;
  ASSERT_TRUE(SaveOrderContact(info, typed, none, error)) << error;
  OrderContact second = LoadOrderContact(info);
  EXPECT_EQ(second.realUserName + second.telephone + second.address + second.qq + second.ww + second.remark, "");
  // Remark.txt is still written on close, but holds only the BOM because no field was flagged.
  EXPECT_EQ(dir.Read("Remark.txt"), "\xEF\xBB\xBF");

  // Values remembered before (as an older version of the dialog left them) are loaded, flagged
  // and written back as the fields hold them at closing; a flagged field emptied is forgotten.
  IniFile ini;
  // The INI is loaded before the edit, so the stored login is kept when it is saved again.
  ini.Load(info.FConfigFilePath);
  for (const char* key : {"RealUserName", "TelePhone", "Address", "QQ", "WW"}) ini.WriteString("RunData", key, "old");
  ASSERT_TRUE(ini.Save(info.FConfigFilePath));
  dir.Write("Remark.txt", "\xEF\xBB\xBFold remark");
  OrderContact third = LoadOrderContact(info);
  EXPECT_EQ(third.realUserName, "old");
  EXPECT_EQ(third.remark, "old remark");
  OrderRememberFlags all = RememberFlagsOf(third);
  // An emptied flagged field is saved as empty and so is no longer flagged after the next load.
  typed.ww = "";
  ASSERT_TRUE(SaveOrderContact(info, typed, all, error)) << error;
  OrderContact fourth = LoadOrderContact(info);
  EXPECT_EQ(fourth.realUserName, "张三");
  EXPECT_EQ(fourth.telephone, "13800000000");
  EXPECT_EQ(fourth.address, "北京市 海淀区");
  EXPECT_EQ(fourth.qq, "10001");
  EXPECT_EQ(fourth.ww, "");
  EXPECT_EQ(fourth.remark, "第一行\r\n第二行");
  EXPECT_EQ(dir.Read("Remark.txt"), "\xEF\xBB\xBF第一行\r\n第二行");
  EXPECT_FALSE(RememberFlagsOf(fourth).ww);
  EXPECT_EQ(LoadRememberedLogin(info).userName, "demo@example.com");
}

TEST(OrderDialogValues, AnOrderNumberOfBlanksIsRefused) {
  std::string error;
  for (const char* blank : {"", "   ", " \t "}) {
    // Text made only of blanks, tabs included, is refused; " 1 " passes despite its surrounding
    // blanks.
    EXPECT_FALSE(CheckExportOrderNo(blank, error)) << '"' << blank << '"';
    EXPECT_EQ(error, "订单号不能为空!");
  }
  EXPECT_TRUE(CheckExportOrderNo(" 1 ", error));
}

TEST(OrderDialogValues, TheWorkKeepsEveryValueOfTheOrderAndGivesItBack) {
  TempDir dir;
  TGlobalInfo info(dir.Path());
  const ExportOrder order{.orderNo = "A-1",
                          .memberName = "demo@example.com",
                          .sizeName = "8寸",
                          .workName = "旅行",
                          .contact = {"张三", "13800000000", "北京", "10001", "ww_zhang", "第一行\r\n第二行"}};
  TWorkInfo work(info);
  KeepExportOrder(work, order);
  // std::tie compares all ten pairs at once and prints both sides on a mismatch.
  EXPECT_EQ(std::tie(work.ExportSaveOrderNo, work.userinfo, work.SizeName, work.saveBookName, work.realusername,
                     work.tel, work.address, work.QQ, work.WW, work.Remark),
            std::tie(order.orderNo, order.memberName, order.sizeName, order.workName, order.contact.realUserName,
                     order.contact.telephone, order.contact.address, order.contact.qq, order.contact.ww,
                     order.contact.remark));
  // Rebuilding the order from the work gives the same sheet text, so no value is lost on the way.
  EXPECT_EQ(FormatOrderSheet(ExportOrderOf(work)), FormatOrderSheet(order));
}

TEST(ExportTool, ExportWorkPrintsTheArchiveNamedByTheOrderNumberWithoutSlashOrColon) {
  if (!ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
  TempDir dir;
  AppContext app(dir.Path());
  TMainData data(app.config, app.log, app.ports);
  std::string error;
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;
  TWorkInfo work(app.config);
  work.saveBookName = "我的相册";
  // No 7.xml template exists, so the archive has no template entry.
  work.productinfo.templateid = 7;
  TBook book;
  book.BookType = 17;
  book.Pages.Add().Photos.Add().PhotoSrc = "A.jpg";
  std::string text;
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", book, text, error)) << error;
  ASSERT_TRUE(WriteBookXml(work.userWorkRoot, text, error)) << error;
  ASSERT_TRUE(WriteProductInfo(work, error)) << error;
  EnsureFolder(work.userWorkRoot + "Default");
  WriteJpeg(work.userWorkRoot + "Default/A.jpg", 64, 48);
  // An empty cover text is saved, so the archive has no Base64Image.txt.
  ASSERT_TRUE(data.SaveLocalGood(work, book, "", error)) << error;
  const std::string target = dir.Path() + "out/";
  EnsureFolder(target);

  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--program-folder", dir.Path(), "export-work"});
    return RunTool(args);
  };
  auto exported = run({work.workid.Text(), target, "AB/12:34", "--name", "张三", "--remark", "加急"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // The archive name drops the slash and the colon, "AB/12:34" becoming AB1234.zip, while the
  // sheet keeps the number as typed.
  EXPECT_EQ(exported.out, target + "AB1234.zip\n");
  std::vector<ArchiveEntry> entries = ReadArchive(target + "AB1234.zip");
  EXPECT_EQ(NamesOf(entries),
            (std::vector<std::string>{"备注.txt", "upgrade.txt", "A.jpg", "book.tyn", "productinfo.xml"}));
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(entries[0].bytes.find("订单号:AB/12:34\r\n"), std::string::npos);
  EXPECT_NE(entries[0].bytes.find("真实性名:张三\r\n"), std::string::npos);
  EXPECT_NE(entries[0].bytes.find("作品名称:我的相册\r\n备注:加急\r\n"), std::string::npos);

  // "::" leaves no file name; the error quotes the number.
  auto noName = run({work.workid.Text(), target, "::"});
  EXPECT_EQ(noName.exitCode, 1);
  EXPECT_NE(noName.err.find("::"), std::string::npos) << noName.err;
  // A well-formed 32-character id that belongs to no local work is refused.
  auto unknown = run({std::string(32, 'A'), target, "X"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("no local work"), std::string::npos) << unknown.err;
  // A missing order number and an unknown option are usage errors, and neither writes a second
  // file.
  EXPECT_EQ(run({work.workid.Text(), target}).exitCode, 1);
  EXPECT_EQ(run({work.workid.Text(), target, "X", "--fax", "1"}).exitCode, 1);
  EXPECT_EQ(FilesIn(target), std::vector<std::string>{"AB1234.zip"});
}

}  // namespace
}  // namespace albumist::test
