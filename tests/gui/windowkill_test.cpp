// A client killed outright in the middle of a save from the design window loses nothing: this
// program runs a client of its own in a child process, which saves a work the way a customer
// does (into the shop's cart, or exported into an archive) and is killed at a random moment of
// the save. A fresh start then finds the work folder, its row, the cart and the archive each as
// before or as after, never half written, and the work still opens.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <SQLiteCpp/SQLiteCpp.h>
#include <signal.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "foundation/fileutils.h"
#include "gui/app/editorbar.h"
#include "gui/app/guiports.h"
#include "gui/app/skinbutton.h"
#include "gui/app/skinpictures.h"
#include "gui/dialogs/exportorderdialog.h"
#include "gui/dialogs/loginform.h"
#include "gui/dialogs/namedialog.h"
#include "designwindowopen.h"
#include "model/xmlpersistent.h"
#include "store/templateload.h"
#include "store/workexport.h"
#include "store/workfiles.h"
#include "support/killmoments.h"
#include "support/noisephoto.h"
#include "walks/pageinput.h"
#include "walks/realinput.h"
#include "windowkillchild.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 20;
constexpr int kChildStartMs = 180000;
constexpr const char* kGoLine = "go";
constexpr const char* kDoneLine = "done";
constexpr const char* kOldName = "保存过的作品";

// The moments to kill at, in whole milliseconds of [0, duration).
std::vector<int> KillMomentsMs(uint32_t seed, int durationMs) {
  std::vector<int> moments;
  for (const Moment at : PickMoments(std::chrono::milliseconds(durationMs), kKills, seed))
    moments.push_back(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(at).count()));
  return moments;
}

// This program started again with the child flag, running a client of its own.
class ChildProcess {
 public:
  explicit ChildProcess(const QStringList& args) {
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QStringList{QString::fromLatin1(kWindowKillChildFlag)} + args);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
  }
  ~ChildProcess() {
    if (process.state() != QProcess::NotRunning) Kill();
  }

  // Blocks until the child said `line` (true), ended or `ms` passed; the save's clock starts when
  // it says "go".
  bool WaitForLine(const char* line, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!said.contains(QByteArray(line) + '\n')) {
      if (process.state() == QProcess::NotRunning || clock.elapsed() > ms) return false;
      process.waitForReadyRead(20);
      said += process.readAllStandardOutput();
    }
    if (std::string_view(line) == kGoLine) saveClock.start();
    return true;
  }
  // Kills the child `afterMs` into its save; false when it ended before.
  bool KillAt(int afterMs) {
    while (saveClock.elapsed() < afterMs && process.state() == QProcess::Running)
      process.waitForFinished(std::max<int>(1, static_cast<int>(afterMs - saveClock.elapsed())));
    const bool running = process.state() == QProcess::Running;
    Kill();
    return running;
  }
  qint64 SinceGo() const { return saveClock.elapsed(); }
  std::string Said() const { return said.toStdString(); }

 private:
  void Kill() {
    // Never a pid of 0 (an ended child's): kill(0, …) would hit this whole process group, the
    // test runner included.
    const auto pid = static_cast<pid_t>(process.processId());
    if (pid > 0) ::kill(pid, SIGKILL);
    process.waitForFinished(10000);
  }
  QProcess process;
  QByteArray said;
  QElapsedTimer saveClock;
};

// A fresh start of the client on the program folder: its settings and database as the next run
// finds them.
struct FreshStart {
  explicit FreshStart(const std::string& programFolder) : app(programFolder), data(app.config, app.log, app.ports) {
    std::string error;
    opened = data.OpenDataAccess(error);
    EXPECT_TRUE(opened) << error;
  }
  // The work opened as the my-works page opens it, with its document; false (with failures)
  // when a listed work does not open. Opened, its folder holds no temporary file of a write a
  // kill cut off.
  bool Opens(const std::string& workId, TBook& book) {
    CurrentWork current;
    if (!Reopen(app, data, workId, current)) return false;
    std::string error;
    const bool read = ReadBookXml(current.Get()->userWorkRoot, book, error);
    EXPECT_TRUE(read) << error;
    const std::string folder = WithTrailingSlash(current.Get()->userWorkRoot);
    for (const std::string& sub : {folder, folder + kDefaultFolderName + "/"})
      for (const auto& entry : fs::directory_iterator(sub))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path() << " was left";
    return read;
  }
  AppContext app;
  TMainData data;
  bool opened = false;
};

