// The upload manager's window on the offscreen platform: caption, the task grid's columns,
// texts and colours, the tray menu, hiding instead of closing, and texts over the local link.
// The core headers come first: the image library's headers must not see Qt's keyword macros.
#include "foundation/appcontext.h"
#include "store/maindata.h"
#include "store/workinfo.h"
#include "upload/uploadmanager.h"
#include "upload/uploadworker.h"
#include "services/tmpoperations.h"

#include "gui/upload/uploadtaskform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWindow>
#include <QGroupBox>
#include <QHeaderView>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <optional>

#include "gui/upload/uploadlink.h"
#include "guiworld.h"
#include "shopsupport/demoshop.h"
#include "support/refusingport.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist {
namespace {

class UploadTaskFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing listens at any of the shop's addresses: nothing here gets as far as sending.
    dir.Write("AlbumistConfig.INI", test::ClientSettingsFor(test::RefusingHost()));
    context = std::make_unique<AppContext>(dir.Path());
    TMainData data(context->config, context->log, context->ports);
    std::string error;
    ASSERT_TRUE(data.OpenDataAccess(error)) << error;
    const std::pair<int, int> rows[] = {{0, 0}, {-1, 3}, {2, 0}, {3, 1}, {1, 1}, {0, -2}};
    int key = 100;
    for (const auto& [state, flag] : rows) {
      TWorkInfo work(context->config);
      work.saveBookName = "作品" + std::to_string(key);
      ASSERT_TRUE(data.SaveLocalCard(std::to_string(key), std::to_string(key), work, TBook(), error)) << error;
      data.SetServerWorkUploadFlag(std::to_string(key), flag);
      data.SetUploadState(std::to_string(key), state);
      ++key;
    }
  }

  std::vector<QString> VisibleHeaders(QTableWidget* grid) {
    std::vector<QString> labels;
    for (int visual = 0; visual < grid->columnCount(); ++visual) {
      const int c = grid->horizontalHeader()->logicalIndex(visual);
      if (!grid->isColumnHidden(c)) labels.push_back(grid->horizontalHeaderItem(c)->text());
    }
    return labels;
  }

  const std::string& DataFolder() const { return context->config.Folders().data; }

  test::TempDir dir;
  std::unique_ptr<AppContext> context;
};

TEST_F(UploadTaskFormTest, ShowsTheUnfinishedEntriesWithTheirStatesAndColours) {
  gui::THttpUploadTaskForm form(*context, {});
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("上传任务列表"));
  EXPECT_EQ(form.objectName(), QStringLiteral("THttpUploadTaskForm"));
  EXPECT_EQ(form.size(), QSize(416, 386));
  EXPECT_EQ(form.ProgressBox()->title(), QStringLiteral("当前任务"));

  QTableWidget* grid = form.Grid();
  EXPECT_EQ(VisibleHeaders(grid), (std::vector<QString>{"作品名称", "状态", "制作时间"}));
  ASSERT_EQ(grid->rowCount(), 4) << "uploaded and never-queued entries are not listed";
  const QString names[] = {"作品100", "作品101", "作品102", "作品103"};
  const QString states[] = {"未上传", "上传失败", "上传中", "上传取消"};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(grid->item(r, 1)->text(), names[r]);
    EXPECT_EQ(grid->item(r, 3)->text(), states[r]);
  }
  EXPECT_EQ(grid->item(1, 1)->background().color(), QColor(Qt::red));
  EXPECT_EQ(grid->item(2, 1)->foreground().color(), QColor(0x87, 0xce, 0xeb));
  EXPECT_EQ(grid->item(3, 1)->foreground().color(), QColor(Qt::magenta));
  EXPECT_EQ(grid->item(0, 1)->background().style(), Qt::NoBrush);

  // The screenshot for a look under a real X server (xvfb-run with QT_QPA_PLATFORM=xcb).
  if (qEnvironmentVariableIsSet("ALBUMIST_UPLOAD_SCREENSHOT")) {
    QTest::qWait(200);
    form.grab().save(qEnvironmentVariable("ALBUMIST_UPLOAD_SCREENSHOT"));
  }
}

