// bench_upload_driver WORK_FOLDER [COUNT]: makes COUNT photos of 4000 x 3000, starts the demo shop
// on loopback, uploads one cart entry holding them with every pause at 0, and times the two
// stages of the worker: compression (until the caption turns to sending) and sending. Then the
// references on the same files: `vips thumbnail` into the same box, one process per photo as
// the command line is used, and `curl` posting the compressed copies one by one.
#include <vips/vips8>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "model/modelclasses.h"
#include "model/xmlpersistent.h"
#include "services/accountoperations.h"
#include "services/tmpoperations.h"
#include "shopserver.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "upload/uploadworker.h"

namespace albumist {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds between two points on the steady clock.
double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Records when sending starts; everything else is left to the database.
class TimingPort : public UploadTaskPort {
 public:
  explicit TimingPort(TMainData& data) : data(data) {}
  bool AbortRequested() override { return false; }
  // The try count lives only in this object, starting at 0.
  int TryCount() override { return tries; }
  void SetTryCount(int count) override { tries = count; }
  void SetTaskState(const std::string& RARID, int State) override { data.SetUploadState(RARID, State); }
  void ServerWorkUploadFlagAdd(const std::string& id) override { data.ServerWorkUploadFlagAdd(id); }
  void EndTask(const std::string&) override {}
  void SetCaption(const std::string& text) override {
    // Only the first caption that starts with the sending prefix sets the time, and later ones
    // leave it alone. This marks the point where compression ends and sending begins.
    if (StartsWith(text, "当前正在上传相片:") && !sendingStarted) sendingStarted = Clock::now();
  }
  void SetProgressMax(int) override {}
  void SetProgressPosition(int) override {}
  void SetAttemptRunning(bool) override {}
  // Stays empty if the worker never reaches sending, which Main treats as a failed upload.
  std::optional<Clock::time_point> sendingStarted;

