// The upload manager's window on the offscreen platform: caption, the task grid's columns,
// texts and colours, the tray menu, hiding instead of closing, and texts over the local link.
// The core headers come first: the image library's headers must not see Qt's keyword macros.
#include "app/appcontext.h"
#include "store/maindata.h"
#include "store/workinfo.h"
#include "upload/uploadmanager.h"

#include "gui/upload/uploadtaskform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QGroupBox>
#include <QHeaderView>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTest>

#include "gui/upload/uploadlink.h"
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
  ASSERT_TRUE(gui::SendToUploadManager(dir.Path(), "0"));
  QTRY_VERIFY_WITH_TIMEOUT(form.isVisible(), 2000);
  EXPECT_TRUE(form.Manager().uploadList.empty());

  form.hide();
  ASSERT_TRUE(gui::SendToUploadManager(dir.Path(), "101"));
  ASSERT_TRUE(gui::SendToUploadManager(dir.Path(), "101"));
  QTRY_VERIFY_WITH_TIMEOUT(form.isVisible(), 2000);
  QTest::qWait(50);
  EXPECT_EQ(form.Manager().uploadList, std::vector<std::string>{"101"});
}

// The design client's side against a manager that already listens: the entry is marked as
// waiting, and the manager gets "0" and then the key, as two texts in that order.
TEST_F(UploadTaskFormTest, AddUploadTaskMarksTheEntryAndSendsShowThenTheKey) {
  QLocalServer manager;
  QLocalServer::removeServer(gui::UploadLinkName(dir.Path()));
  ASSERT_TRUE(manager.listen(gui::UploadLinkName(dir.Path())));
  TMainData data(context->config, context->log, context->ports);
  std::string error;
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;

  EXPECT_TRUE(gui::AddUploadTask(data, dir.Path(), {}, "105", 2000));
  std::vector<QByteArray> texts;
  QTRY_VERIFY_WITH_TIMEOUT(
      [&] {
        while (QLocalSocket* socket = manager.nextPendingConnection()) {
          socket->waitForReadyRead(500);
          texts.push_back(socket->readAll());
        }
        return texts.size() >= 2;
      }(),
      2000);
  EXPECT_EQ(texts, (std::vector<QByteArray>{"0\n", "105\n"}));
  CardRow row;
  ASSERT_TRUE(data.FindCard("105", row, error)) << error;
  EXPECT_EQ(row.uploadflag, -1);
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
