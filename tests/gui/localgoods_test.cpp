// The my-works page over a real database and real work folders: listing, continuing a work in
// its designer, deleting one, the empty notice and the card columns.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "guiworld.h"
#include "gui/ui/importdialog.h"
#include "uidriver.h"
#include "store/workexport.h"
#include "gui/ui/localgoodsform.h"
#include "gui/ui/workcard.h"
#include "model/xmlpersistent.h"
#include "store/workfiles.h"

namespace albumist {
namespace {

// Each test gets GuiWorld's fresh temp folder, database and recording host, so the works saved
// here are the only rows the page can list. Questions, answers and warnings come from the recorded
// message boxes.
class LocalGoods : public test::GuiWorld {
 protected:
  // What a test needs to find a saved work again: its id text and the folder its files went to, a
  // path under the test's temp folder.
  struct SavedWork {
    std::string workId;
    std::string folder;
  };

  // A work as the design window saves it: its row (with a cover picture), and for a designed
  // work its "book.xml" and "productinfo.xml".
  SavedWork Save(const std::string& name, int goodType, bool withBook) {
    // Save sets neither the id nor the folder; both are read back from this TWorkInfo once the row
    // is saved.
    TWorkInfo work(app->config);
    work.saveBookName = name;
    work.GoodType = goodType;
    work.ProdArgs = "args-" + name;
    work.price = 12.5;
    work.productinfo.prod_id = 4711;
    work.productinfo.pp_sizename = "8寸";
    TBook book;
    book.BookTitle = name;
    // Good type 1 gets book type 1 and every other good type gets 17, so the reopen test can tell
    // a photo print from a book.
    book.BookType = goodType == 1 ? 1 : 17;
    book.PageCount = 3;
    std::string error;
    // The folder is made even without a book, so a test can delete it or write files into it.
    EXPECT_TRUE(EnsureFolder(work.userWorkRoot));
    if (withBook) {
      std::string xml;
      EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("Book", book, xml, error)) << error;
      EXPECT_TRUE(WriteBookXml(work.userWorkRoot, xml, error)) << error;
      // This productinfo.xml is where the continue test reads prod_id 4711 and the size name back
      // from.
      EXPECT_TRUE(WriteProductInfo(work, error)) << error;
    }
    // The row carries the cover as a base64 PNG, and the cards' pictures come from it.
    EXPECT_TRUE(data->SaveLocalGood(work, book, CoverPng(), error)) << error;
    return {work.workid.Text(), work.userWorkRoot};
  }

  // A solid 160 × 120 PNG, wider than tall. Keeping its shape in a 100 × 100 box gives 100 × 75,
  // which the listing test checks as width 100 and height under 100.
  static std::string CoverPng() {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return EncodeBase64(bytes.toStdString());
  }

  // 998 pixels is the page's usual width, where the grid shows five columns. show() is needed so
  // the visibility checks on the grid and the notice mean something.
  std::unique_ptr<gui::TLocalGoodsForm> OpenPage() {
    auto page = std::make_unique<gui::TLocalGoodsForm>(*host);
    page->resize(998, 500);
    page->show();
    return page;
  }