 private:
  TMainData& data;
  int tries = 0;
};

// Red and green follow x and y scaled to 0..255, the third band is their mean, and seeded Gaussian
// noise with sigma 8 is added. For example, pixel (2000, 1500) starts at 127.5 in all three bands
// before noise. The cast to unsigned char clips the result, and each seed gives a different photo.
void MakePhoto(const std::string& path, int seed) {
  vips::VImage xy = vips::VImage::xyz(4000, 3000);
  vips::VImage rg = xy.linear({255.0 / 4000, 255.0 / 3000}, {0, 0});
  vips::VImage noise = vips::VImage::gaussnoise(4000, 3000, vips::VImage::option()->set("sigma", 8)->set("seed", seed));
  vips::VImage photo = (rg.bandjoin(rg.bandmean()) + noise).cast(VIPS_FORMAT_UCHAR);
  photo.jpegsave(path.c_str(), vips::VImage::option()->set("Q", 86));
}

double TimeCommand(const std::string& command) {
  const auto start = Clock::now();
  // A command that exits non-zero is reported, but its time is still returned.
  if (std::system(command.c_str()) != 0) std::cerr << "failed: " << command << "\n";
  return Seconds(start, Clock::now());
}

int Main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: bench_upload_driver WORK_FOLDER [COUNT]\n";
    return 1;
  }
  RegisterModelClasses();
  if (VIPS_INIT(argv[0])) return 1;
  const std::string work = WithTrailingSlash(argv[1]);
  const int count = argc > 2 ? std::atoi(argv[2]) : 50;

  shopd::ShopOptions shopOptions;
  // Port 0 lets the system pick a free port, which Port() reports once the shop has started.
  shopOptions.port = 0;
  shopOptions.dataDir = work + "shop";
  shopOptions.quiet = true;
  shopd::ShopServer shop(shopOptions);
  std::string error;
  if (!shop.Start(error)) return std::cerr << error << "\n", 1;
  // The shop serves on its own thread until Stop, and the thread is joined at the end.
  std::thread serving([&] { shop.Run(); });
  const std::string host = "127.0.0.1:" + std::to_string(shop.Port());

  const std::string program = work + "client/";
  EnsureFolder(program);
  // Registration, the template service and uploads all point at the local shop.
  WriteFileAtomically(program + "AlbumistConfig.INI",
                      "[Manage]\r\nRegUrl=" + host + "\r\nTmpService=" + host + "\r\nUploadHost=" + host + "\r\n",
                      error);
  TGlobalInfo info(program);
  TMainData data(info, DayLog(program), MessagePorts{});
  regsvc::ClientUser user;
  // Both opening the data access and logging in must succeed; otherwise the error is printed and
  // the exit status is 1.
  if (!data.OpenDataAccess(error) || !LoginToShop(info, "demo@example.com", "demo1234", user, error))
    return std::cerr << error << "\n", 1;

  // A calendar of 2000 x 1500 at scale 1: the copies are reduced to half of 4000 x 3000.
  TWorkInfo entryWork(info);
  entryWork.saveBookName = "bench";
  TBook book;
  book.BookType = 18;
  book.EditWidth = 2000;
  book.EditHeight = 1500;
  book.Scale = 1;
  BookPage& page = book.Pages.Add();
  std::string serverId;
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    // Names are numbered with two digits (photo01.jpg, photo02.jpg, ...); counts of 100 or more
    // simply get three digits.
    std::snprintf(name, sizeof name, "photo%02d.jpg", i);
    names.push_back(name);
    page.Photos.Add().PhotoSrc = name;
  }
  // The server id returned here names the cart folder and keys the card saved and read below.
  if (!AddWorkToCart(info, book, "", info.FCookieValue, serverId, error)) return std::cerr << error << "\n", 1;
  const std::string workFolder = entryWork.workid.Folder(info);
  EnsureFolder(workFolder);
  TMXMLPersistent::SaveObjToXMLFile(book, workFolder + kBookFileName, error);
  const std::string cart = entryWork.workid.CartFolder(info, serverId);
  const std::string photos = cart + kDefaultFolderName + "/";
  EnsureFolder(photos);
  std::cout << "making " << count << " photos of 4000 x 3000..." << std::endl;
  // Photo i + 1 uses seed i + 1, so every photo has its own noise.
  for (int i = 0; i < count; ++i) MakePhoto(photos + names[i], i + 1);
  data.SaveLocalCard(serverId, serverId, entryWork, book, error);
  CardRow entry;
  data.FindCard(serverId, entry, error);

  UploadWorkerOptions options;
  options.timing = UploadTiming{}.Scaled(0);
  options.userId = std::to_string(user.UserId);
  options.ticket = info.FCookieValue;
  TimingPort port(data);
  const auto start = Clock::now();
  // The upload runs to its end on this thread, so the time from start to end covers both stages.
  TUploadThread(info, DayLog(program), options, port).UploadWork(entry);
  const auto end = Clock::now();
  data.FindCard(serverId, entry, error);
  if (entry.State != kStateUploaded || !port.sendingStarted) return std::cerr << "the upload did not complete\n", 1;
  // Compression runs from the start to the first sending caption, and sending takes the rest.
  const double compress = Seconds(start, *port.sendingStarted);
  const double send = Seconds(*port.sendingStarted, end);

  // References on the same files.
  const std::string thumbs = work + "thumbs/";
  EnsureFolder(thumbs);
  // Runs one vips process per photo into the same 2000 x 1500 box at quality 75. The loop stops at
  // the first failure.
  const double vipsTime = TimeCommand("cd '" + photos + "' && for f in *.jpg; do vips thumbnail \"$f\" '" + thumbs +
                                      "'\"$f\"'[Q=75]' 2000 --height 1500 || exit 1; done");
  const std::string copies = cart + kCompressFolderName + "/";
  const std::string url = "http://" + host + kUploadPath + "?user=" + options.userId + "&storePattern=bench&fileid=";
  // Each compressed copy is posted with its file name as the file id. -f makes an HTTP error
  // status fail the loop.
  const double curlTime = TimeCommand("cd '" + copies + "' && for f in *.jpg; do curl -s -o /dev/null -f -F \"data=@$f;type=image/jpeg\" '" +
                                      url + "'\"$f\" || exit 1; done");

  auto line = [&](const char* stage, double ours, const char* reference, double theirs) {
    // Rates are photos per second; for example, 50 photos in 10 s is 5.00. A time ratio above 1
    // means albumist was slower than the reference.
    std::printf("%-12s albumist %6.2f photos/s   %-16s %6.2f photos/s   time ratio %.2f\n", stage, count / ours,
                reference, count / theirs, ours / theirs);
  };
  line("compression", compress, "vips thumbnail", vipsTime);
  line("sending", send, "curl", curlTime);
  shop.Stop();
  serving.join();
  return 0;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