TEST_F(UploadTaskFormTest, TrayMenuTogglesTheWindowAndClosingOnlyHidesIt) {
  gui::THttpUploadTaskForm form(*context, {});
  form.show();
  ASSERT_NE(form.TrayMenu(), nullptr);
  const QList<QAction*> actions = form.TrayMenu()->actions();
  ASSERT_EQ(actions.size(), 5);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("显示主界面"));
  EXPECT_FALSE(actions[0]->isVisible());
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), QStringLiteral("上传任务"));
  EXPECT_TRUE(actions[3]->isSeparator());
  EXPECT_EQ(actions[4]->text(), QStringLiteral("退出"));

  // Where the window appears is the window manager's choice: an ordinary window, transient for
  // nothing (a tool window would be, for the whole program), never moved by us.
  EXPECT_EQ(form.windowHandle()->type(), Qt::Window);
  EXPECT_EQ(form.windowHandle()->transientParent(), nullptr);
  EXPECT_FALSE(form.testAttribute(Qt::WA_Moved));

  form.close();
  EXPECT_FALSE(form.isVisible()) << "closing hides";
  actions[2]->trigger();
  EXPECT_TRUE(form.isVisible());
  actions[2]->trigger();
  EXPECT_FALSE(form.isVisible());
  Q_EMIT form.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(form.isVisible()) << "a left click shows it";
}

TEST_F(UploadTaskFormTest, TextsOverTheLinkShowTheWindowOrQueueTheKey) {
  gui::THttpUploadTaskForm form(*context, {});
  ASSERT_TRUE(form.Listening());
  EXPECT_FALSE(form.isVisible());
  ASSERT_TRUE(gui::SendToUploadManager(DataFolder(), "0"));
  QTRY_VERIFY_WITH_TIMEOUT(form.isVisible(), 2000);
  EXPECT_TRUE(form.Manager().uploadList.empty());

  form.hide();
  ASSERT_TRUE(gui::SendToUploadManager(DataFolder(), "101"));
  ASSERT_TRUE(gui::SendToUploadManager(DataFolder(), "101"));
  // Texts are taken in the order sent: once the third has arrived, the duplicate has been seen.
  ASSERT_TRUE(gui::SendToUploadManager(DataFolder(), "102"));
  const std::vector<std::string>& queued = form.Manager().uploadList;
  QTRY_VERIFY_WITH_TIMEOUT(std::count(queued.begin(), queued.end(), "102") == 1, 2000);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(std::count(queued.begin(), queued.end(), "101"), 1) << "the same key is queued once";
  EXPECT_EQ(queued.size(), 2u);
}

// Two data roots under one program folder (ALBUMIST_DATA_ROOT set apart) each get their own
// manager: a text for one root reaches only that root's manager, and the second manager to
// start does not take over the first one's link.
TEST_F(UploadTaskFormTest, EachDataRootUnderOneProgramFolderHasItsOwnManager) {
  test::TempDir rootA, rootB;
  auto contextFor = [&](const test::TempDir& root) {
    const QByteArray saved = qgetenv(kDataRootVariable);
    qputenv(kDataRootVariable, QByteArray::fromStdString(root.Path()));
    auto made = std::make_unique<AppContext>(dir.Path());
    if (saved.isNull()) qunsetenv(kDataRootVariable); else qputenv(kDataRootVariable, saved);
    return made;
  };
  const auto contextA = contextFor(rootA), contextB = contextFor(rootB);
  ASSERT_EQ(contextA->ProgramFolder(), contextB->ProgramFolder());
  ASSERT_EQ(contextA->config.Folders().data, rootA.Path());
  EXPECT_NE(gui::UploadLinkName(rootA.Path()), gui::UploadLinkName(rootB.Path()));

  // No tick during the test: only texts over the links fill the queues.
  UploadTiming still;
  still.actionIntervalMs = still.refreshOrderIntervalMs = still.getCanUploadIntervalMs = still.autoUploadDelayMs = 600000;
  gui::THttpUploadTaskForm formA(*contextA, {}, still);
  gui::THttpUploadTaskForm formB(*contextB, {}, still);
  ASSERT_TRUE(formA.Listening());
  ASSERT_TRUE(formB.Listening());
  ASSERT_TRUE(gui::SendToUploadManager(rootA.Path(), "201"));
  ASSERT_TRUE(gui::SendToUploadManager(rootB.Path(), "301"));
  QTRY_VERIFY_WITH_TIMEOUT(!formA.Manager().uploadList.empty() && !formB.Manager().uploadList.empty(), 2000);
  QTest::qWait(50);
  EXPECT_EQ(formA.Manager().uploadList, std::vector<std::string>{"201"});
  EXPECT_EQ(formB.Manager().uploadList, std::vector<std::string>{"301"});
  EXPECT_FALSE(gui::SendToUploadManager(DataFolder(), "0", 200)) << "nobody serves the program folder's own root";
}

