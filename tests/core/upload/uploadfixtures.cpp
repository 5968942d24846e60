/*
 * Builds the world every upload test runs in. The suite setup starts libvips once. Each test's
 * SetUp starts the demo shop, writes a client settings file aimed at the shop's host, opens the
 * client database and logs the demo account in, keeping the login cookie as the ticket and the
 * user id as text. MakeEntry, Row, CompressFolder, ListLines and WorkerOptions all read `info`,
 * `data`, `ticket` or `userId`, so they only work after SetUp has succeeded.
 */
#include "uploadfixtures.h"

#include <vips/vips8>

#include <fstream>
#include <sstream>

#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "model/xmlpersistent.h"
#include "services/accountoperations.h"
#include "services/httpclient.h"
#include "services/tmpoperations.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "uploadendpoint.h"

namespace albumist::test {

// VIPS_INIT returns 0 on success; the noise photos and the copies the tests inspect are written
// and read through libvips.
void UploadTest::SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("test_core_upload"), 0); }

void UploadTest::SetUp() {
  shop = std::make_unique<DemoShop>(dir.File("shop"));
  ASSERT_TRUE(shop->Started());
  const std::string host = shop->Host();
  // A small size limit so that the test photos are re-encoded, not copied.
  dir.Write("client/AlbumistConfig.INI", ClientSettingsFor(host, "CompressDefaultfilesize=2000\r\n"));
  info = std::make_unique<TGlobalInfo>(dir.File("client/"));
  log = DayLog(info->Folders().state);
  data = std::make_unique<TMainData>(*info, log, ports);
  std::string error;
  ASSERT_TRUE(data->OpenDataAccess(error)) << error;
  regsvc::ClientUser user;
  ASSERT_TRUE(LoginToShop(*info, "demo@example.com", "demo1234", user, error)) << error;
  // The cookie the login leaves on `info` is the ticket later handed to the shop cart call, the
  // workers and the managers.
  ticket = info->FCookieValue;
  userId = std::to_string(user.UserId);
}

void UploadTest::TearDown() {
  // Releases the database and then the shop, the reverse of the order SetUp made them in.
  data.reset();
  shop.reset();
}

CardRow UploadTest::MakeEntry(const EntryContents& contents) {
  TWorkInfo work(*info);
  work.saveBookName = contents.saveName;
  TBook book;
  book.BookType = contents.bookType;
  book.EditWidth = contents.editWidth;
  book.EditHeight = contents.editHeight;
  book.Scale = contents.scale;
  BookPage& page = book.Pages.Add();
  for (const auto& name : contents.photos) page.Photos.Add().PhotoSrc = name;
  std::string serverId, error;
  // The shop assigns `serverId` when the work joins its cart. The same id is then both keys of
  // SaveLocalCard and the RARID that Row looks up.
  EXPECT_TRUE(AddWorkToCart(*info, book, "", ticket, serverId, error)) << error;

  const std::string workFolder = WithTrailingSlash(work.workid.Folder(*info));
  EnsureFolder(workFolder);
  // With `writeBook` false no book file exists, so the entry has no book size to go by.
  if (contents.writeBook) {
    EXPECT_TRUE(TMXMLPersistent::SaveObjToXMLFile(book, workFolder + kBookFileName, error)) << error;
  }
  // The originals go in the cart folder's default subfolder, the same folder later deleted or
  // filled with bad files to test compression.
  const std::string photos = WithTrailingSlash(work.workid.CartFolder(*info, serverId)) + kDefaultFolderName + "/";
  EnsureFolder(photos);
  for (const auto& name : contents.photos) WriteNoisePhoto(photos + name, contents.photoWidth, contents.photoHeight);

  EXPECT_TRUE(data->SaveLocalCard(serverId, serverId, work, book, error)) << error;
  // The flag and state are set after the save, so the row starts in exactly the state the case
  // asks for.
  data->SetServerWorkUploadFlag(serverId, contents.uploadflag);
  data->SetUploadState(serverId, contents.State);
  // Reads the row back from the database instead of building it here, so the caller gets the
  // fields as stored.
  return Row(serverId);
}

CardRow UploadTest::Row(const std::string& RARID) {
  CardRow row;
  std::string error;
  EXPECT_TRUE(data->FindCard(RARID, row, error)) << error;
  return row;
}

std::string UploadTest::CompressFolder(const CardRow& entry) const {
  return EntryCartFolder(*info, entry) + kCompressFolderName + "/";
}

std::vector<std::string> UploadTest::ListLines(const CardRow& entry, const std::string& name) const {
  std::vector<std::string> lines;
  ReadListFile(CompressFolder(entry) + name, lines);
  return lines;
}

UploadWorkerOptions UploadTest::WorkerOptions() const {
  UploadWorkerOptions options;
  // Scaled(0) shrinks every pause of the worker to nothing, so retries and attempts run without
  // waiting.
  options.timing = UploadTiming{}.Scaled(0);
  options.userId = userId;
  options.ticket = ticket;
  options.photoReadTimeoutMs = 5000;
  return options;
}

}  // namespace albumist::test
