// The catalogue page against the demo shop: categories fill the cards, filters and search narrow
// them, a design button prepares the template and asks for the design step, "photo" asks for
// photo printing, and the template refresh reloads the catalogue.
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>

#include "foundation/fileutils.h"
#include "gui/app/looks.h"
#include "gui/ui/goodlistform.h"
#include "gui/ui/viewform.h"
#include "gui/web/webpane.h"
#include "designwindowopen.h"
#include "guiworld.h"
#include "pagescript.h"
#include "walks/pageinput.h"
#include "services/tmpoperations.h"
#include "store/templateload.h"

namespace albumist::test {
namespace {

std::vector<std::string> Captions(const gui::FilterRow& row) {
  std::vector<std::string> captions;
  for (const auto* label : row.Labels()) captions.push_back(label->text().toStdString());
  return captions;
}

class GoodList : public GuiWorld {
 protected:
  void SetUp() override {
    // Fonts the downloads install stay inside the test.
    setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
    GuiWorld::SetUp();
    std::string error;
    ASSERT_TRUE(FetchProductList(app->config, *session->catalogue.FProdutsInfo, error)) << error;
    // The shop's old size 3 (of product 103) is hidden on this client.
    app->config.FDeleteSizeIDList = "@3@";
    form = std::make_unique<gui::TGoodListForm>(*host);
    form->resize(1200, 800);
    form->show();
  }
  void TearDown() override {
    form.reset();
    GuiWorld::TearDown();
    unsetenv("XDG_DATA_HOME");
  }

  std::vector<std::string> CardNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < form->CardCount(); ++i)
      names.push_back(form->Card(i)->findChild<QLabel*>(QStringLiteral("CardName"))->text().toStdString());
    return names;
  }
  std::string CardText(int index, const char* name) const {
    return form->Card(index)->findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
  }
  // Clicks the row's label with this caption, as the user does.
  void ClickLabel(const gui::FilterRow& row, const std::string& caption) {
    for (auto* label : row.Labels())
      if (label->text().toStdString() == caption) {
        QTest::mouseClick(label, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no label " << caption;
  }
  void Search(const std::string& text) {
    form->SearchBox()->setText(QString::fromStdString(text));
    QTest::keyClick(form->SearchBox(), Qt::Key_Return);
  }

  std::unique_ptr<gui::TGoodListForm> form;
};

TEST_F(GoodList, ACategoryShowsItsProductsAndTheFiltersAndSearchNarrowThem) {
  form->GoToUrl(QStringLiteral("17"));
  EXPECT_TRUE(data->DatasetCurrent());
  // Product thumbnails arrived before the cards were made, and the cards show them.
  EXPECT_TRUE(FileExists(app->config.FProdutsInfoPath + "prod_101.jpg"));
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"时光旅行照片书", "宝贝成长记"}));
  ASSERT_TRUE(form->Card(0)->findChild<QLabel*>(QStringLiteral("CardPicture"))->pixmap().width() == 138);
  EXPECT_EQ(CardText(0, "CardPages"), "跨页数：10");
  EXPECT_EQ(CardText(1, "CardPhotos"), "入册照片数：12");
  EXPECT_EQ(CardText(1, "CardSize"), "规格：10寸横册 25×20cm");
  EXPECT_EQ(form->TypeCaption().toStdString(), "当前类别：照片书");
  EXPECT_EQ(Captions(*form->ThemeRow()), (std::vector<std::string>{"全部", "亲子成长", "旅行游记", "浪漫婚纱"}));
  EXPECT_EQ(Captions(*form->SizeRow()), (std::vector<std::string>{"全部", "8寸方册 20×20cm", "10寸横册 25×20cm"}));
  EXPECT_TRUE(form->GridShown());

  ClickLabel(*form->SizeRow(), "10寸横册 25×20cm");
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"宝贝成长记"}));
  EXPECT_TRUE(form->SizeRow()->Labels()[2]->font().bold());
  EXPECT_FALSE(form->SizeRow()->Labels()[0]->font().bold());

  // Travel books of that size: none, so the notice behind the grid shows.
  ClickLabel(*form->ThemeRow(), "旅行游记");
  EXPECT_EQ(form->CardCount(), 0);
  EXPECT_FALSE(form->GridShown());
  EXPECT_EQ(form->TypeCaption().toStdString(), "当前类别：照片书 > 旅行游记");

  ClickLabel(*form->ThemeRow(), "全部");
  ClickLabel(*form->SizeRow(), "全部");
  EXPECT_EQ(form->CardCount(), 2);
  EXPECT_EQ(form->TypeCaption().toStdString(), "当前类别：照片书");

  // A search leaves the grid as it is, even when nothing matches; a quote is just a character.
  Search("成长");
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"宝贝成长记"}));
  Search("它's");
  EXPECT_EQ(form->CardCount(), 0);
  EXPECT_TRUE(form->GridShown());

  // Another category uses the dataset filled before; "页数:" for kinds other than the album.
  form->GoToUrl(QStringLiteral("18"));
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"宝宝成长台历", "简约商务台历"}));
  EXPECT_EQ(CardText(0, "CardPages"), "页数:13");
  EXPECT_EQ(form->TypeCaption().toStdString(), "当前类别：台历");
  EXPECT_EQ(form->SearchBox()->text().toStdString(), "它's");  // kept, but not applied

  // A text that is no number shows category 18; a category without products shows the notice.
  form->GoToUrl(QStringLiteral("17"));
  form->GoToUrl(QStringLiteral("abc"));
  EXPECT_EQ(form->SelectedTypeId(), 18);
  EXPECT_EQ(form->CardCount(), 2);
  form->GoToUrl(QStringLiteral("55"));
  EXPECT_FALSE(form->GridShown());
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(GoodList, TheSearchFiltersWithTheTextAsTyped) {
  form->GoToUrl(QStringLiteral("17"));
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"成长", {"宝贝成长记"}},
      {"成长 ", {}},  // the blank is part of what is looked for
      {" 成长", {}},
      {"", {"时光旅行照片书", "宝贝成长记"}},
  };
  for (const auto& [text, names] : cases) {
    Search(text);
    EXPECT_EQ(CardNames(), names) << "[" << text << "]";
  }
}

