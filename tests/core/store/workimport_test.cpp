// The import of a work archive, on real ZIP files made here with libzip: the archive kinds, the
// rebuilt work folder, lists and database row, the refusals, and unpacking that never leaves the
// work folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vips/vips8>

#include "foundation/appcontext.h"
#include "foundation/codepage.h"
#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/modalprogress.h"
#include "foundation/textutils.h"
#include "imaging/imagecodec.h"
#include "model/xmlpersistent.h"
#include "services/downloadrun.h"
#include "store/archivereader.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "store/photoimport.h"
#include "store/workfiles.h"
#include "store/workimport.h"
#include "storefixtures.h"
#include "support/daylogread.h"
#include "support/loopbackserver.h"
#include "support/silentpeer.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;

// A test archive entry: its stored name, its content and, with link set, a Unix symbolic link
// whose target is the content.
struct Entry {
  std::string name;  // bytes as stored: UTF-8, or legacy code page for old archives
  std::string bytes;
  bool link = false;
};

// With ZIP_TRUNCATE an existing file at the path is replaced. zip_source_buffer with freep 0 does
// not copy the bytes, and libzip reads them only at zip_close, so the entries must stay alive
// until then; here the caller's vector does. ZIP_FL_ENC_GUESS stores the name bytes as given,
// which lets tests store legacy code page names.
void WriteZip(const std::string& path, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr) << error;
  for (const Entry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    ASSERT_NE(source, nullptr);
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0) << zip_strerror(archive);
    if (entry.link)
      zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// A failed conversion is a non-fatal expectation here, so the test goes on with whatever text came
// back.
std::string XmlOf(std::string_view root, const TMPersistent& object) {
  std::string xml, error;
  EXPECT_TRUE(TMXMLPersistent::ObjToXMLText(root, object, xml, error)) << error;
  return xml;
}

images::PixelSize SizeOf(const std::string& path) {
  images::PixelSize size;
  std::string error;
  EXPECT_TRUE(images::ReadImageSize(path, size, error)) << error;
  return size;
}

std::string FileBytesOf(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
  return bytes;
}

// The program's maker is "ACME", and every warning shown to the customer is collected in warnings.
// The sample book has one page with three photo sources. The product's maker differs from the
// program's only in letter case.
class WorkImport : public ::testing::Test {
 protected:
  WorkImport() {
    app.config.FManuInfo = "ACME";
    app.ports.warning = [this](const std::string& message, const std::string&) { warnings.push_back(message); };
    std::string error;
    EXPECT_TRUE(data.OpenDataAccess(error)) << error;

    book.BookTitle = "我的相册";
    book.BookType = 101;  // an album kind: the box is half the edit width
    book.EditWidth = 800;
    book.EditHeight = 300;
    book.Scale = 0.25;  // 3 x 0.25: the scale folder "0.75"
    BookPage& page = book.Pages.Add();
    page.Photos.Add().PhotoSrc = "p1.jpg";
    page.Photos.Add().PhotoSrc = "p2.jpgRFLIP3";
    page.Photos.Add().PhotoSrc = "../p1.jpgRFLIP1";  // never followed out of the folder
    product.prod_id = 42;
    product.prodinfo_name = "照片书";
    product.ManuInfo = "acme";  // letter case does not matter
    product.templateid = 7;
    templateBook.BookTitle = "模板";
    templateBook.BookType = 101;

    // Two real JPEGs, 1200x900 and 400x200, are written to the temporary folder and copied into
    // the archives.
    WriteJpeg(dir.File("p1.jpg"), 1200, 900);
    WriteJpeg(dir.File("p2.jpg"), 400, 200);
  }