// Photos of several megabytes, made once: noise does not compress, so packing them takes time.
const std::vector<std::string>& BigPhotos(const std::string& folder) {
  static std::vector<std::string> made;
  if (!made.empty()) return made;
  EnsureFolder(folder);
  for (int i = 0; i < 3; ++i) {
    made.push_back(WithTrailingSlash(folder) + "big" + std::to_string(i) + ".jpg");
    WriteNoisePhoto(made.back(), 3600, 2400);
  }
  return made;
}

class WindowKill : public GuiWorld {
 protected:
  // A work from the demo template saved once as the design window saves it: its document, its
  // product description and its row. `fill` puts photos into it first.
  std::string SavedWork(const std::function<void(TWorkInfo&)>& fill = {}) {
    TWorkInfo work(app->config);
    work.ProdArgs = "t=1001,gp=98,p=101";
    work.saveBookName = kOldName;
    std::string error, xml;
    EXPECT_TRUE(LoadTemplate(*app, {1001, {}}, work, error)) << error;
    if (fill) fill(work);
    EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("Book", *work.book, xml, error)) << error;
    EXPECT_TRUE(EnsureFolder(work.userWorkRoot));
    EXPECT_TRUE(WriteBookXml(work.userWorkRoot, xml, error)) << error;
    EXPECT_TRUE(WriteProductInfo(work, error)) << error;
    EXPECT_TRUE(data->SaveLocalGood(work, *work.book, "", error)) << error;
    return work.workid.Text();
  }
  std::string WorkFolder(const std::string& workId) { return WorkId::Parse(workId)->Folder(app->config); }
  // A saved work whose photo frames all hold one of the big photos, copied into its folder.
  std::string WorkWithPhotos() {
    const std::vector<std::string>& photos = BigPhotos(dir.File("big"));
    return SavedWork([&](TWorkInfo& work) {
      EnsureFolder(work.userWorkRoot + kDefaultFolderName);
      for (const std::string& photo : photos)
        CopyFileTo(photo, work.userWorkRoot + kDefaultFolderName + "/" + fs::path(photo).filename().string(), true);
      size_t next = 0;
      for (BookPage& page : work.book->Pages)
        for (Photo& frame : page.Photos) frame.PhotoSrc = fs::path(photos[next++ % photos.size()]).filename().string();
      // Photos imported since the last save: the save copies the customer's own files into
      // "Default/" under the imported names.
      PhotoLists lists;
      for (size_t i = 0; i < photos.size(); ++i) {
        lists.localFiles.push_back(photos[i]);
        lists.imported.push_back(work.userWorkRoot + PendingName(i));
        lists.orientation.push_back("1");
        lists.scale.push_back("1");
      }
      std::string error;
      EXPECT_TRUE(WritePhotoLists(work.userWorkRoot, lists, error)) << error;
    });
  }
  static std::string PendingName(size_t i) { return "imported" + std::to_string(i) + ".jpg"; }
  // The copies of the customer's own files stand in "Default/" whole or not at all.
  void CheckImportedCopies(const std::string& workId, bool mustExist) {
    const std::vector<std::string>& photos = BigPhotos(dir.File("big"));
    for (size_t i = 0; i < photos.size(); ++i) {
      const std::string copy = WorkFolder(workId) + kDefaultFolderName + "/" + PendingName(i);
      if (FileExists(copy) || mustExist) {
        EXPECT_TRUE(FileBytes(copy) == FileBytes(photos[i])) << copy << " is not a whole copy of " << photos[i];
      }
    }
  }

  // Runs the child on `args` unkilled and returns how long its save took from the click on,
  // or -1 (with a failure).
  int MeasureSave(const QStringList& args) {
    ChildProcess child(args);
    if (!child.WaitForLine(kGoLine, kChildStartMs)) {
      ADD_FAILURE() << "the child never started its save: " << child.Said();
      return -1;
    }
    if (!child.WaitForLine(kDoneLine, kChildStartMs)) {
      ADD_FAILURE() << "the save did not end as saved: " << child.Said();
      return -1;
    }
    return static_cast<int>(child.SinceGo());
  }
  // Runs the child on `args` and kills it `atMs` into its save; false when it could not start.
  bool KillSave(const QStringList& args, int atMs) {
    ChildProcess child(args);
    if (!child.WaitForLine(kGoLine, kChildStartMs)) {
      ADD_FAILURE() << "the child never started its save: " << child.Said();
      return false;
    }
    child.KillAt(atMs);
    return true;
  }

  // One run of the child's job on a fresh work: its arguments, and the look at the files after
  // it (told whether the run went unkilled).
  struct KillRun {
    QStringList args;
    std::function<void(bool unkilled)> check;
  };
  // Runs the job once unkilled to time it, then once killed at each moment the seed draws inside
  // that time; `prepare` readies each run.
  void KillAtRandomMoments(const std::string& job, const std::function<KillRun()>& prepare) {
    const uint32_t seed = KillSeed();
    SCOPED_TRACE("ALBUMIST_KILL_SEED=" + std::to_string(seed));
    auto once = [&](int atMs) {
      if (atMs >= 0) std::cout << "killed " << atMs << " ms into the " << job << ":" << std::endl;
      const KillRun run = prepare();
      int took = 0;
      if (atMs < 0) {
        took = MeasureSave(run.args);
      } else if (!KillSave(run.args, atMs)) {
        took = -1;
      }
      SCOPED_TRACE(atMs < 0 ? std::string("unkilled") : "killed " + std::to_string(atMs) + " ms into the " + job);
      if (took >= 0) run.check(atMs < 0);
      return took;
    };
    const int duration = once(-1);
    ASSERT_GT(duration, 0);
    std::cout << "the " << job << " took " << duration << " ms; seed " << seed << std::endl;
    for (const int at : KillMomentsMs(seed, duration)) {
      once(at);
      if (HasFatalFailure()) return;
    }
  }
};