// The program's font and sheets for as long as it lives; the tests' own looks afterwards.
class ProgramLooks {
 public:
  explicit ProgramLooks(const std::string& programFolder) { gui::ApplyLooks(*qApp, programFolder); }
  ~ProgramLooks() {
    qApp->setStyleSheet(sheet);
    QApplication::setFont(font);
  }

 private:
  QFont font = QApplication::font();
  QString sheet = qApp->styleSheet();
};

// Every shown filter row holds its caption and labels whole, and sits whole in the page, in
// the program's own font: a row shorter than its text draws the labels' lower half away.
TEST_F(GoodList, TheFilterRowsShowTheirTextWhole) {
  const ProgramLooks looks(app->config.ProgramFolder());
  form->resize(1280, 800);
  for (const char* category : {"17", "18"}) {
    SCOPED_TRACE(category);
    form->GoToUrl(QString::fromLatin1(category));
    QApplication::processEvents();
    int shown = 0;
    for (const auto* row : form->findChildren<gui::FilterRow*>()) {
      if (!row->isVisible()) continue;
      ++shown;
      EXPECT_TRUE(row->parentWidget()->rect().contains(row->geometry())) << row->objectName().toStdString();
      for (const auto* part : row->findChildren<QLabel*>()) {
        const QRect inRow(part->mapTo(row, QPoint(0, 0)), part->size());
        EXPECT_TRUE(row->rect().contains(inRow))
            << row->objectName().toStdString() << " " << part->text().toStdString() << " at " << inRow.y() << "+"
            << inRow.height() << " in " << row->height();
        EXPECT_GE(part->height(), part->sizeHint().height()) << part->text().toStdString();
      }
    }
    EXPECT_EQ(shown, 2);
  }
}

TEST_F(GoodList, TheShopsCategoryPaneOnTheLeftPicksTheCategory) {
  ASSERT_TRUE(ClickElement(*form->LeftPane(), {QStringLiteral("[data-type=\"18\"]"), {}}));
  ASSERT_TRUE(WaitFor([&] { return form->CardCount() == 2; }));
  EXPECT_EQ(form->SelectedTypeId(), 18);
  EXPECT_EQ(form->TypeCaption().toStdString(), "当前类别：台历");
}

