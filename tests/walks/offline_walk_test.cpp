// The client without its shop: a photo book saved while the shop was there; the shop goes away,
// and the next start says once that the catalogue could not be refreshed, shows its own page
// where the shop's category pane stood (with the stored categories, whose products still show),
// opens the work from 我的作品 and exports it; the shop comes back and 重试 brings its page and a
// fresh catalogue.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <filesystem>

#include "gui/app/editorbar.h"
#include "gui/app/mainwindow.h"
#include "gui/app/skinbutton.h"
#include "gui/app/statusbar.h"
#include "gui/app/titlebar.h"
#include "gui/base/clientsession.h"
#include "gui/designer/designform.h"
#include "gui/dialogs/exportorderdialog.h"
#include "gui/dialogs/namedialog.h"
#include "gui/ui/goodlistform.h"
#include "gui/ui/localgoodsform.h"
#include "gui/ui/workcard.h"
#include "gui/web/movieplayer.h"
#include "gui/web/webpane.h"
#include "services/unreachablepage.h"
#include "store/cataloguerefresh.h"
#include "store/workinfo.h"
#include "designerpage.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;

class OfflineWalk : public WalkFixture {
 protected:
  // "返回首页" from the design step, back on the catalogue.
  void LeaveDesign() {
    Dialogs().AnswerIfAsked(QStringLiteral("保存作品?"), QStringLiteral("否"));
    ASSERT_TRUE(Click(Window().PanelMenu()->BackButton()));
    ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
    ASSERT_TRUE(WaitFor([this] { return CataloguePage() != nullptr; })) << "the catalogue did not come back";
  }
  gui::WebPane& CategoryPane() { return *CataloguePage()->LeftPane(); }
  bool CategoryPaneIsOurs() {
    return CataloguePage() && CategoryPane().ShowsUnreachablePage() &&
           CategoryPane().title() == QString::fromUtf8(kUnreachableTitle);
  }
  QString Notice() { return Window().PanelBottom()->Notice(); }
};

TEST_F(OfflineWalk, WithoutTheShopTheCustomerIsToldOnceAndMyWorksOpensAndExportsAndRetryPicksTheShopUp) {
  // While the shop is there: a photo book with one photo, saved with the page's 保存.
  gui::TDesignForm* design = OpenNewPhotoBook(false);
  ASSERT_TRUE(design);
  const std::string workId = Session().currentWork.Get()->workid.Text();
  {
    DesignerPage page(*design->Player());
    Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) {
      ChooseInFileDialog(chooser, {Photo("山.jpg", 1600, 1200, QColor(60, 120, 90))});
    });
    ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#importPhotos"), {}}));
    ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
    ASSERT_TRUE(WaitFor([&] { return page.PhotoCount() == 1; }, kSlowStepMs));
    ASSERT_TRUE(page.TurnTo(1));
    ASSERT_TRUE(page.DragPhotoOntoFrame(0, 0));
    Dialogs()
        .On<gui::TEditSaveNameForm>("name dialog", [](gui::TEditSaveNameForm& form) { Click(form.Image1); })
        .AnswerIfAsked(QStringLiteral("是否继续?"), QStringLiteral("是"))
        .Answer(QStringLiteral("保存成功"), QStringLiteral("确定"));
    ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#saveWork"), {}}));
    ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  }
  LeaveDesign();
  ASSERT_FALSE(HasFatalFailure());
  CloseClient();
  ASSERT_FALSE(HasFatalFailure());

  // The shop goes away; the next start has only what it stored.
  Shop().Stop();
  StartClient();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([this] { return CategoryPaneIsOurs(); })) << CategoryPane().title().toStdString();
  ASSERT_TRUE(WaitFor([this] { return !Notice().isEmpty(); })) << "the customer was not told";
  EXPECT_EQ(Notice().toStdString(), kCatalogueOldNotice);
  EXPECT_FALSE(ReadPage(CategoryPane(), "document.body.innerText").contains(QStringLiteral("ERR_")));
  Shot("offline-start");

  // The stored catalogue still shows its products.
  ASSERT_TRUE(ClickElement(CategoryPane(), {QStringLiteral("#categories a"), QStringLiteral("照片书")}));
  ASSERT_TRUE(WaitFor([this] { return CataloguePage()->CardCount() > 0; })) << "the stored products did not show";
  Shot("offline-category");

  // 我的作品 lists the work; it opens in the designer and exports.
  gui::TLocalGoodsForm* works = OpenMyWorks();
  ASSERT_TRUE(works);
  int card = -1;
  for (size_t i = 0; i < works->Works().size(); ++i)
    if (works->Works()[i].WorkId == workId) card = static_cast<int>(i);
  ASSERT_GE(card, 0) << "the work is not in my works";
  ASSERT_TRUE(Click(works->Card(static_cast<size_t>(card))->ImageContinue));
  ASSERT_TRUE(WaitFor([this] { return DesignPage() != nullptr; }, kSlowStepMs)) << "the work did not open";
  {
    DesignerPage page(*DesignPage()->Player());
    ASSERT_TRUE(WaitFor([&] { return page.Read("String(!!window.editorReady)") == "true"; }, kSlowStepMs));
    ASSERT_TRUE(page.TurnTo(1));
    Shot("offline-design");
  }
  const std::string exportFolder = Folder("exports");
  ExportThroughDialog(QStringLiteral("OFFLINE1"), std::nullopt, exportFolder);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(std::filesystem::is_regular_file(exportFolder + "OFFLINE1.zip"));
  LeaveDesign();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([this] { return CategoryPaneIsOurs(); }));
  EXPECT_EQ(Notice().toStdString(), kCatalogueOldNotice) << "still told, and only once";

  // The shop is back: 重试 loads its category pane and refreshes the catalogue.
  ASSERT_TRUE(Shop().Restart());
  ASSERT_TRUE(ClickElement(CategoryPane(), {QStringLiteral("#retry"), {}}));
  ASSERT_TRUE(WaitFor([this] { return !CategoryPane().ShowsUnreachablePage(); })) << "the shop's page did not come";
  ASSERT_TRUE(WaitFor([this] { return Notice().isEmpty(); })) << "the catalogue was not refreshed";
  Shot("shop-back");
}

}  // namespace
}  // namespace albumist::test