  // Counts rows straight from the database, apart from what the page shows, so a test can check
  // that both agree.
  size_t RowCount() {
    std::vector<LocalGoodRow> rows;
    std::string error;
    EXPECT_TRUE(data->ListWorks({}, rows, error)) << error;
    return rows.size();
  }
};

// Saved one after the other, the second work is the newer one and so must be the first card.
TEST_F(LocalGoods, ListsTheWorksNewestFirstAsCardsWithPictureNameAndDate) {
  Save("旧作品", 17, true);
  Save("新作品", 17, true);
  auto page = OpenPage();
  ASSERT_EQ(page->Works().size(), 2u);
  EXPECT_FALSE(page->NoticeShown());
  EXPECT_TRUE(page->DBCtrlGrid1->isVisible());
  gui::TWorkCard* first = page->Card(0);
  ASSERT_NE(first, nullptr);
  // 193 × 179 is the card size that the column count and row-step checks further down rely on.
  EXPECT_EQ(first->size(), QSize(193, 179));
  EXPECT_EQ(first->DBText1->text(), QString::fromUtf8("新作品"));
  EXPECT_EQ(page->Card(1)->DBText1->text(), QString::fromUtf8("旧作品"));
  EXPECT_TRUE(first->DBText2->text().contains(QRegularExpression(QStringLiteral("^时间：\\d{4}-\\d{2}-\\d{2}$"))))
      << first->DBText2->text().toStdString();
  ASSERT_FALSE(first->DBImage1->pixmap().isNull());
  // The 160 × 120 cover fits the 100 × 100 box with its shape kept.
  EXPECT_EQ(first->DBImage1->pixmap().width(), 100);
  EXPECT_LT(first->DBImage1->pixmap().height(), 100);
  EXPECT_EQ(first->ImageContinue->text(), QString::fromUtf8("继续编辑"));
}

// Continuing asks the host for exactly one design step. It replaces the session's current work
// with one rebuilt from the row and the work folder.
TEST_F(LocalGoods, ContinuingADesignedWorkMakesItTheCurrentWorkAndAsksForTheDesignStep) {
  const SavedWork saved = Save("相册一", 17, true);
  auto page = OpenPage();
  page->Card(0)->ImageContinue->click();
  ASSERT_EQ(host->steps, std::vector<TWorkStep>{twsDesign});
  TWorkInfo* work = session->currentWork.Get();
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->workid.Text(), saved.workId);
  EXPECT_EQ(work->userWorkRoot, saved.folder);
  EXPECT_EQ(work->workmode, twEdit);
  EXPECT_EQ(work->saveBookName, "相册一");
  EXPECT_EQ(work->ProdArgs, "args-相册一");
  EXPECT_DOUBLE_EQ(work->price, 12.5);
  ASSERT_TRUE(work->book);
  EXPECT_EQ(work->book->BookTitle, "相册一");
  EXPECT_EQ(work->book->PageCount, 3);
  // The product description comes from the work folder's file.
  EXPECT_EQ(work->productinfo.prod_id, 4711);
  EXPECT_EQ(work->productinfo.pp_sizename, "8寸");

  // A double click on the thumbnail does the same.
  QTest::mouseDClick(page->Card(0)->DBImage1, Qt::LeftButton);
  // Steps accumulate on the host, so the double click shows up as a second twsDesign.
  EXPECT_EQ(host->steps, (std::vector<TWorkStep>{twsDesign, twsDesign}));
  ASSERT_NE(session->currentWork.Get(), nullptr);
  EXPECT_EQ(session->currentWork.Get()->workid.Text(), saved.workId);
}

TEST_F(LocalGoods, WhetherAWorkWithoutItsDocumentReopensDependsOnItsKind) {
  struct Case {
    int goodType;
    bool withBook;
    bool corruptBook;
    std::vector<TWorkStep> steps;
  };
  const Case cases[] = {
      {1, false, false, {twsPhoto}},  // a photo print never needs book.xml
      {17, false, false, {}},         // a book without it cannot be continued
      {17, true, true, {}},           // nor with one that is no work document
  };
  // All cases share one fixture, so each round resets the session and the host, and deletes its
  // work at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.goodType << " book " << c.withBook << " corrupt " << c.corruptBook);
    // Cleared so that a case that refuses to reopen is seen as a null current work, not as the
    // previous case's work.
    session->currentWork.Clear();
    host->steps.clear();
    const SavedWork saved = Save("作品", c.goodType, c.withBook);
    // dir.Write takes a path under the temp folder, so the folder's temp-folder prefix is cut off;
    // the truncated XML cannot be parsed as a book.
    if (c.corruptBook) dir.Write(saved.folder.substr(dir.Path().size()) + "book.xml", "<Book><Pages>");
    auto page = OpenPage();
    page->ImageContinueClick(0);
    EXPECT_EQ(host->steps, c.steps);
    if (c.steps.empty()) {
      EXPECT_EQ(session->currentWork.Get(), nullptr);
    } else {
      ASSERT_NE(session->currentWork.Get(), nullptr);
      EXPECT_EQ(session->currentWork.Get()->workid.Text(), saved.workId);
      // Only the photo print case gets this far, hence GoodType 1.
      EXPECT_EQ(session->currentWork.Get()->GoodType, 1);
    }
    std::string error;
    // Removing the work leaves the next case's page with just its own card, so index 0 is that
    // case's work.
    ASSERT_TRUE(DeleteLocalWork(app->config, *data, saved.workId, error)) << error;
  }
}

