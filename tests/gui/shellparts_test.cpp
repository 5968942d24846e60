// The main window's parts that stand alone: the skin pictures, the about dialog, the
// stylesheets, and the program started as the design client.
#include "foundation/fileutils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "gui/app/aboutform.h"
#include "gui/app/looks.h"
#include "gui/app/skinpictures.h"
#include "gui/web/websandbox.h"
#include "shopsupport/demoshop.h"
#include "support/refusingport.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist {
namespace {

TEST(SkinPictures, SkinFilesReplaceBuiltInPicturesByNameAndBrokenOnesAreIgnored) {
  test::TempDir dir;
  const gui::TUIImageForm builtIn;
  const std::string folder = gui::SkinFolder(dir.Path(), "Skin1");
  ASSERT_TRUE(EnsureFolder(folder));
  QImage red(8, 24, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(folder + "top.png")));  // PNG for a BMP name
  QImage blue(28, 18, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(QString::fromStdString(folder + "SysClose1.bmp"), "BMP"));
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(folder + "logo.bmp", "not a picture", error));

  gui::TUIImageForm skin;
  skin.ChangeSkin(dir.Path(), "Skin1");
  EXPECT_EQ(skin.ImageTop1.toImage().pixelColor(3, 10), QColor(Qt::red));
  EXPECT_EQ(skin.ImageCloseList[1].toImage().pixelColor(5, 5), QColor(Qt::blue));
  EXPECT_EQ(skin.imageLogo.toImage(), builtIn.imageLogo.toImage()) << "an unreadable file keeps the built-in";
  EXPECT_EQ(skin.ImageTopHead.toImage(), builtIn.ImageTopHead.toImage()) << "a missing file keeps the built-in";
  EXPECT_EQ(skin.ImageCloseList[0].size(), QSize(28, 18));
  EXPECT_EQ(skin.ImageDesignList[0].size(), QSize(110, 30));
}

TEST(AboutForm, ShowsTheSkinsPictureOrOurOwnAndClosesOnAClick) {
  test::TempDir dir;
  QImage green(382, 189, QImage::Format_RGB32);
  green.fill(Qt::green);
  for (const bool withSkin : {false, true}) {
    SCOPED_TRACE(withSkin ? "skin picture" : "built-in picture");
    if (withSkin) {
      ASSERT_TRUE(EnsureFolder(gui::SkinFolder(dir.Path(), "Skin1")));
      ASSERT_TRUE(green.save(QString::fromStdString(gui::SkinFolder(dir.Path(), "Skin1") + "about.jpg"), "JPG"));
    }
    gui::TAboutForm form(dir.Path());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("关于我们"));
    EXPECT_EQ(form.size(), QSize(382, 213));
    auto* picture = form.findChild<QLabel*>(QStringLiteral("AboutPicture"));
    ASSERT_NE(picture, nullptr);
    const QImage shown = picture->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(middle.green() > 200 && middle.red() < 60, withSkin);
    // A click on the picture closes the dialog.
    QTimer::singleShot(0, picture, [picture] { QTest::mouseClick(picture, Qt::LeftButton); });
    QTimer::singleShot(5000, &form, [&form] { form.done(99); });  // guard against a hang
    EXPECT_EQ(form.exec(), QDialog::Accepted);
  }
}

TEST(StyleSheets, TheMainSheetComesFirstThenTheOthersByName) {
  test::TempDir dir;
  EXPECT_EQ(gui::ReadStyleSheets(dir.Path()), QString()) << "no folder, no sheet";
  dir.Write("style/upload.qss", "/* upload */");
  dir.Write("style/albumist.qss", "/* main */");
  dir.Write("style/catalogue.qss", "/* catalogue */");
  dir.Write("style/notes.txt", "/* not a sheet */");
  EXPECT_EQ(gui::ReadStyleSheets(dir.Path()), QStringLiteral("/* main */\n/* catalogue */\n/* upload */\n"));
}

// The built client copied into `dir`, its own program folder, with every shop address closed
// (the catalogue download fails at once and is logged); empty when it is not built.
QString ClientInOwnFolder(const test::TempDir& dir) {
  const QString built = QFileInfo(QString::fromStdString(test::ToolPath())).dir().filePath("albumist");
  const QString program = QString::fromStdString(dir.File("albumist"));
  if (!QFileInfo::exists(built) || !QFile::copy(built, program)) return {};
  dir.Write("AlbumistConfig.INI", test::ClientSettingsFor(test::RefusingHost()));
  return program;
}

// Runs the client until its window was first painted; false when it never was.
bool RunUntilShown(const QString& program, const QStringList& arguments, QProcessEnvironment env, int& exitCode) {
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ALBUMIST_EXIT_AFTER_SHOW", "1");
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) return false;
  exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return true;
}

// The program itself, from a program folder of its own: any first argument but "UPLOAD" opens
// the design client, which makes its database and text-image folder and shows its window.
TEST(DesignClientRunMode, StartsTheMainWindowFromItsOwnProgramFolder) {
  test::TempDir dir;
  const QString program = ClientInOwnFolder(dir);
  if (program.isEmpty()) GTEST_SKIP() << "albumist is not built";
  int exitCode = -1;
  ASSERT_TRUE(RunUntilShown(program, {"open", "UPLOAD"}, QProcessEnvironment::systemEnvironment(), exitCode))
      << "no window was shown";
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(FileExists(dir.File("Data/TynDiy.db")));
  EXPECT_TRUE(FolderExists(dir.File("TextData/")));
}

// As root (these machines, containers, CI) the web engine starts only with its sandbox off: the
// client switches it off itself and says so once in the day log; a caller's own choice stays.
TEST(DesignClientRunMode, AsRootTurnsTheWebSandboxOffAndLogsItUnlessTheCallerChose) {
  if (geteuid() != 0) GTEST_SKIP() << "only root needs the sandbox off";
  struct Case {
    bool callerChose;
    bool logged;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.callerChose ? "caller chose" : "left to the client");
    test::TempDir dir;
    const QString program = ClientInOwnFolder(dir);
    if (program.isEmpty()) GTEST_SKIP() << "albumist is not built";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QTWEBENGINE_DISABLE_SANDBOX");
    if (c.callerChose) env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    int exitCode = -1;
    ASSERT_TRUE(RunUntilShown(program, {}, env, exitCode)) << "no window was shown";
    EXPECT_EQ(exitCode, 0);
    QString logText;
    for (const QFileInfo& file : QDir(QString::fromStdString(dir.File("Log"))).entryInfoList({"Log-*.txt"})) {
      QFile f(file.filePath());
      if (f.open(QIODevice::ReadOnly)) logText += QString::fromUtf8(f.readAll());
    }
    EXPECT_EQ(logText.contains(QString::fromUtf8(gui::kWebSandboxOffLogLine)), c.logged) << logText.toStdString();
  }
}

}  // namespace
}  // namespace albumist