// --- the cart save --------------------------------------------------------------------------

// Works at the shop under `title`, whatever their state.
int ShopWorksTitled(const std::string& shopFolder, const std::string& title) {
  SQLite::Database db(shopFolder + "shop.db", SQLite::OPEN_READONLY);
  db.setBusyTimeout(5000);
  SQLite::Statement query(db, "SELECT COUNT(*) FROM works WHERE title = ?");
  query.bind(1, title);
  return query.executeStep() ? query.getColumn(0).getInt() : -1;
}

class CartSaveKill : public WindowKill {
 protected:
  // After a kill and a fresh start: book.xml is the old or the new document whole, the row and
  // the folder tell the same save, a cart entry stands only with its whole cart folder, the
  // shop holds the work at most once, and the work opens.
  void CheckAfterKill(const std::string& workId, const std::string& oldBook, const std::string& newName,
                      bool mustBeInCart) {
    FreshStart fresh(app->ProgramFolder());
    ASSERT_TRUE(fresh.opened);
    const std::string folder = WorkFolder(workId);
    const std::string book = FileBytes(folder + kBookFileName);
    TBook read;
    ASSERT_TRUE(fresh.Opens(workId, read)) << "the listed work no longer opens";
    const bool isOld = book == oldBook;
    const bool isNew = !read.Pages.empty() && !read.Pages[0].Texts.empty() && read.Pages[0].Texts[0].Text == newName;
    EXPECT_TRUE(isOld || isNew) << "book.xml is neither the saved nor the new document";
    LocalGoodRow row;
    std::string error;
    ASSERT_TRUE(fresh.data.FindWork(workId, row, error)) << error;
    EXPECT_TRUE(row.saveName == kOldName || row.saveName == newName) << row.saveName;
    if (row.saveName == newName) {
      EXPECT_TRUE(isNew) << "the row names the new save but book.xml is the old one";
    }

    std::vector<CardRow> cards, mine;
    ASSERT_TRUE(fresh.data.ListCards(CardSelection::All, cards, error)) << error;
    for (const CardRow& card : cards)
      if (card.WorkId == workId) mine.push_back(card);
    ASSERT_LE(mine.size(), 1u) << "the work stands in the cart twice";
    EXPECT_TRUE(!mustBeInCart || mine.size() == 1u) << "the save ended without a cart entry";
    const int atShop = ShopWorksTitled(dir.File("shop/"), newName);
    EXPECT_LE(atShop, 1) << "the shop holds the work twice";
    CheckImportedCopies(workId, mustBeInCart);
    std::cout << "  book.xml " << (isOld ? "as saved" : "new") << ", row " << (row.saveName == newName ? "new" : "as saved")
              << ", cart " << (mine.empty() ? "without" : "with") << " the work" << std::endl;
    if (!mine.empty()) {
      EXPECT_TRUE(isNew) << "a cart entry for a work whose new document was never written";
      EXPECT_EQ(mine[0].saveName, newName);
      EXPECT_EQ(atShop, 1) << "the cart entry names a work the shop does not have";
      const std::string cart = WithTrailingSlash(WorkId::Parse(workId)->CartFolder(fresh.app.config, mine[0].ServerWorkId));
      EXPECT_EQ(FileBytes(cart + kBookFileName), book) << "the cart entry stands without its whole cart folder";
      for (const std::string& photo : PhotoSourcesOf(read))
        EXPECT_TRUE(FileBytes(cart + kDefaultFolderName + "/" + photo) == FileBytes(folder + kDefaultFolderName + "/" + photo))
            << photo << " is not whole in the cart folder of its entry";
    }

    // The design window of the fresh start shows the work as book.xml holds it.
    gui::ClientSession client{fresh.app, fresh.data, {}, {}, {}};
    RecordingPageHost pageHost(client);
    ASSERT_TRUE(Reopen(fresh.app, fresh.data, workId, client.currentWork));
    std::unique_ptr<DesignerPage> page;
    const auto form = OpenDesignWindow(pageHost, page);
    ASSERT_TRUE(form) << "the work does not open in the design window";
    const auto shown = page->Book();
    ASSERT_FALSE(shown->Pages.empty() || shown->Pages[0].Texts.empty());
    EXPECT_EQ(shown->Pages[0].Texts[0].Text, read.Pages[0].Texts[0].Text);
    page.reset();
  }
};