TEST_F(LocalGoods, DeletingAsksFirstThenRemovesFolderAndRowAndShowsTheNoticeAfterTheLast) {
  const SavedWork saved = Save("要删的", 17, true);
  // A file inside the folder shows that the delete removes the contents, not only an empty folder.
  dir.Write(saved.folder.substr(dir.Path().size()) + "Default/photo.jpg", "jpeg");
  auto page = OpenPage();

  // The recorded Yes/No box takes its answers in order; the No must leave both the folder and the
  // row in place.
  answers = {false};
  page->Card(0)->Image1->click();
  ASSERT_EQ(questions, std::vector<std::string>{"确定删除作品[要删的]吗?"});
  EXPECT_TRUE(FolderExists(saved.folder));
  EXPECT_EQ(RowCount(), 1u);
  EXPECT_EQ(page->Works().size(), 1u);

  answers = {true};
  page->Card(0)->Image1->click();
  // questions still holds the earlier question, hence two.
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_FALSE(FolderExists(saved.folder));
  EXPECT_EQ(RowCount(), 0u);
  EXPECT_TRUE(page->Works().empty());
  EXPECT_TRUE(page->NoticeShown());
  EXPECT_FALSE(page->DBCtrlGrid1->isVisible());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(LocalGoods, DeletingAWorkWhoseFolderIsGoneStillRemovesItsRow) {
  const SavedWork saved = Save("无目录", 17, false);
  // The folder is gone before the page opens, yet the confirmed delete must still remove the row.
  DeleteFolder(saved.folder, true);
  ASSERT_FALSE(FolderExists(saved.folder));
  auto page = OpenPage();
  answers = {true};
  page->Image1Click(0);
  EXPECT_EQ(RowCount(), 0u);
  EXPECT_TRUE(page->NoticeShown());
}

TEST_F(LocalGoods, WithoutWorksTheNoticeLeadsToTheCatalogue) {
  auto page = OpenPage();
  EXPECT_TRUE(page->NoticeShown());
  EXPECT_TRUE(page->PanelPrompt->isVisible());
  EXPECT_FALSE(page->DBCtrlGrid1->isVisible());
  // The notice stands in the middle of the page, and the top bar stays on top.
  EXPECT_LT(page->labelall->mapTo(page.get(), QPoint(0, 0)).y(), 40);
  EXPECT_GT(page->PanelPrompt->mapTo(page.get(), QPoint(0, 0)).y(), 40);
  const QPoint centre = page->PanelPrompt->mapTo(page.get(), page->PanelPrompt->rect().center());
  EXPECT_NEAR(centre.x(), page->width() / 2, 8);
  EXPECT_NEAR(centre.y(), page->height() / 2, 8);
  EXPECT_TRUE(page->LabelToIndex->text().contains(QString::fromUtf8("现在就去做一个吧&gt;&gt;")));
  // Emitting linkActivated directly runs the page's link handler without clicking at the label's
  // text position.
  Q_EMIT page->LabelToIndex->linkActivated(QStringLiteral("#"));
  EXPECT_EQ(host->steps, std::vector<TWorkStep>{twsIndex});
}

TEST_F(LocalGoods, ColumnsAreTheGridWidthDividedByTheCardWidth) {
  for (int i = 0; i < 7; ++i) Save("作品" + std::to_string(i), 17, false);
  auto page = OpenPage();
  EXPECT_EQ(page->ColumnCount(), 5);  // the page's usual 998 pixels
  // A grid 984 pixels wide, its scroll bar included, shows five cards a row.
  page->resize(984 + page->width() - page->DBCtrlGrid1->width(), 500);
  EXPECT_EQ(page->ColumnCount(), 5);
  // The chrome is everything around the viewport, so a wanted viewport width plus the chrome gives
  // the page width.
  const int chrome = page->width() - page->DBCtrlGrid1->viewport()->width();
  struct Case {
    int gridWidth;
    int columns;
  };
  // Traced with 193-pixel cards: 965 is exactly 5 × 193, so five; 964 falls one pixel short, so
  // four; 193 fits one; 150 fits none, yet the page still shows one.
  for (const Case c : {Case{965, 5}, Case{964, 4}, Case{193, 1}, Case{150, 1}}) {
    page->resize(c.gridWidth + chrome, 500);
    // Lets the layout apply the resize before the viewport width is read.
    QApplication::processEvents();
    ASSERT_EQ(page->DBCtrlGrid1->viewport()->width(), c.gridWidth);
    EXPECT_EQ(page->ColumnCount(), c.columns) << c.gridWidth;
    // The second row starts with the card after the first full row.
    if (c.columns < 7) {
      // 179 is the card height, so the rows stack with no gap.
      EXPECT_EQ(page->Card(c.columns)->y(), page->Card(0)->y() + 179) << c.gridWidth;
    }
  }
}

TEST_F(LocalGoods, AnExportedWorkImportedFromThePageIsListedAndBecomesTheCurrentWork) {
  // A work with one photo, exported as this client exports it; it has no row of its own.
  TWorkInfo exported(app->config);
  exported.ExportSaveOrderNo = "order-1";
  exported.productinfo.ManuInfo = app->config.FManuInfo;
  exported.productinfo.prod_id = 77;
  TBook book;
  book.BookTitle = "出口作品";
  book.BookType = 17;
  book.EditWidth = 800;
  book.EditHeight = 600;
  book.Scale = 0.25;
  book.Pages.Add().Photos.Add().PhotoSrc = "p1.jpg";
  ASSERT_TRUE(EnsureFolder(exported.userWorkRoot + "Default/"));
  QImage photo(400, 300, QImage::Format_RGB32);
  photo.fill(QColor(30, 120, 200));
  ASSERT_TRUE(photo.save(QString::fromStdString(exported.userWorkRoot + "Default/p1.jpg"), "JPEG"));
  std::string xml, error;
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", book, xml, error)) << error;
  ASSERT_TRUE(WriteBookXml(exported.userWorkRoot, xml, error)) << error;
  ASSERT_TRUE(WriteProductInfo(exported, error)) << error;
  ASSERT_TRUE(EnsureFolder(dir.File("out/")));
  ExportRun run{app->config, app->log, {std::chrono::milliseconds(0), std::chrono::milliseconds(0)}, {}, {}};
  ExportResult result;
  ASSERT_TRUE(ExportWorkArchive(run, ExportJobOf(exported, book, dir.File("out/")), result, error)) << error;
  // The Archive outcome gives the archive path that the import dialog is then given.
  ASSERT_EQ(result.outcome, ExportOutcome::Archive);

  auto page = OpenPage();
  ASSERT_TRUE(page->NoticeShown());
  // Registered before the click that opens the dialog; it fills in the name and the archive and
  // confirms.
  test::WhenOpen<gui::TImportWorkForm>([&](gui::TImportWorkForm& form) {
    form.EditWorkName->setText(QString::fromUtf8("导入的作品"));
    form.EditArchive->setText(QString::fromStdString(result.archivePath));
    form.ButtonConfirm->click();
  });
  page->Image2->click();
  // warnings.front() is only evaluated when the expectation fails, so an empty list is not read.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  ASSERT_EQ(page->Works().size(), 1u);
  EXPECT_FALSE(page->NoticeShown());
  EXPECT_EQ(page->Works()[0].saveName, "导入的作品");
  ASSERT_NE(session->currentWork.Get(), nullptr);
  EXPECT_EQ(session->currentWork.Get()->workid.Text(), page->Works()[0].WorkId);
  // The imported work opens like any saved one.
  page->ImageContinueClick(0);
  EXPECT_EQ(host->steps, std::vector<TWorkStep>{twsDesign});
  EXPECT_EQ(session->currentWork.Get()->book->BookTitle, "出口作品");
}

TEST_F(LocalGoods, ADatabaseThatCannotBeReadIsToldAndLeavesTheNotice) {
  // OpenDataAccess is never called on this TMainData, so listing works through it fails.
  TMainData closed(app->config, app->log, app->ports);  // never opened
  gui::ClientSession closedSession{*app, closed, {}, {}, {}};
  test::RecordingPageHost closedHost(closedSession);
  gui::TLocalGoodsForm page(closedHost);
  // Building the page lists the works at once, and the failure is reported as exactly one warning.
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(page.NoticeShown());
}

}  // namespace
}  // namespace albumist