TEST_F(GoodList, TheWheelOverTheGridMovesTheCurrentProductOnePerNotch) {
  form->GoToUrl(QStringLiteral("17"));
  ASSERT_EQ(form->CardCount(), 2);
  EXPECT_EQ(form->SelectedCard(), 0);
  QWidget* viewport = form->findChild<QScrollArea*>(QStringLiteral("DBCtrlGrid1"))->viewport();
  const auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
  };
  const std::pair<int, int> steps[] = {{-120, 1}, {-120, 1}, {60, 1}, {60, 0}, {240, 0}};
  for (auto [delta, selected] : steps) {
    wheel(delta);
    EXPECT_EQ(form->SelectedCard(), selected) << delta;
  }
}

TEST(GridShape, ColumnsPer378PixelsAndThreeRowsAbove520) {
  struct Case {
    int width, height, columns, rows;
  };
  const Case cases[] = {{800, 530, 2, 3}, {760, 520, 2, 2}, {1134, 521, 3, 3}, {377, 300, 1, 2}};
  for (const Case& c : cases) {
    const gui::GridShape shape = gui::GridShapeFor(QSize(c.width, c.height));
    EXPECT_EQ(shape.columns, c.columns) << c.width << "x" << c.height;
    EXPECT_EQ(shape.rows, c.rows) << c.width << "x" << c.height;
  }
}

TEST_F(GoodList, TheDesignButtonPreparesTheTemplateAndAsksForTheDesignStep) {
  form->GoToUrl(QStringLiteral("17"));
  ASSERT_EQ(form->CardCount(), 2);
  const std::string strParm = form->Card(1)->StrParm().toStdString();
  QTest::mouseClick(form->Card(1)->DesignButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !host->steps.empty(); }, 60000)) << (warnings.empty() ? "" : warnings[0]);
  EXPECT_EQ(host->steps, (std::vector<TWorkStep>{twsDesign}));
  EXPECT_TRUE(warnings.empty());

  TWorkInfo* work = session->currentWork.Get();
  ASSERT_TRUE(work);
  EXPECT_EQ(work->ProdArgs, strParm);
  // The page's limits: the least pages after the client's page rules, the most as the shop says.
  EXPECT_EQ(work->ProdArgs, "t=1001,gp=128,p=102,mip=10,dip=12,map=40");
  EXPECT_DOUBLE_EQ(work->price, 128);
  EXPECT_EQ(work->productinfo.prod_id, 102);
  EXPECT_EQ(work->productinfo.templateid, 1001);
  EXPECT_EQ(work->saveBookName, "宝贝成长记");
  ASSERT_TRUE(work->book);
  EXPECT_GT(work->book->Pages.size(), 0u);
  EXPECT_TRUE(FileExists(TemplateFilePath(app->config, 1001)));
  EXPECT_TRUE(FileExists(app->config.FLocalTmpFontsDirRoot + kUsableFontsFileName));
}

// The shop's "时光旅行照片书" says "跨页数：10"; its template draws six pages. The new work opens
// in the designer with the ten its product gives, and says so.
TEST_F(GoodList, ANewPhotoBookOpensWithItsProductsPageCount) {
  form->GoToUrl(QStringLiteral("17"));
  ASSERT_EQ(CardNames().front(), "时光旅行照片书");
  ASSERT_EQ(CardText(0, "CardPages"), "跨页数：10");
  QTest::mouseClick(form->Card(0)->DesignButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !host->steps.empty(); }, 60000)) << (warnings.empty() ? "" : warnings[0]);
  ASSERT_EQ(host->steps, (std::vector<TWorkStep>{twsDesign}));
  form.reset();

  std::unique_ptr<DesignerPage> page;
  auto design = OpenDesignWindow(*host, page);
  ASSERT_TRUE(design);
  EXPECT_EQ(page->Read("String(editorTest.state().pages)"), "10");
  EXPECT_TRUE(page->Read("document.getElementById('pageCaption').textContent").endsWith(QStringLiteral("（共10个跨页）")))
      << page->Read("document.getElementById('pageCaption').textContent").toStdString();
  page.reset();
}

