// The upload worker against the demo shop: compression once, photo by photo sending with the
// two list files, the completion report, retries of photos and attempts, abort and resume, and
// the shop's faults on the photo posts and the completion report.
#include <gtest/gtest.h>
#include <httplib.h>
#include <vips/vips8>

#include <algorithm>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "store/workfiles.h"
#include "recordingport.h"
#include "support/daylogread.h"
#include "support/loopbackserver.h"
#include "support/shopside.h"
#include "uploadfixtures.h"
#include "upload/uploadworker.h"

namespace albumist::test {
namespace {

int Count(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

class UploadWorkerTest : public UploadTest {
 protected:
  // Runs every attempt of the entry on this thread; returns the lines the worker logged.
  std::vector<std::string> Upload(const CardRow& entry, RecordingPort& port, UploadWorkerOptions options) {
    std::vector<std::string> lines;
    options.echo = [&](const std::string& line) { lines.push_back(line); };
    TUploadThread(*info, log, options, port).UploadWork(entry);
    return lines;
  }
  std::vector<std::string> Upload(const CardRow& entry, RecordingPort& port) {
    return Upload(entry, port, WorkerOptions());
  }
};

TEST_F(UploadWorkerTest, CompressesOnceSendsEachPhotoOnceAndReportsTheWorkComplete) {
  EntryContents contents;
  contents.photos = {"Sunset.PNG", "IMG_0001.JPG", "Trip.JPEG", "beach.jpg"};
  contents.photoWidth = 1200;
  contents.photoHeight = 900;
  const CardRow entry = MakeEntry(contents);
  RecordingPort port(*data);
  const auto lines = Upload(entry, port);

  const CardRow after = Row(entry.RARID);
  EXPECT_EQ(after.State, kStateUploaded);
  EXPECT_EQ(after.uploadflag, 1);
  EXPECT_EQ(port.states, (std::vector<int>{kStateUploading, kStateUploaded}));
  EXPECT_EQ(port.ended, 1);

  // JPEG photos first (".jpeg" too), then PNG; the lists name the copies, and every copy was
  // acknowledged.
  const std::string copies = CompressFolder(entry);
  const std::vector<std::string> expected = {copies + "beach.jpg", copies + "IMG_0001.JPG", copies + "Trip.JPEG",
                                             copies + "Sunset.PNG"};
  EXPECT_EQ(ListLines(entry, kSendListName), expected);
  EXPECT_EQ(ListLines(entry, kSentListName), expected);
  EXPECT_EQ(shop->StoredPosts(), (std::vector<std::string>{"beach.jpg", "img_0001.jpg", "trip.jpeg", "sunset.png"}));
  EXPECT_FALSE(FolderExists(copies + ".partial")) << "no half-made copy stays behind";

  // A photo book of 2000 x 1000 at scale 2 shows at most 500 x 500: the copies cover that box.
  vips::VImage copy = vips::VImage::new_from_file((copies + "beach.jpg").c_str());
  EXPECT_EQ(copy.height(), 500);
  EXPECT_NEAR(copy.width(), 667, 1);
  EXPECT_EQ(vips::VImage::new_from_file((copies + "Sunset.PNG").c_str()).get_string("vips-loader"), std::string("pngload"));

  EXPECT_EQ(Count(lines, "开始上传文件：img_0001.jpg"), 1);
  EXPECT_EQ(Count(lines, "上传文件成功：sunset.png"), 1);
  EXPECT_EQ(Count(lines, "作品[我们的相册]上传成功"), 1);
  EXPECT_EQ(port.captions.back(), kIdleCaption);
}

// A ticket the shop does not know: every photo arrives, the report is refused four times, and
// no later attempt sends a photo again. Then abort with everything sent cancels the entry
// without a report, and the next run sends nothing and completes it.
TEST_F(UploadWorkerTest, AcknowledgedPhotosAreNeverSentAgainAcrossAttemptsAbortAndRestart) {
  EntryContents contents;
  contents.photos = {"a.jpg", "b.jpg", "c.jpg"};
  const CardRow entry = MakeEntry(contents);

  RecordingPort refused(*data);
  UploadWorkerOptions badTicket = WorkerOptions();
  badTicket.ticket = "no-such-ticket";
  auto lines = Upload(entry, refused, badTicket);
  EXPECT_EQ(refused.states, (std::vector<int>{2, -1, 2, -1, 2, -1, 2, -1}));
  EXPECT_EQ(Row(entry.RARID).State, kStateFailed);
  EXPECT_EQ(Row(entry.RARID).uploadflag, 0) << "four failed attempts leave the flag alone";
  EXPECT_EQ(Count(lines, "WorkComplete:"), 4);
  EXPECT_EQ(refused.ended, 1);
  EXPECT_EQ(refused.tries, 0);
  EXPECT_EQ(shop->StoredPosts(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));

  RecordingPort aborting(*data);
  aborting.abort = [] { return true; };
  lines = Upload(entry, aborting);
  EXPECT_EQ(Row(entry.RARID).State, kStateCancelled);
  EXPECT_EQ(Row(entry.RARID).uploadflag, 1);
  EXPECT_EQ(Count(lines, kCancelledError), 1);
  EXPECT_EQ(Count(lines, "上传成功"), 0) << "no completion report after an abort";

  // Nothing to recompress either: without the originals a recompression would find no photo.
  DeleteFolder(EntryCartFolder(*info, entry) + kDefaultFolderName, true);
  RecordingPort resumed(*data);
  lines = Upload(entry, resumed);
  EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
  EXPECT_EQ(Row(entry.RARID).uploadflag, 2);
  EXPECT_EQ(Count(lines, "开始上传文件"), 0);
  EXPECT_EQ(shop->StoredPosts().size(), 3u);
}

TEST_F(UploadWorkerTest, AbortAfterTheFirstPhotoLeavesTheRestForTheNextRun) {
  EntryContents contents;
  contents.photos = {"a.jpg", "b.jpg", "c.jpg"};
  const CardRow entry = MakeEntry(contents);
  RecordingPort aborting(*data);
  aborting.abort = [] { return true; };
  Upload(entry, aborting);
  EXPECT_EQ(Row(entry.RARID).State, kStateCancelled);
  EXPECT_EQ(ListLines(entry, kSentListName).size(), 1u);

  RecordingPort resumed(*data);
  Upload(entry, resumed);
  EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
  EXPECT_EQ(shop->StoredPosts(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

struct ShopFault {
  const char* name;
  const char* kind;
  const char* value;
  int count;
  long readTimeoutMs;
  int failedTries;  // "上传文件失败" lines
  std::vector<int> states;
};

// The case's name, not its bytes, in test listings (whose names must not change between runs).
void PrintTo(const ShopFault& fault, std::ostream* out) { *out << fault.name; }

class ShopFaultTest : public UploadWorkerTest, public ::testing::WithParamInterface<ShopFault> {};

TEST_P(ShopFaultTest, FailedPostsAreTriedAgainUntilThePhotoArrives) {
  const ShopFault& fault = GetParam();
  EntryContents contents;
  contents.photos = {"only.jpg"};
  const CardRow entry = MakeEntry(contents);
  shop->AddFault(fault.kind, "/PicInterFace/ClientPhotoUpload.aspx", fault.value, fault.count);
  RecordingPort port(*data);
  UploadWorkerOptions options = WorkerOptions();
  options.photoReadTimeoutMs = fault.readTimeoutMs;
  const auto lines = Upload(entry, port, options);
  EXPECT_EQ(Count(lines, "上传文件失败：only.jpg。原因："), fault.failedTries);
  EXPECT_EQ(port.states, fault.states);
  EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
  EXPECT_EQ(Row(entry.RARID).uploadflag, 1);
  EXPECT_EQ(ListLines(entry, kSentListName).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ShopFaultTest,
    ::testing::Values(ShopFault{"Status500Twice", "fail", "500", 2, 5000, 2, {2, 1}},
                      ShopFault{"DroppedConnection", "drop", "", 1, 5000, 1, {2, 1}},
                      ShopFault{"ReadTimeout", "delay", "9000", 1, 1000, 1, {2, 1}},
                      // Five refusals use up the photo's tries: the attempt fails, the next succeeds.
                      ShopFault{"FiveRefusals", "fail", "503", 5, 5000, 4, {2, -1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults that start once the entry's first photo was acknowledged: on the completion report (the
// template service's description, or the call) or on the photo posts that follow. No photo is
// lost or posted again, and the entry completes once the faults are spent, in this run or the
// manager's next.
struct MidEntryFault {
  const char* name;
  const char* kind;
  const char* target;
  const char* value;
  int count;
  std::vector<int> states;  // of this run
  int reportFailures;       // attempts ended by a completion report that could not be made
};

void PrintTo(const MidEntryFault& fault, std::ostream* out) { *out << fault.name; }

class MidEntryFaultTest : public UploadWorkerTest, public ::testing::WithParamInterface<MidEntryFault> {
 protected:
  std::string ShopCartState(const CardRow& entry) {
    for (const auto& item : ShopCart(shop->Host(), ticket))
      if (std::to_string(item.id) == entry.ServerWorkId) return item.state;
    return "missing";
  }
};

TEST_P(MidEntryFaultTest, NoPhotoIsLostOrSentTwiceAndTheEntryCompletesOnceTheFaultsStop) {
  const MidEntryFault& fault = GetParam();
  EntryContents contents;
  contents.photos = {"a.jpg", "b.jpg", "c.jpg"};
  const CardRow entry = MakeEntry(contents);
  RecordingPort port(*data);
  bool injected = false;
  // Asked first right after the first photo's acknowledgement.
  port.abort = [&] {
    if (!injected) shop->AddFault(fault.kind, fault.target, fault.value, fault.count);
    injected = true;
    return false;
  };
  auto lines = Upload(entry, port);
  ASSERT_TRUE(injected);
  EXPECT_EQ(port.states, fault.states);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "WorkComplete:上传完成更新失败，请检查网络是否稳定"), fault.reportFailures)
      << "the report's failure text, as it is, once per attempt it ended";
  const auto logged = DayLogLines(info->Folders().state);
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& line) { return line.find("上传完成更新失败，原因：") != std::string::npos; }),
            fault.reportFailures)
      << "and its cause in the day log";
  const std::vector<std::string> all = {"a.jpg", "b.jpg", "c.jpg"};
  EXPECT_EQ(shop->StoredPosts(), all);
  EXPECT_EQ(ListLines(entry, kSentListName), ListLines(entry, kSendListName));

  const bool completed = fault.states.back() == kStateUploaded;
  if (!completed) {
    // Four attempts used up: the entry waits with its flag untouched for the manager's next run.
    EXPECT_EQ(Row(entry.RARID).State, kStateFailed);
    EXPECT_EQ(Row(entry.RARID).uploadflag, 0);
    EXPECT_EQ(ShopCartState(entry), "cart");
    RecordingPort next(*data);
    lines = Upload(entry, next);
    EXPECT_EQ(next.states, (std::vector<int>{kStateUploading, kStateUploaded}));
    EXPECT_EQ(Count(lines, "开始上传文件"), 0) << "every photo had been acknowledged";
    EXPECT_EQ(shop->StoredPosts(), all);
  }
  EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
  EXPECT_EQ(Row(entry.RARID).uploadflag, 1);
  EXPECT_EQ(ShopCartState(entry), "uploaded");
}

constexpr const char* kTemplateService = "/TmpServices.asmx";

INSTANTIATE_TEST_SUITE_P(
    Faults, MidEntryFaultTest,
    ::testing::Values(
        MidEntryFault{"ReportDescription503", "fail", kTemplateService, "503", 1, {2, -1, 2, 1}, 1},
        MidEntryFault{"ReportDroppedConnection", "drop", kTemplateService, "", 1, {2, -1, 2, 1}, 1},
        MidEntryFault{"ReportSoapFaultTwice", "soap-fault", "HttpUploadWorkComplete", "", 2, {2, -1, 2, -1, 2, 1}, 2},
        MidEntryFault{"ReportSoapFaultEveryAttempt", "soap-fault", "HttpUploadWorkComplete", "", 4,
                      {2, -1, 2, -1, 2, -1, 2, -1}, 4},
        MidEntryFault{"ReportSlow", "delay", kTemplateService, "1000", 2, {2, 1}, 0},
        // The second photo's five tries are used up: the next attempt sends it and the third only.
        MidEntryFault{"PhotoRefusedFiveTimes", "fail", kUploadPath, "503", 5, {2, -1, 2, 1}, 0},
        MidEntryFault{"PhotoDroppedConnection", "drop", kUploadPath, "", 1, {2, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadWorkerTest, APhotoThatCannotBeDecodedFailsEveryAttemptAndLosesNothing) {
  EntryContents contents;
  contents.photos = {"good.jpg"};
  const CardRow entry = MakeEntry(contents);
  const std::string originals = EntryCartFolder(*info, entry) + kDefaultFolderName + "/";
  const std::string garbage(5000, 'x');
  dir.Write(originals.substr(dir.Path().size()) + "broken.jpg", garbage);

  RecordingPort port(*data);
  const auto lines = Upload(entry, port);
  EXPECT_EQ(Count(lines, "压缩出错，原因："), 4);
  EXPECT_EQ(Count(lines, kCompressError), 8);  // the reason line and the attempt's error text
  EXPECT_EQ(Row(entry.RARID).State, kStateFailed);
  EXPECT_EQ(Row(entry.RARID).uploadflag, 0);
  EXPECT_FALSE(FileExists(CompressFolder(entry) + kSendListName)) << "the next attempt compresses again";
  EXPECT_TRUE(shop->StoredPosts().empty());
  std::string kept;
  EXPECT_TRUE(ReadFileBytes(originals + "broken.jpg", kept));
  EXPECT_EQ(kept, garbage);
  EXPECT_TRUE(FileExists(originals + "good.jpg"));
}

TEST_F(UploadWorkerTest, AnEntryWithoutPhotosCompletesAtOnceWithoutLists) {
  const CardRow entry = MakeEntry({});
  RecordingPort port(*data);
  Upload(entry, port);
  EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
  EXPECT_FALSE(FileExists(CompressFolder(entry) + kSendListName));
  EXPECT_FALSE(FileExists(CompressFolder(entry) + kSentListName));
}

TEST_F(UploadWorkerTest, WithoutBookXmlPhotosKeepTheirSize) {
  EntryContents contents;
  contents.photos = {"wide.jpg"};
  contents.photoWidth = 1200;
  contents.photoHeight = 900;
  contents.writeBook = false;
  const CardRow entry = MakeEntry(contents);
  RecordingPort port(*data);
  Upload(entry, port);
  EXPECT_EQ(Row(entry.RARID).State, kStateUploaded);
  vips::VImage copy = vips::VImage::new_from_file((CompressFolder(entry) + "wide.jpg").c_str());
  EXPECT_EQ(copy.width(), 1200);
  EXPECT_EQ(copy.height(), 900);
}

TEST_F(UploadWorkerTest, ARowWhoseIdsLeaveTheCartFolderIsRefusedUntouched) {
  for (const auto& [workId, rarid] : std::vector<std::pair<std::string, std::string>>{
           {"../../../../tmp", "1"}, {"0123456789ABCDEF0123456789ABCDEF", "../../x"}, {"0123456789ABCDEF0123456789ABCDEF", ""}}) {
    CardRow row;
    row.WorkId = workId;
    row.RARID = rarid;
    row.ServerWorkId = "1";
    RecordingPort port(*data);
    const auto lines = Upload(row, port);
    EXPECT_EQ(port.states, std::vector<int>{kStateFailed}) << workId << " " << rarid;
    EXPECT_EQ(port.ended, 1);
    EXPECT_EQ(Count(lines, "开始上传文件"), 0);
  }
  EXPECT_FALSE(FolderExists(info->ProgramFolder() + "UserData/Card"));
}

// The wire form of one photo, seen by a peer that answers with the file id in capitals.
TEST_F(UploadWorkerTest, PhotosArePostedAsTheFieldDataWithALowerCaseFileIdAndTheirType) {
  struct Seen {
    std::string user, pattern, fileId, field, fileName, contentType;
    size_t parts = 0;
  };
  std::vector<Seen> seen;
  std::mutex mutex;
  httplib::Server peer;
  peer.Post(kUploadPath, [&](const httplib::Request& req, httplib::Response& res) {
    Seen s{req.get_param_value("user"), req.get_param_value("storePattern"), req.get_param_value("fileid")};
    s.parts = req.files.size();
    if (!req.files.empty()) {
      s.field = req.files.begin()->first;
      s.fileName = req.files.begin()->second.filename;
      s.contentType = req.files.begin()->second.content_type;
    }
    res.set_content("OK:" + ToUpperAscii(s.fileId), "text/plain");
    std::lock_guard lock(mutex);
    seen.push_back(s);
  });
  LoopbackServer running(peer);
  info->FUploadHost = "127.0.0.1:" + std::to_string(running.Port());
  const std::string jpg = dir.File("IMG_0042.JPG"), png = dir.File("Scan.PNG");
  WriteNoisePhoto(jpg, 40, 30);
  WriteNoisePhoto(png, 40, 30);

  RecordingPort port(*data);
  TUploadThread worker(*info, log, WorkerOptions(), port);
  std::string error;
  EXPECT_TRUE(worker.SendPhotoFile("2013-05-20-14", jpg, {}, error)) << error;
  EXPECT_TRUE(worker.SendPhotoFile("2013-05-20-14", png, {}, error)) << error;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].user, userId);
  EXPECT_EQ(seen[0].pattern, "2013-05-20-14");
  EXPECT_EQ(seen[0].fileId, "img_0042.jpg");
  EXPECT_EQ(seen[0].parts, 1u);
  EXPECT_EQ(seen[0].field, "data");
  EXPECT_EQ(seen[0].fileName, "IMG_0042.JPG");
  EXPECT_EQ(seen[0].contentType, "image/jpeg");
  EXPECT_EQ(seen[1].fileId, "scan.png");
  EXPECT_EQ(seen[1].contentType, "image/png");
}

TEST(UploadWorkerValues, StorePatternIsYearMonthDayHour) {
  const std::pair<const char*, const char*> cases[] = {
      {"2013-05-20 14:07:09", "2013-05-20-14"},
      {"2013-5-2 4:07:09", "2013-05-02-04"},
      {"2013-05-20", "2013-05-20-00"},
      {"", "1899-12-30-00"},
  };
  for (const auto& [time, pattern] : cases) EXPECT_EQ(StorePatternOf(time), pattern) << time;
}

TEST_F(UploadWorkerTest, WorkPixelSizeRoundsHalvesToEvenAndHalvesPhotoBooks) {
  struct Case {
    int type;
    double width, height, scale;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {17, 2000, 1000, 2, 500, 500},  // a photo book's spread is two pages
      {18, 2000, 1000, 2, 1000, 500},
      {18, 5, 7, 2, 2, 4},  // 2.5 -> 2, 3.5 -> 4
      {17, 2000, 1000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EntryContents contents;
    contents.bookType = c.type;
    contents.editWidth = c.width;
    contents.editHeight = c.height;
    contents.scale = c.scale;
    const WorkPixelSize size = GetWorkPixelSize(*info, MakeEntry(contents).WorkId);
    EXPECT_EQ(size.Width, c.expectedWidth) << c.type << " " << c.width << " " << c.scale;
    EXPECT_EQ(size.Height, c.expectedHeight) << c.type << " " << c.height << " " << c.scale;
  }
  EntryContents noBook;
  noBook.writeBook = false;
  const WorkPixelSize none = GetWorkPixelSize(*info, MakeEntry(noBook).WorkId);
  EXPECT_EQ(none.Width, 0);
  EXPECT_EQ(none.Height, 0);
}

}  // namespace
}  // namespace albumist::test
