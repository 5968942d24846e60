// The preview dialog's proof PDF: 导出PDF样稿 writes every page with a progress dialog that counts
// them, and its 取消 stops the writing with nothing left behind.
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <gtest/gtest.h>
#include <vips/vips8>

#include "foundation/fileutils.h"
#include "gui/designer/previewform.h"
#include "guiworld.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

namespace fs = std::filesystem;

class PreviewForm : public ::testing::Test {
 protected:
  // A preview folder of `pages` pictures of a photo book, as the designer writes it.
  std::string PreviewFolder(int pages) {
    const std::string folder = dir.Path() + "Preview/";
    EnsureFolder(folder);
    for (int i = 0; i < pages; ++i) {
      vips::VImage page = vips::VImage::black(1200, 600, vips::VImage::option()->set("bands", 3)) + std::vector<double>{40.0 * (i % 5), 120, 200};
      page.cast(VIPS_FORMAT_UCHAR).write_to_file((folder + std::to_string(i) + ".png").c_str());
    }
    return folder;
  }

  // The PDF's page count, from its page objects.
  static int PdfPages(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return -1;
    int pages = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
      if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
  }

  test::TempDir dir;
};

TEST_F(PreviewForm, ExportProofPdfWritesEveryPageAndCancelStopsIt) {
  gui::TFlashPreviewForm form;
  PreviewLayout layout;
  layout.pagenumber = 3;
  layout.showsPicture = true;
  form.Prepare(PreviewFolder(3), layout, "时光旅行照片书");
  std::string asked;
  const std::string target = dir.Path() + "proofs/我们的夏天.pdf";
  form.chooseProofTarget = [&](const std::string& suggested) -> std::optional<std::string> {
    asked = suggested;
    return target;
  };
  form.show();
  auto* button = form.findChild<QPushButton*>(QStringLiteral("ExportProofPdf"));
  auto* state = form.findChild<QLabel*>(QStringLiteral("ProofPdfState"));
  ASSERT_TRUE(button && state);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(asked, "时光旅行照片书样稿.pdf");
  EXPECT_EQ(state->text().toStdString(), "PDF样稿已保存：" + target);
  EXPECT_EQ(PdfPages(target), 3);

  // A longer work, stopped with the progress dialog's 取消 once a page is in.
  fs::remove(target);
  PreviewFolder(60);
  bool clicked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* progress = qApp->findChild<QProgressDialog*>(QStringLiteral("ProofPdfProgress"));
    for (QWidget* top : QApplication::topLevelWidgets())
      if (!progress) progress = top->findChild<QProgressDialog*>(QStringLiteral("ProofPdfProgress"));
    if (clicked || !progress || !progress->isVisible() || progress->value() < 1) return;
    auto* cancel = progress->findChild<QPushButton*>();
    if (!cancel) return;
    clicked = true;
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  watch.start(5);
  QTest::mouseClick(button, Qt::LeftButton);
  watch.stop();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(state->text().toStdString(), "已取消导出");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(target + ".part"));
}

}  // namespace
}  // namespace albumist