// Texts a listening manager received, one per connection, in order of arrival.
std::vector<QByteArray> TextsReceived(QLocalServer& manager, size_t expected) {
  std::vector<QByteArray> texts;
  QElapsedTimer clock;
  clock.start();
  while (texts.size() < expected && clock.elapsed() < 5000) {
    while (QLocalSocket* socket = manager.nextPendingConnection()) {
      socket->waitForReadyRead(500);
      texts.push_back(socket->readAll());
    }
    QTest::qWait(10);
  }
  return texts;
}

// The design client's side: the entry is marked as waiting by its cart key (a print order's
// row keeps the printing service's order key as server work id, so only the cart key finds
// it), and the manager gets "0" and then the key, as two texts in that order. The hand-over
// runs in the event loop: the window never waits for the manager.
TEST_F(UploadTaskFormTest, AddUploadTaskMarksTheEntryByCartKeyAndSendsShowThenTheKeyWithoutBlocking) {
  TMainData data(context->config, context->log, context->ports);
  std::string error;
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;
  struct Case {
    const char* what;
    std::string RARID, ServerWorkId;
  };
  for (const Case& c : {Case{"photo book", "105", "105"}, Case{"print order", "6F1C0D2E9A8B47C5B3D2E1F0A9B8C7D6", "77"}}) {
    SCOPED_TRACE(c.what);
    TWorkInfo work(context->config);
    ASSERT_TRUE(data.SavePrintingLocalCard(c.ServerWorkId, c.RARID, work, error)) << error;
    QLocalServer manager;
    QLocalServer::removeServer(gui::UploadLinkName(DataFolder()));
    ASSERT_TRUE(manager.listen(gui::UploadLinkName(DataFolder())));

    std::optional<bool> delivered;
    QElapsedTimer call;
    call.start();
    gui::AddUploadTask(data, context->config.Folders(), {}, c.RARID, 2000, [&](bool ok) { delivered = ok; });
    EXPECT_LT(call.elapsed(), 200) << "the hand-over must not hold the window";
    EXPECT_EQ(TextsReceived(manager, 2), (std::vector<QByteArray>{"0\n", QByteArray::fromStdString(c.RARID + "\n")}));
    QTRY_VERIFY_WITH_TIMEOUT(delivered.has_value(), 2000);
    EXPECT_TRUE(*delivered);
    CardRow row;
    ASSERT_TRUE(data.FindCard(c.RARID, row, error)) << error;
    EXPECT_EQ(row.uploadflag, -1);
  }
}