TEST_F(GoodList, ParametersWithoutAProductAreRefusedAndTheWorkStays) {
  form->DoDiy(QStringLiteral("t=1001,gp=12.5"));
  EXPECT_EQ(warnings, (std::vector<std::string>{"模板参数错误"}));
  WaitFor([] { return false; }, 100);
  EXPECT_FALSE(session->currentWork.Get());
  EXPECT_TRUE(host->steps.empty());
}

TEST_F(GoodList, APhotoLinkInAnyCaseStartsAPhotoPrintWork) {
  std::filesystem::remove(app->config.FPrintingGoodsSettingXML);
  form->GoToUrl(QStringLiteral("PHOTO"));
  ASSERT_TRUE(WaitFor([&] { return !host->steps.empty(); }));
  EXPECT_EQ(host->steps, (std::vector<TWorkStep>{twsPhoto}));
  TWorkInfo* work = session->currentWork.Get();
  ASSERT_TRUE(work);
  EXPECT_EQ(work->saveBookName, "相片");
  EXPECT_EQ(work->GoodType, 1);
  EXPECT_TRUE(work->ProdArgs.empty());
  EXPECT_TRUE(FileExists(app->config.FPrintingGoodsSettingXML));
}

TEST_F(GoodList, TheDetailButtonOpensTheProductsPage) {
  form->GoToUrl(QStringLiteral("18"));
  ASSERT_EQ(form->CardCount(), 2);
  std::string caption, url;
  // The dialog runs modally: look for it from the event loop and close it as the user would.
  QTimer poll;
  int tries = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* view = qobject_cast<gui::TViewForm*>(QApplication::activeModalWidget())) {
      caption = view->windowTitle().toStdString();
      url = view->emwb()->FUrl().toStdString();
      view->reject();
      poll.stop();
    } else if (++tries > 400) {
      poll.stop();
    }
  });
  poll.start(25);
  QTest::mouseClick(form->Card(0)->DetailButton(), Qt::LeftButton);
  EXPECT_EQ(caption, "翻翻看");
  EXPECT_EQ(url, "http://" + shop->Host() + "/clientpage/FlashView.aspx?id=201");
}

TEST_F(GoodList, TheTemplateRefreshReloadsTheCatalogueOrKeepsItWhenTheShopFails) {
  form->GoToUrl(QStringLiteral("17"));
  dir.Write("client/Template/XML/1001.xml", "<Book/>");
  const auto before = session->catalogue.FProdutsInfo;

  const auto refresh = [&] {
    QTest::mouseClick(form->TemplateRefreshButton(), Qt::LeftButton);
    EXPECT_TRUE(form->TemplateRefreshRunning()) << "the shop is asked on a worker";
    EXPECT_TRUE(WaitFor([&] { return !form->TemplateRefreshRunning(); }, 30000));
  };
  shop->AddFault("soap-fault", "GetProductList", "", 1);
  refresh();
  EXPECT_EQ(warnings, (std::vector<std::string>{"获取产品信息失败，请检查网格是否稳定！"}));
  EXPECT_EQ(session->catalogue.FProdutsInfo, before);
  EXPECT_FALSE(FileExists(TemplateFilePath(app->config, 1001)));  // templates go first

  refresh();
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_NE(session->catalogue.FProdutsInfo, before);
  EXPECT_TRUE(data->DatasetCurrent());  // filled again from the new catalogue
  EXPECT_EQ(form->SelectedTypeId(), 17);
  EXPECT_EQ(form->CardCount(), 2);
}

// The catalogue reaches the window a moment after it opened: a category picked before shows
// its products once it is there.
TEST_F(GoodList, ACategoryPickedBeforeTheCatalogueArrivedFillsWhenItDoes) {
  const auto catalogue = session->catalogue.FProdutsInfo;
  session->catalogue.FProdutsInfo = std::make_shared<TProductsInfo>();
  session->data.CatalogueReplaced();
  form->GoToUrl(QStringLiteral("17"));
  EXPECT_EQ(form->CardCount(), 0);
  EXPECT_FALSE(form->GridShown());

  session->catalogue.FProdutsInfo = catalogue;
  session->data.CatalogueReplaced();
  form->CatalogueArrived();
  EXPECT_EQ(form->CardCount(), 2);
  EXPECT_TRUE(form->GridShown());
}

}  // namespace
}  // namespace albumist::test