TEST_F(CartSaveKill, AKilledCartSaveLeavesTheWorkOldOrNewAndInTheCartAtMostOnce) {
  int run = 0;
  // Each run: a fresh saved work put in the cart under a new name. Unkilled, the save ends in
  // the cart with the new document.
  KillAtRandomMoments("cart save", [&] {
    const std::string workId = WorkWithPhotos();
    const std::string oldBook = FileBytes(WorkFolder(workId) + kBookFileName);
    const std::string newName = "购物车" + std::to_string(++run);
    return KillRun{{QStringLiteral("cart"), QString::fromStdString(app->ProgramFolder()), QString::fromStdString(workId),
                    QString::fromStdString(newName)},
                   [this, workId, oldBook, newName](bool unkilled) { CheckAfterKill(workId, oldBook, newName, unkilled); }};
  });
}

// --- the export ---------------------------------------------------------------------------

// The entries of the ZIP archive at `path`, each read to its end (so its checksum is checked);
// empty (with a failure) when it does not open or an entry does not read.
std::set<std::string> ReadWholeArchive(const std::string& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    ADD_FAILURE() << path << " does not open as a ZIP archive (libzip error " << code << ")";
    return {};
  }
  std::set<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_file_t* entry = zip_fopen_index(archive, i, 0);
    char buffer[65536];
    zip_int64_t got = entry ? 1 : -1;
    while (got > 0) got = zip_fread(entry, buffer, sizeof buffer);
    if (entry) zip_fclose(entry);
    if (got < 0) {
      ADD_FAILURE() << "entry " << i << " of " << path << " does not read to its end";
      zip_discard(archive);
      return {};
    }
    names.insert(zip_get_name(archive, i, 0));
  }
  zip_discard(archive);
  return names;
}