  // The entries of an archive as this client exports it.
  std::vector<Entry> CurrentKindEntries() const {
    // The order of the entries matters: tests replace or remove entries by index (1 is book.tyn, 2
    // is productinfo.xml). The upgrade number carries spaces around it, and the template file is
    // named after templateid 7.
    return {{"upgrade.txt", " 1 "},
            {"book.tyn", XmlOf("Book", book)},
            {"productinfo.xml", std::string(kUtf8Bom) + XmlOf("TProductInfo", product)},
            {"7.xml", std::string(kUtf8Bom) + XmlOf("Book", templateBook)},
            {"备注.txt", "remark"},
            {"p1.jpg", dir.Read("p1.jpg")},
            {"p2.jpg", dir.Read("p2.jpg")}};
  }

  // Writes the archive into the temporary folder and returns its path; calling it again with the
  // same name overwrites the earlier archive.
  std::string Archive(const std::vector<Entry>& entries, const std::string& name = "work.zip") const {
    WriteZip(dir.File(name), entries);
    return dir.File(name);
  }

  // Fills in a default work name, the archive path and the fixture's catalogue, so each test only
  // sets the options it cares about.
  bool Import(const std::string& archive, std::unique_ptr<TWorkInfo>& work, std::string& error,
              WorkImportOptions options = {}) {
    if (options.workName.empty()) options.workName = "我的作品";
    options.archivePath = archive;
    options.catalogue = catalogue;
    return ImportWork(app, data, options, work, error);
  }

  // Nothing of a failed import stays: no work folder, no row.
  void ExpectNothingLeft() {
    // The work root may be absent or empty, but it must hold no folder, and the database must list
    // no work.
    std::error_code ec;
    const std::string works = dir.File("UserData/Work");
    EXPECT_TRUE(!fs::exists(works) || fs::is_empty(works)) << works;
    std::vector<LocalGoodRow> rows;
    std::string error;
    ASSERT_TRUE(data.ListWorks(WorksQuery(), rows, error)) << error;
    EXPECT_TRUE(rows.empty());
  }

  // Fields are built in declaration order: app needs dir's path, and data needs app's config, log
  // and ports.
  TempDir dir;
  AppContext app{dir.Path()};
  TMainData data{app.config, app.log, app.ports};
  std::vector<std::string> warnings;
  TBook book;
  TBook templateBook;
  TProductInfo product;
  std::shared_ptr<TProductsInfo> catalogue = std::make_shared<TProductsInfo>();
};

