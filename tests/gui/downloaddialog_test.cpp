// The download engine under the Qt progress dialog, with the Qt event loop as the main thread:
// reports arrive, the dialog closes by itself, and its cancel button ends the run.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <thread>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "gui/app/guiports.h"
#include "services/downloadrun.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// The fixture serves /thumbs/<name> from a loopback server, answering with "picture " followed by
// the captured name.
class DownloadDialog : public ::testing::Test {
 protected:
  DownloadDialog() : app(dir.Path()) {
    server.Get("/thumbs/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      // When `slow` is set, each request waits three seconds first, so the cancel test's 300 ms
      // timer fires while every download is still outstanding.
      if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      res.set_content("picture " + std::string(req.matches[1]), "image/jpeg");
    });
    running = std::make_unique<test::LoopbackServer>(server);
    gui::InstallGuiPorts(*qApp, app);
  }

  std::vector<TDownLoadTask> Thumbs(int count) const {
    std::vector<TDownLoadTask> tasks;
    for (int i = 0; i < count; ++i) {
      const std::string name = "p" + std::to_string(i) + ".jpg";
      tasks.push_back({kProductThumb, "", name, running->Url("/thumbs/" + name)});
    }
    return tasks;
  }

  test::TempDir dir;
  AppContext app;
  httplib::Server server;
  // Atomic because the server's handler reads it on the server's threads while the test thread
  // sets it.
  std::atomic<bool> slow{false};
  std::unique_ptr<test::LoopbackServer> running;
};

TEST_F(DownloadDialog, TheDialogRunsTheDownloadsAndClosesWhenAllReported) {
  const auto tasks = Thumbs(23);
  // Leaves the event loop with code 99 after 20 seconds if the dialog never closes, so Execute
  // cannot hang the test.
  QTimer::singleShot(20000, qApp, [] { QApplication::exit(99); });  // guard against a hang
  DownloadRun run(app, tasks);
  EXPECT_TRUE(run.Execute());
  EXPECT_EQ(run.DoneCount(), 23);
  // Each task's file lands in the product-info folder under its own file name.
  for (const auto& task : tasks) EXPECT_TRUE(FileExists(app.config.FProdutsInfoPath + task.FileName)) << task.FileName;
}

TEST_F(DownloadDialog, ItsCancelButtonEndsTheRunWithoutSuccess) {
  slow = true;
  const auto tasks = Thumbs(5);
  QTimer::singleShot(300, qApp, [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("素材下载"));
        dialog->findChild<QPushButton*>()->click();  // as the user does
      }
  });
  DownloadRun run(app, tasks);
  EXPECT_FALSE(run.Execute());
  // With every request still sleeping when cancel arrives, no download is counted as done.
  EXPECT_EQ(run.DoneCount(), 0);
  EXPECT_TRUE(FileExists(app.ProgramFolder() + "downError.txt"));
}

}  // namespace
}  // namespace albumist