class ExportKill : public WindowKill {
 protected:
  // After a kill and a fresh start: under the archive's name stands nothing or the whole
  // archive, and the work is as it was and opens.
  void CheckAfterKill(const std::string& workId, const TBook& before, const std::string& archive, bool mustExist) {
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(archive).parent_path()))
      leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos;
    std::cout << "  " << (FileExists(archive) ? "the archive stands" : "no archive") << ", " << leftovers
              << " temporaries beside it" << std::endl;
    if (FileExists(archive)) {
      const std::set<std::string> names = ReadWholeArchive(archive);
      std::set<std::string> expected{kOrderSheetName, kArchiveKindName, kArchiveBookName, kProductInfoFileName};
      for (const std::string& photo : BigPhotos(dir.File("big"))) expected.insert(fs::path(photo).filename().string());
      for (const std::string& name : expected) EXPECT_EQ(names.count(name), 1u) << name << " is missing from the archive";
    } else {
      EXPECT_FALSE(mustExist) << "the export wrote no archive";
    }
    CheckImportedCopies(workId, mustExist);
    FreshStart fresh(app->ProgramFolder());
    ASSERT_TRUE(fresh.opened);
    TBook after;
    ASSERT_TRUE(fresh.Opens(workId, after)) << "the exported work no longer opens";
    ASSERT_EQ(after.Pages.size(), before.Pages.size());
    for (size_t p = 0; p < before.Pages.size(); ++p) {
      ASSERT_EQ(after.Pages[p].Photos.size(), before.Pages[p].Photos.size()) << "page " << p;
      for (size_t f = 0; f < before.Pages[p].Photos.size(); ++f)
        EXPECT_EQ(after.Pages[p].Photos[f].PhotoSrc, before.Pages[p].Photos[f].PhotoSrc) << "page " << p << " frame " << f;
    }
    for (const std::string& photo : BigPhotos(dir.File("big")))
      EXPECT_TRUE(FileBytes(photo) ==
                  FileBytes(WorkFolder(workId) + kDefaultFolderName + "/" + fs::path(photo).filename().string()))
          << photo << " changed in the work folder";
  }
};

TEST_F(ExportKill, AKilledExportLeavesNoPartArchiveUnderItsNameAndTheWorkAsItWas) {
  const std::string target = dir.File("exported");
  ASSERT_TRUE(EnsureFolder(target));
  int run = 0;
  KillAtRandomMoments("export", [&] {
    const std::string workId = WorkWithPhotos();
    auto before = std::make_shared<TBook>();
    std::string error;
    EXPECT_TRUE(ReadBookXml(WorkFolder(workId), *before, error)) << error;
    const std::string orderNo = "导出" + std::to_string(++run);
    const std::string archive = WithTrailingSlash(target) + ExportArchiveName(orderNo);
    return KillRun{{QStringLiteral("export"), QString::fromStdString(app->ProgramFolder()), QString::fromStdString(workId),
                    QString::fromStdString(orderNo), QString::fromStdString(target)},
                   [this, workId, before, archive](bool unkilled) { CheckAfterKill(workId, *before, archive, unkilled); }};
  });
}