// A manager that starts listening only after a while (a process just started) still gets the
// key; the event loop keeps running meanwhile. One that never listens is given up on in time.
TEST_F(UploadTaskFormTest, AddUploadTaskWaitsForAManagerThatComesUpLaterAndGivesUpOnOneThatNeverDoes) {
  TMainData data(context->config, context->log, context->ports);
  std::string error;
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;
  // A program folder whose "albumist" is no manager: the start fails and nobody listens.
  dir.Write("albumist", "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(QString::fromStdString(dir.File("albumist")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(gui::UploadManagerProgram(dir.Path()), QString::fromStdString(dir.File("albumist")));
  QLocalServer::removeServer(gui::UploadLinkName(DataFolder()));

  std::optional<bool> delivered;
  gui::AddUploadTask(data, context->config.Folders(), {}, "100", 5000, [&](bool ok) { delivered = ok; });
  QLocalServer manager;
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  QTimer::singleShot(600, [&] { manager.listen(gui::UploadLinkName(DataFolder())); });
  EXPECT_EQ(TextsReceived(manager, 1), std::vector<QByteArray>{"100\n"});
  QTRY_VERIFY_WITH_TIMEOUT(delivered.has_value(), 5000);
  EXPECT_TRUE(*delivered);
  EXPECT_GT(ticks, 10) << "the event loop ran while the manager came up";

  manager.close();
  QLocalServer::removeServer(gui::UploadLinkName(DataFolder()));
  delivered.reset();
  QElapsedTimer waited;
  waited.start();
  gui::AddUploadTask(data, context->config.Folders(), {}, "101", 300, [&](bool ok) { delivered = ok; });
  QTRY_VERIFY_WITH_TIMEOUT(delivered.has_value(), 5000);
  EXPECT_FALSE(*delivered);
  CardRow row;
  ASSERT_TRUE(data.FindCard("101", row, error)) << error;
  EXPECT_EQ(row.uploadflag, -1) << "the manager finds it in the database when it runs";
}

// The manager against the demo shop: a cart entry goes up, leaves the list, and the progress
// box is left as before the first task, not with a bar that still looks under way.
class UploadTaskFormRun : public test::GuiWorld {};

TEST_F(UploadTaskFormRun, AfterTheLastTaskTheBarIsEmptyUnderTheIdleCaption) {
  LogInDemoAccount();
  TWorkInfo work(app->config);
  work.saveBookName = "我们的相册";
  TBook book;
  book.BookType = 17;
  book.EditWidth = 2000;
  book.EditHeight = 1000;
  book.Scale = 2;
  book.Pages.Add();
  std::string serverId, error;
  ASSERT_TRUE(AddWorkToCart(app->config, book, "", app->config.FCookieValue, serverId, error)) << error;
  ASSERT_TRUE(data->SaveLocalCard(serverId, serverId, work, book, error)) << error;
  data->SetServerWorkUploadFlag(serverId, -1);

  UploadTiming timing = UploadTiming{}.Scaled(0);
  timing.actionIntervalMs = timing.getCanUploadIntervalMs = 20;
  timing.refreshOrderIntervalMs = timing.autoUploadDelayMs = 60000;
  UploadManagerArgs args;
  args.FSSOTicketValue = app->config.FCookieValue;
  args.FUserID = std::to_string(session->CurrentUser->UserId);
  gui::THttpUploadTaskForm form(*app, args, timing);
  form.show();
  QTRY_VERIFY_WITH_TIMEOUT(!form.Manager().uploadList.empty(), 5000);
  QTRY_VERIFY_WITH_TIMEOUT(form.Manager().Idle() && form.Grid()->rowCount() == 0, 10000);

  QProgressBar* bar = form.Progress();
  EXPECT_LT(bar->minimum(), bar->maximum()) << "an equal range draws a busy bar";
  EXPECT_EQ(bar->value(), bar->minimum());
  EXPECT_EQ(form.ProgressBox()->title().toStdString(), kIdleCaption);
  EXPECT_TRUE(form.AbortButton()->isEnabled() == false && form.UploadButton()->isEnabled());
}

TEST(UploadRunMode, TheSingleArgumentUploadEndsTheProcessAtOnce) {
  // The GUI program sits beside the tool in the build's program folder.
  const QString program = QFileInfo(QString::fromStdString(test::ToolPath())).dir().filePath("albumist");
  if (!QFileInfo::exists(program)) GTEST_SKIP() << "albumist is not built";
  QProcess process;
  process.setProcessEnvironment([] {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
  }());
  process.start(program, {"UPLOAD"});
  ASSERT_TRUE(process.waitForFinished(15000)) << "still running";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

TEST(UploadCommandLine, SecretsStayOffItAndABadPortEndsTheManager) {
  UploadManagerArgs user{"shop.example.com", 8080, "demo", "secret-password", "secret-ticket", "42"};
  const auto line = UploadCommandLine(user);
  EXPECT_EQ(line, (std::vector<std::string>{"UPLOAD", "shop.example.com", "8080", "demo", "-", "-", "42"}));
  UploadManagerArgs read;
  ASSERT_TRUE(ParseUploadCommandLine(line, "ticket-from-environment", read));
  EXPECT_EQ(read.FSSOTicketValue, "ticket-from-environment");
  EXPECT_EQ(read.FSPort, 8080);
  EXPECT_EQ(read.FUserID, "42");
  EXPECT_FALSE(ParseUploadCommandLine({"UPLOAD"}, "", read));
  EXPECT_FALSE(ParseUploadCommandLine({"UPLOAD", "host", "port"}, "", read));
}

}  // namespace
}  // namespace albumist
