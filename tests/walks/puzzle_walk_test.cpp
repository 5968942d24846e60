// A puzzle from the catalogue to the shop: 拼图 picked in the shop's pane, the 500-piece product
// designed with a photo, its preview showing the cuts, exported, put in the cart (the client's
// upload manager sends its photo), and its archive imported again as a puzzle of 500 pieces.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineView>
#include <filesystem>

#include "foundation/textutils.h"
#include "gui/app/editorbar.h"
#include "gui/app/skinbutton.h"
#include "gui/app/mainwindow.h"
#include "gui/designer/designform.h"
#include "gui/designer/previewform.h"
#include "gui/dialogs/exportorderdialog.h"
#include "gui/dialogs/namedialog.h"
#include "gui/ui/importdialog.h"
#include "gui/ui/localgoodsform.h"
#include "gui/ui/workcard.h"
#include "gui/web/movieplayer.h"
#include "model/workmodel.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "designerpage.h"
#include "shopstate.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;
constexpr int32_t kCardUploaded = 1;

using PuzzleWalk = WalkFixture;

TEST_F(PuzzleWalk, APuzzleFromTheCatalogueIsPreviewedWithItsCutsExportedAndUploadedAndImportsAgainAsAPuzzle) {
  const std::string workName = "全家福";
  // Large enough for 50 cm of print, so no save stops to ask about a coarse photo.
  const std::string photo = Photo("全家福.jpg", 6000, 4500, QColor(200, 90, 60));
  const std::string exportFolder = Folder("exports");
  StartClient();
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  PickCategory(QStringLiteral("拼图"));
  ASSERT_FALSE(HasFatalFailure());
  gui::TDesignForm* design = StartDesign(1);  // the 500-piece puzzle, after the 300-piece one
  ASSERT_TRUE(design);
  QWebEngineView& page = *design->Player();
  ASSERT_TRUE(Session().currentWork.Get());
  const std::string workId = Session().currentWork.Get()->workid.Text();
  EXPECT_TRUE(ReadPage(page, "editorTest.book()").contains(QStringLiteral("<ExStrAttr1>pieces=500</ExStrAttr1>")))
      << "the work keeps the template's piece count";

  Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, {photo}); });
  ASSERT_TRUE(ClickElement(page, {QStringLiteral("#importPhotos"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([&] { return ReadPage(page, "String(editorTest.state().photos)") == "1"; }, kSlowStepMs));
  ASSERT_TRUE(ClickElement(page, {QStringLiteral("#autoFill"), {}}));
  ASSERT_TRUE(WaitFor([&] { return ReadPage(page, "editorTest.book()").contains(QStringLiteral("<PhotoSrc>")); }))
      << "the frame was not filled";
  const QString placed = ReadPage(page, "(/<PhotoSrc>([^<]+)<\\/PhotoSrc>/.exec(editorTest.book()) || [])[1] || ''");
  ASSERT_FALSE(placed.isEmpty());
  Shot("puzzle-designed");

  // The preview: the design with the cuts of 500 pieces over it; closed with its close button.
  int previewPieces = 0;
  Dialogs().On<gui::TFlashPreviewForm>("preview", [&](gui::TFlashPreviewForm& form) {
    QWebEngineView& view = *form.Player();
    if (WaitFor([&] { return ReadPage(view, "String(!!(window.previewTest && previewTest.state().grid))") == "true"; }, kSlowStepMs))
      previewPieces = ReadPage(view, "String(previewTest.state().grid.rows * previewTest.state().grid.cols)").toInt();
    Shot("puzzle-preview");
    Click(Named<QToolButton>(form, "BaseFormClose"));
  });
  ASSERT_TRUE(Click(Window().PanelEditorBottom()->ImagePreview()));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  EXPECT_EQ(previewPieces, 500);

  // Exported through the export dialog.
  ExportThroughDialog(QStringLiteral("PUZZLE1"), workName, exportFolder);
  ASSERT_FALSE(HasFatalFailure());
  const std::string archive = exportFolder + "PUZZLE1.zip";
  ASSERT_TRUE(std::filesystem::is_regular_file(archive)) << archive;

  // 加入购物车: the cart step, the work at the shop, and its photo uploaded once.
  {
    DesignerPage designer(page);
    SendToCartAndExpectUploaded(designer, workId, workName, {placed.toStdString()});
  }
  ASSERT_FALSE(HasFatalFailure());
  Shot("puzzle-cart");

  // The archive imported again from my works: a puzzle of 500 pieces with its photo.
  gui::TLocalGoodsForm* works = OpenMyWorks();
  ASSERT_TRUE(works);
  const std::string importedName = "全家福（导入）";
  Dialogs()
      .On<gui::TImportWorkForm>("import",
                                [&](gui::TImportWorkForm& form) {
                                  ReplaceText(form.EditWorkName, QString::fromStdString(importedName));
                                  Click(form.ButtonBrowse);
                                  Click(form.ButtonConfirm);
                                })
      .On<QFileDialog>("archive chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, {archive}); });
  ASSERT_TRUE(Click(works->Image2));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  std::string importedId;
  for (const auto& work : works->Works())
    if (work.saveName == importedName) importedId = work.WorkId;
  ASSERT_FALSE(importedId.empty()) << "the imported puzzle is not listed";
  TBook book;
  std::string error;
  const std::string importedFolder = WorkId::Parse(importedId)->Folder(Session().info());
  ASSERT_TRUE(ReadBookXml(importedFolder, book, error)) << error;
  EXPECT_EQ(book.BookType, 16);
  EXPECT_EQ(book.ExStrAttr1, "pieces=500");
  ASSERT_EQ(book.Pages.size(), 1u);
  EXPECT_EQ(PhotoSourcesOf(book), std::vector<std::string>{placed.toStdString()});
  EXPECT_TRUE(std::filesystem::is_regular_file(importedFolder + "Default/" + placed.toStdString()));
}

}  // namespace
}  // namespace albumist::test