// --- the child ----------------------------------------------------------------------------

// The page host of the child: a cart save asks for the real login dialog.
class ChildHost : public RecordingPageHost {
 public:
  using RecordingPageHost::RecordingPageHost;
  bool RunLogin() override { return gui::ShowLoginDialog(Session(), nullptr, false); }
};

// Answers each dialog of the save once, as the customer does, with mouse and keys; says "done"
// at "保存成功" and the text of any other message.
class Customer {
 public:
  Customer(std::string name, std::string folder) : name(std::move(name)), folder(std::move(folder)) {
    QObject::connect(&poll, &QTimer::timeout, [this] { Look(); });
    poll.start(20);
  }
  bool done = false;
  bool failed = false;

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == answered || qobject_cast<QProgressDialog*>(modal)) return;
    answered = modal;
    const QString text = QString::fromStdString(name);
    if (auto* login = qobject_cast<gui::TLoginForm*>(modal)) {
      ReplaceText(login->EditUserName, QString::fromLatin1(kDemoUser));
      ReplaceText(login->EditPassword, QString::fromLatin1(kDemoPassword));
      Click(login->ButtonLogin);
    } else if (auto* naming = qobject_cast<gui::TEditSaveNameForm*>(modal)) {
      ReplaceText(naming->EdSaveGoodsName, text);
      Click(naming->Image1);
    } else if (auto* order = qobject_cast<gui::TExportSaveForm*>(modal)) {
      ReplaceText(order->EditOrderNo, text);
      Click(order->ButtonConfirm);
    } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
      auto* field = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = chooser->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      if (field && buttons) {
        ReplaceText(field, QString::fromStdString(folder));
        for (QAbstractButton* button : buttons->buttons())
          if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) Click(button);
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const std::string said = box->text().toStdString();
      if (said == "保存成功") {
        done = true;
        std::cout << kDoneLine << std::endl;
      } else if (said.find("是否继续?") == std::string::npos) {
        failed = true;
        std::cout << "message: " << said << std::endl;
      }
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      Click(yes ? yes : box->buttons().value(0));
    }
  }

  const std::string name, folder;
  QPointer<QWidget> answered;
  QTimer poll;
};

}  // namespace

int RunWindowKillChild(const std::vector<std::string>& args) {
  if (args.size() < 4) return 2;
  const bool cart = args[0] == "cart";
  ChildClient client(args[1]);
  if (!client.Open()) return 2;
  ChildHost host(*client.session);
  if (!Reopen(client.app, *client.data, args[2], client.session->currentWork)) return 2;
  std::unique_ptr<DesignerPage> page;
  const auto form = OpenDesignWindow(host, page);
  if (!form) return 2;
  // The upload manager is a process of its own, which this test leaves out.
  form->queueUpload = [](const std::string&) {};
  // The main window's editor bar, whose 导出 starts an export as there.
  gui::TUIImageForm skin;
  gui::EditorBar bar(skin, false);
  QObject::connect(&bar, &gui::EditorBar::exportClicked, form.get(), &gui::TDesignForm::Export);
  bar.resize(1000, 47);
  bar.show();
  if (cart && !page->RetypeText(0, QString::fromStdString(args[3]))) return 2;

  Customer customer(args[3], args.size() > 4 ? args[4] : std::string());
  std::cout << kGoLine << std::endl;
  const bool clicked = cart ? ClickElement(page->View(), {QStringLiteral("#addToCart"), {}}) : Click(bar.ImageExport());
  if (!clicked) return 2;
  WaitUntil([&] { return customer.done || customer.failed; }, kChildStartMs);
  // Whatever comes after the message settles before the window goes.
  WaitUntil([] { return false; }, 300);
  return customer.done ? 0 : 3;
}

}  // namespace albumist::test