TEST_F(WorkImport, AnExportedArchiveBecomesALocalWorkWithListsCopiesAndRow) {
  ProductModel& row = AddProduct(*catalogue, 42, 101, 0, "照片书");
  row.strParm = "pages=20";
  row.prod_price = 99.5;
  // The shop's resources: what the document and the template use is fetched when missing.
  std::mutex mutex;
  std::set<std::string> asked;
  httplib::Server shop;
  // The fake shop answers every request with a small body and records the key parameter, so the
  // test can see which resources the import asked for.
  shop.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    asked.insert(request.get_param_value("key"));
    response.set_content("picture", "image/png");
  });
  LoopbackServer server(shop);
  app.config.FTempLateUrl = server.Url("/tmp");
  app.config.FFontsUrl = server.Url("/fonts/");
  // The background is used by the document and the stamp by the template; both must be fetched.
  // The fetched background is stored under the template path in a folder for the book's scale,
  // 0.25 written as "0.2500", and the name's leading digits are split into nested folders of four,
  // two, two and two digits.
  book.Pages[0].BackgroundImage = "2024010203bookbg";
  templateBook.Pages.Add().Stamps.Add().StampSource = "2024010203stamp";
  TFontsClass fonts;
  fonts.fonts.Add().FontName = "宋体";
  std::string error;
  ASSERT_TRUE(SaveServerFonts(app.config, fonts, error)) << error;

  std::unique_ptr<TWorkInfo> work;
  ASSERT_TRUE(Import(Archive(CurrentKindEntries()), work, error)) << error;
  EXPECT_TRUE(asked.count("2024010203bookbg"));
  EXPECT_TRUE(asked.count("2024010203stamp"));
  EXPECT_TRUE(FileExists(app.config.FTemplatePath + "/0.2500/2024/01/02/03/bookbg"));
  ASSERT_TRUE(work);
  const std::string folder = dir.File("UserData/Work/" + work->workid.Text() + "/");
  EXPECT_EQ(work->userWorkRoot, folder);
  // The imported work opens in edit mode. Its GoodType comes from the book type, and its name
  // comes from the options, not the product. The product arguments and price come from the
  // matching catalogue row.
  EXPECT_EQ(work->workmode, twEdit);
  EXPECT_EQ(work->GoodType, 101);
  EXPECT_EQ(work->saveBookName, "我的作品");
  EXPECT_EQ(work->ProdArgs, "pages=20");
  EXPECT_EQ(work->price, 99.5);
  ASSERT_TRUE(work->book);
  EXPECT_EQ(work->book->BookTitle, "我的相册");
  EXPECT_EQ(work->productinfo.prodinfo_name, "照片书");

  const std::string bookXml = FileBytesOf(folder + "book.xml");
  EXPECT_TRUE(StartsWith(bookXml, kUtf8Bom));
  EXPECT_TRUE(EndsWith(bookXml, "\r\n"));
  EXPECT_NE(bookXml.find("我的相册"), std::string::npos);
  // The template goes to the local template XML folder byte for byte, mark included.
  EXPECT_EQ(FileBytesOf(app.config.FLocalTemplateDirRoot + "XML/7.xml"),
            std::string(kUtf8Bom) + XmlOf("Book", templateBook));
  EXPECT_TRUE(FileExists(folder + "备注.txt"));

  // Full-size copies under their own names; reduced ones in the scale folder, into the half-width box.
  EXPECT_TRUE(FileExists(folder + "Default/p1.jpg"));
  EXPECT_TRUE(FileExists(folder + "Default/p2.jpg"));
  // The reduction box here is 400x300: half the edit width of 800, and the edit height. p1
  // (1200x900) shrinks by a factor of 3 to 400x300, and p2 (400x200) already fits and keeps its
  // size.
  EXPECT_EQ(SizeOf(folder + "0.75/p1.jpg"), (images::PixelSize{400, 300}));
  EXPECT_EQ(SizeOf(folder + "0.75/p2.jpg"), (images::PixelSize{400, 200}));

  PhotoLists lists;
  ASSERT_TRUE(ReadPhotoLists(folder, lists));
  // The lists name copies at the folder root and in the scale folder, one per photo entry, in
  // archive order.
  EXPECT_EQ(lists.localFiles, (std::vector<std::string>{folder + "p1.jpg", folder + "p2.jpg"}));
  EXPECT_EQ(lists.imported, (std::vector<std::string>{folder + "0.75/p1.jpg", folder + "0.75/p2.jpg"}));
  // The archive carries no orientation: every photo is upright.
  EXPECT_EQ(lists.orientation, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(lists.scale.size(), 2u);

  // "RFLIP3": the reduced copy turned three quarters clockwise, so its top-right corner (red
  // high, green low in the pattern) is now top-left.
  const std::string turned = folder + "0.75/rflip3/p2.jpg";
  // A 400x200 copy turned a quarter turn becomes 200x400. It is stored in an rflip3 subfolder of
  // the scale folder, and pixel (3,3) is sampled from its top-left corner.
  ASSERT_EQ(SizeOf(turned), (images::PixelSize{200, 400}));
  std::vector<double> corner = vips::VImage::new_from_file(turned.c_str()).getpoint(3, 3);
  EXPECT_GT(corner[0], 100) << corner[1];
  EXPECT_LT(corner[1], 40);
  // The RFLIP1 mark belongs only to the climbing source, which is never followed, so no rflip1
  // folder appears.
  EXPECT_FALSE(fs::exists(folder + "0.75/rflip1"));

  LocalGoodRow stored;
  ASSERT_TRUE(data.FindWork(work->workid.Text(), stored, error)) << error;
  EXPECT_EQ(stored.saveName, "我的作品");
  EXPECT_EQ(stored.productId, 42);
  EXPECT_EQ(stored.ProdArgs, "pages=20");
  // No Base64Image.txt in the archive: no cover picture.
  EXPECT_TRUE(stored.pic.empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(WorkImport, AnOlderArchiveIsReadInTheLegacyCodePage) {
  const std::string gbkName = ToLegacyCodePage("照片.jpg", "GBK");
  // Guards the test itself: if the conversion left the name unchanged, the archive would not
  // exercise legacy decoding.
  ASSERT_NE(gbkName, "照片.jpg");
  const std::string cover = PngBytes(8, 8);
  std::vector<Entry> entries = {
      {"book.tyn", ToLegacyCodePage(XmlOf("Book", book), "GBK")},
      {"productinfo.xml", ToLegacyCodePage(XmlOf("TProductInfo", product), "GBK")},
      {"7.xml", ToLegacyCodePage(XmlOf("Book", templateBook), "GBK")},
      {ToLegacyCodePage("备注.txt", "GBK"), ToLegacyCodePage("请尽快发货", "GBK")},
      {gbkName, dir.Read("p2.jpg")},
      {"Base64Image.txt", std::string(kUtf8Bom) + "iVBORw0KGgo" /* not a whole picture */}};
  // One pass has no upgrade.txt and one has a non-integer upgrade text; both must be read as the
  // older kind.
  for (const char* kindText : {"", "new"}) {
    SCOPED_TRACE(kindText);
    std::vector<Entry> archiveEntries = entries;
    if (*kindText) archiveEntries.push_back({"upgrade.txt", kindText});  // not an integer: the older kind
    std::unique_ptr<TWorkInfo> work;
    std::string error;
    // The cover text is not a whole picture, yet the import still succeeds.
    ASSERT_TRUE(Import(Archive(archiveEntries), work, error)) << error;
    const std::string folder = work->userWorkRoot;
    EXPECT_EQ(work->book->BookTitle, "我的相册");
    EXPECT_EQ(work->productinfo.prodinfo_name, "照片书");
    EXPECT_NE(FileBytesOf(folder + "book.xml").find("我的相册"), std::string::npos);
    const std::string productXml = FileBytesOf(folder + "productinfo.xml");
    EXPECT_TRUE(StartsWith(productXml, kUtf8Bom));
    EXPECT_NE(productXml.find("照片书"), std::string::npos);
    const std::string templateXml = FileBytesOf(app.config.FLocalTemplateDirRoot + "XML/7.xml");
    EXPECT_TRUE(StartsWith(templateXml, kUtf8Bom));
    EXPECT_NE(templateXml.find("模板"), std::string::npos);
    EXPECT_TRUE(FileExists(folder + "备注.txt"));
    // The GBK-stored names come out as UTF-8 file names, and the product and template files are
    // rewritten as UTF-8 with a mark.
    EXPECT_TRUE(FileExists(folder + "Default/照片.jpg"));
    PhotoLists lists;
    ASSERT_TRUE(ReadPhotoLists(folder, lists));
    EXPECT_EQ(lists.imported, std::vector<std::string>{folder + "0.75/照片.jpg"});
  }
}

// Refusals are told in the customer's words; a technical cause (the ZIP library's, the XML
// reader's) is in the day log, never in the message box.
TEST_F(WorkImport, RefusalsTellWhyInChineseAndLeaveNothingBehind) {
  // foreign carries another maker, so the work belongs elsewhere. noBook lacks book.tyn, and
  // brokenBook holds unfinished XML. garbage is plain text under a .zip name.
  std::vector<Entry> foreign = CurrentKindEntries();
  product.ManuInfo = "Other Maker";
  foreign[2].bytes = XmlOf("TProductInfo", product);
  std::vector<Entry> noBook = CurrentKindEntries();
  noBook.erase(noBook.begin() + 1);
  std::vector<Entry> brokenBook = CurrentKindEntries();
  brokenBook[1].bytes = "<Book><Pages>";
  const std::string garbage = dir.Write("garbage.zip", "this is no archive");
  struct Case {
    std::string name, archive, expected;
    const char* logged;  // a part of the technical cause in the log; null: nothing logged
  } cases[] = {
      {"我的作品", Archive(foreign, "foreign.zip"), kForeignWork, nullptr},
      {"我的作品", Archive(noBook, "nobook.zip"), kArchiveWithoutBook, nullptr},
      {"我的作品", Archive(brokenBook, "broken.zip"), kBrokenBook, "book"},
      {"我的作品", garbage, std::string(kUnpackErrorPrefix) + kUnpackUnreadable, "zip"},
      {"我的作品", dir.File("absent.zip"), kArchiveMissing, nullptr},
      {"我的作品", "", kArchivePathEmpty, nullptr},
      {"", Archive(CurrentKindEntries()), kWorkNameEmpty, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    warnings.clear();
    // The day log is counted before each case, so a logged cause must add exactly one line.
    const size_t logged = DayLogLines(dir.Path()).size();
    std::unique_ptr<TWorkInfo> work;
    std::string error;
    WorkImportOptions options;
    options.workName = c.name;
    options.archivePath = c.archive;
    // ImportWork is called directly, so these options carry no catalogue.
    ASSERT_FALSE(ImportWork(app, data, options, work, error));
    EXPECT_FALSE(work);
    EXPECT_EQ(error, c.expected);
    // Each refusal is also shown once as a warning, with the same text as the returned error.
    EXPECT_EQ(warnings, std::vector<std::string>{error});
    const std::vector<std::string> lines = DayLogLines(dir.Path());
    if (c.logged) {
      ASSERT_EQ(lines.size(), logged + 1);
      // A logged line holds the customer's message, then "，原因：", then the technical cause, matched
      // here without regard to letter case.
      EXPECT_NE(lines.back().find(c.expected + "，原因："), std::string::npos) << lines.back();
      EXPECT_NE(ToLowerAscii(lines.back()).find(c.logged), std::string::npos) << lines.back();
    } else {
      EXPECT_EQ(lines.size(), logged);
    }
    ExpectNothingLeft();
  }
}

// Dialogs that run as usual on the test's main thread, except that the one named `caption` has
// its cancel control pressed once its progress reaches `position` (0: as soon as it is up).
class CancelledDialog : public ModalProgress {
 public:
  // Wraps a WaitingProgress driven by the main-thread pump and forwards every call to it. The
  // cancel callback of the latest Run is kept so that Press can call it later.
  CancelledDialog(MainThreadPump& pump, std::string caption, int position)
      : caption(std::move(caption)), position(position), inner(&pump) {}
  void Run(const std::string& shown, const std::function<void()>& start,
           const std::function<void()>& cancel) override {
    cancelAction = cancel;
    // Only a dialog whose caption matches gets cancelled; every other dialog runs normally.
    ours = shown == caption;
    inner.Run(shown, [&] {
      start();
      if (ours && position == 0) Press();
    }, cancel);
  }
  void Show(const ProgressState& state) override {
    inner.Show(state);
    // With a positive position, cancel is pressed at the first report that reaches it.
    if (ours && position > 0 && state.position >= position) Press();
  }
  void Close() override { inner.Close(); }

 private:
  void Press() {
    // The flag makes sure cancel is pressed only once, however many reports follow.
    if (pressed) return;
    pressed = true;
    cancelAction();
  }
  const std::string caption;
  const int position;
  bool ours = false;
  bool pressed = false;
  std::function<void()> cancelAction;
  WaitingProgress inner;
};

// Whichever of its progress dialogs the customer cancels (the catalogue's products, the photos,
// the template resources), the import ends as cancelled and takes back its folder and row.
TEST_F(WorkImport, CancellingAnyOfItsProgressDialogsUndoesTheImport) {
  // Two catalogue rows make the products dialog report progress. The template's stamp needs a
  // download from the silent peer, which keeps the resource dialog up to be cancelled.
  AddProduct(*catalogue, 42, 101, 0, "照片书").strParm = "pages=20";
  AddProduct(*catalogue, 43, 101, 1, "台历");
  SilentPeer hangingShop;
  app.config.FTempLateUrl = hangingShop.Url("/tmp");
  templateBook.Pages.Add().Stamps.Add().StampSource = "2024010203stamp";
  std::vector<Entry> entries = CurrentKindEntries();
  // A third photo means that cancelling at the first listed photo still leaves photos that were
  // not yet reduced.
  WriteJpeg(dir.File("p3.jpg"), 600, 400);
  entries.push_back({"p3.jpg", dir.Read("p3.jpg")});
  const std::string archive = Archive(entries);
  MainThreadPump pump;
  app.mainThread = pump.Port();
  struct Case {
    const char* caption;
    int position;
    const char* error;
  } cases[] = {
      {kLoadingProductsPrompt, 0, kProductsCancelled},
      // When the first of three photos is listed: the others are dropped, whether reduced or not.
      {kImportDialogPrompt, 1, kPhotosCancelled},
      {kDownloadCaption, 0, kResourcesCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    warnings.clear();
    // Each dialog the import opens gets a fresh CancelledDialog; only the one with this case's
    // caption is cancelled.
    app.progressDialogs = [&] { return std::make_unique<CancelledDialog>(pump, c.caption, c.position); };
    WorkImportOptions options;
    // Photos are reduced by a single worker.
    options.photoWorkers = 1;
    std::unique_ptr<TWorkInfo> work;
    std::string error;
    EXPECT_FALSE(Import(archive, work, error, options));
    EXPECT_FALSE(work);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(warnings, std::vector<std::string>{error});
    ExpectNothingLeft();
  }
}

// A photo that cannot be reduced leaves the work imported, and the customer is told, once, which
// photo to add again; the lists hold the others.
TEST_F(WorkImport, APhotoThatCannotBeImportedIsNamedAndTheRestIsImported) {
  std::vector<Entry> entries = CurrentKindEntries();
  entries.push_back({"broken.jpg", "not a picture"});
  std::unique_ptr<TWorkInfo> work;
  std::string error;
  ASSERT_TRUE(Import(Archive(entries), work, error)) << error;
  ASSERT_TRUE(work);
  // The warning is the intro text, a newline, and the name of each photo that failed, here only
  // broken.jpg.
  EXPECT_EQ(warnings, std::vector<std::string>{std::string(kPhotosMissingIntro) + "\nbroken.jpg"});
  PhotoLists lists;
  ASSERT_TRUE(ReadPhotoLists(work->userWorkRoot, lists));
  EXPECT_EQ(lists.localFiles,
            (std::vector<std::string>{work->userWorkRoot + "p1.jpg", work->userWorkRoot + "p2.jpg"}));
  bool causeLogged = false;
  // The technical cause of the failed photo is logged with its name.
  for (const std::string& line : DayLogLines(dir.Path())) causeLogged |= line.find("broken.jpg") != std::string::npos;
  EXPECT_TRUE(causeLogged);
  LocalGoodRow stored;
  EXPECT_TRUE(data.FindWork(work->workid.Text(), stored, error)) << error;
}

// An empty product dataset: the catalogue is read on a worker while the main thread runs the
// progress dialog (its reports arrive there), and the program's own dataset, which the catalogue
// page owns, is not touched.
TEST_F(WorkImport, TheProductIsLookedUpUnderAProgressDialogWhileTheMainThreadRuns) {
  // 41 products, with the wanted one last, so the lookup reports progress for each row before it
  // finds it.
  for (int i = 0; i < 40; ++i) AddProduct(*catalogue, 100 + i, 101, i, "相册" + std::to_string(i));
  AddProduct(*catalogue, 42, 101, 50, "照片书").strParm = "pages=20";
  MainThreadPump pump;
  app.mainThread = pump.Port();
  struct Shown {
    ProgressState state;
    bool onMainThread;
  };
  std::mutex mutex;
  std::vector<Shown> shown;
  const std::thread::id mainThread = std::this_thread::get_id();
  // Remembers the caption from Run so that each progress report can be tagged with the dialog it
  // belongs to.
  class RecordingDialog : public WaitingProgress {
   public:
    RecordingDialog(MainThreadPump& pump, std::function<void(const std::string&, const ProgressState&)> record)
        : WaitingProgress(&pump), record(std::move(record)) {}
    void Run(const std::string& caption, const std::function<void()>& start,
             const std::function<void()>& cancel) override {
      shownCaption = caption;
      WaitingProgress::Run(caption, start, cancel);
    }
    void Show(const ProgressState& state) override {
      WaitingProgress::Show(state);
      record(shownCaption, state);
    }

   private:
    std::string shownCaption;
    std::function<void(const std::string&, const ProgressState&)> record;
  };
  app.progressDialogs = [&] {
    return std::make_unique<RecordingDialog>(pump, [&](const std::string& caption, const ProgressState& state) {
      // Only the products dialog's reports are kept; the lock guards the vector in case a report
      // arrives off the main thread.
      if (caption != kLoadingProductsPrompt) return;
      std::lock_guard lock(mutex);
      shown.push_back({state, std::this_thread::get_id() == mainThread});
    });
  };

  std::unique_ptr<TWorkInfo> work;
  std::string error;
  ASSERT_TRUE(Import(Archive(CurrentKindEntries()), work, error)) << error;
  EXPECT_EQ(work->ProdArgs, "pages=20");
  // Every report has to arrive on the main thread with the same maximum and prompt, and there must
  // be at least two.
  ASSERT_GE(shown.size(), 2u);
  for (const Shown& s : shown) {
    EXPECT_EQ(s.state.maximum, 41);
    EXPECT_EQ(s.state.prompt, kLoadingProductsPrompt);
    EXPECT_TRUE(s.onMainThread);
  }
  EXPECT_EQ(shown.back().state.position, 42);  // counted from 1, one a product
  // The program's own dataset was never opened by the lookup.
  EXPECT_FALSE(data.DatasetCurrent());
}

TEST_F(WorkImport, EntriesLandByBareNameAndLinksAreNeverMade) {
  std::vector<Entry> entries = CurrentKindEntries();
  // Climbing, absolute and drive-letter names, a nested path, a symbolic link, a "C:.." name and a
  // folder entry.
  entries.push_back({"../../../escape1.txt", "one"});
  entries.push_back({dir.File("escape2.txt"), "two"});
  entries.push_back({"C:\\escape3.txt", "three"});
  entries.push_back({"photos/sub/p3.jpg", dir.Read("p2.jpg")});
  entries.push_back({"p1link.jpg", "/etc/passwd", true});
  entries.push_back({"C:..", "dots"});
  entries.push_back({"folder/", ""});
  std::unique_ptr<TWorkInfo> work;
  std::string error;
  ASSERT_TRUE(Import(Archive(entries), work, error)) << error;
  const std::string folder = work->userWorkRoot;
  for (const char* name : {"escape1.txt", "escape2.txt", "escape3.txt"}) {
    // Each escaping name lands by its bare name inside the work folder, and nothing appears at the
    // place it pointed to.
    EXPECT_TRUE(FileExists(folder + name)) << name;
    EXPECT_FALSE(fs::exists(dir.File(name))) << name;
  }
  EXPECT_EQ(FileBytesOf(folder + "escape3.txt"), "three");
  EXPECT_TRUE(FileExists(folder + "p3.jpg"));
  // symlink_status is used so that even a dangling link at that name would be found.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "p1link.jpg")));
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    EXPECT_FALSE(entry.is_symlink()) << entry.path();
    // No ".part-" file is left anywhere in the work folder.
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
  }
  // Everything the import wrote is inside the program folder's work and template folders.
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    // Only these names may sit at the top of the program folder after the import.
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "UserData" || name == "Template" || name == "Data" || name == "Log" || name == kDownloadErrorFile ||
                EndsWith(name, ".zip") || EndsWith(name, ".jpg"))
        << name;
  }
}

// Entries the unpacking skips are named in readable text whatever bytes their names were stored
// in: an old client's code page is decoded, bytes of no encoding become U+FFFD.
TEST_F(WorkImport, SkippedEntriesAreNamedInReadableText) {
  const std::string archive = dir.File("names.zip");
  // One plain entry, followed by a GBK-named link, a GBK-named entry ending in "\..", and a link
  // whose name bytes are in no encoding.
  WriteZip(archive, {{"kept.txt", "kept"},
                     {ToLegacyCodePage("链接.jpg", "GBK"), "/etc/passwd", true},
                     {ToLegacyCodePage("照片\\..", "GBK"), "dots"},
                     {"\xff\xfe\x80.jpg", "/etc/passwd", true}});
  EnsureFolder(dir.File("out"));
  std::vector<std::string> unpacked;
  std::string error;
  // Unpacking with GBK as the fallback code page keeps one file and skips three, so the outcome is
  // Partial, not success or failure.
  ASSERT_EQ(UnpackFlat(archive, dir.File("out"), "GBK", UnpackLimits{}, unpacked, error), UnpackOutcome::Partial);
  EXPECT_EQ(unpacked.size(), 1u);
  EXPECT_TRUE(IsValidUtf8(error)) << error;
  // The error names each skipped entry in UTF-8; the undecodable name shows as U+FFFD.
  for (const char* named : {"链接.jpg", "照片\\..", "\xEF\xBF\xBD"}) EXPECT_NE(error.find(named), std::string::npos) << error;
}

TEST_F(WorkImport, OversizedArchivesAreRefusedBeforeAnythingIsWritten) {
  std::vector<Entry> big = CurrentKindEntries();
  // 300000 bytes unpacked exceed the 200000-byte bound even though the archive itself is small.
  big.push_back({"filler.bin", std::string(300000, 'x')});  // compresses to almost nothing
  std::vector<Entry> many = CurrentKindEntries();
  // 7 entries plus 19994 more make 20001, one over the default bound of 20000 entries.
  for (int i = 0; i < 20001 - 7; ++i) many.push_back({"e" + std::to_string(i) + ".txt", ""});
  struct Case {
    std::string archive;
    UnpackLimits limits;
    std::string expected;
  } cases[] = {
      {Archive(big, "big.zip"), {200000, 20000}, "导入文件解压后过大（超过 200000 字节），不予导入"},
      {Archive(CurrentKindEntries(), "few.zip"), {uint64_t(4) << 30, 5}, "导入文件的条目过多（超过 5 个），不予导入"},
      // The default bounds.
      {Archive(many, "many.zip"), {}, "导入文件的条目过多（超过 20000 个），不予导入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    WorkImportOptions options;
    options.limits = c.limits;
    std::unique_ptr<TWorkInfo> work;
    std::string error;
    EXPECT_FALSE(Import(c.archive, work, error, options));
    EXPECT_EQ(error, c.expected);
    ExpectNothingLeft();
  }
}

TEST_F(WorkImport, ToolPrintsTheNewWorkIdOrTheReason) {
  // Skips when the command-line tool is not built. The tool reads the maker from the INI file in
  // the program folder.
  if (!ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
  dir.Write("AlbumistConfig.INI", "[Manage]\r\nManuInfo=ACME\r\n");
  const std::string archive = Archive(CurrentKindEntries());
  ToolResult done = RunTool({"--program-folder", dir.Path(), "import-work", "作品", archive});
  ASSERT_EQ(done.exitCode, 0) << done.err;
  // On success the tool exits 0 and prints only the new work id, which must parse as a work id and
  // have a book.xml in its folder.
  const std::string id = Trim(done.out);
  EXPECT_TRUE(WorkId::Parse(id).has_value()) << done.out;
  EXPECT_TRUE(FileExists(dir.File("UserData/Work/" + id + "/book.xml")));

  ToolResult refused = RunTool({"--program-folder", dir.Path(), "import-work", "作品", dir.File("absent.zip")});
  // On refusal the tool exits 1 and prints the customer's message on standard error.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(kArchiveMissing), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace albumist::test
