#include "gui/app/modewindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace albumist {

namespace {

// Each mode's window shows, and closing it ends the event loop and frees the window.
class ModeWindow : public ::testing::TestWithParam<albumist::RunMode> {};

TEST_P(ModeWindow, ClosingTheWindowEndsTheApplication) {
  QPointer<QWidget> window = albumist::gui::CreateModeWindow(GetParam());
  window->show();
  ASSERT_TRUE(window->isVisible());
  QTimer::singleShot(0, window, [window] { window->close(); });
  QTimer::singleShot(5000, qApp, [] { QApplication::exit(99); });  // guard against a hang
  EXPECT_EQ(QApplication::exec(), 0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

INSTANTIATE_TEST_SUITE_P(BothModes, ModeWindow,
                         ::testing::Values(albumist::RunMode::DesignClient, albumist::RunMode::UploadManager),
                         [](const auto& info) {
                           return info.param == albumist::RunMode::UploadManager ? "UploadManager" : "DesignClient";
                         });

}  // namespace

}  // namespace albumist
