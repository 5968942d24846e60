// Shop panes without the shop: the shop (its real program, stopped and started again) does not
// answer, every pane shows the client's own page in Chinese instead of the web engine's, the
// catalogue's category pane offers the stored categories, and 重试 loads the shop's page once the
// shop is back. All input is real: clicks on the panes' focus proxies.
#include <QSignalSpy>
#include <QTest>

#include "gui/ui/goodlistform.h"
#include "gui/ui/webbrowserform.h"
#include "gui/web/webpane.h"
#include "guiworld.h"
#include "pagescript.h"
#include "services/tmpoperations.h"
#include "services/unreachablepage.h"
#include "support/clientsettings.h"
#include "support/shopprocess.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

class ShopOutOfReach : public GuiWorld {
 protected:
  std::string StartShop() override {
    shopProcess = std::make_unique<ShopProcess>(dir.File("shopd"), dir.File("shopd.log"));
    return shopProcess->Started() ? shopProcess->Host() : std::string();
  }
  void SetUp() override {
    GuiWorld::SetUp();
    // What an earlier run stored, then the shop goes away.
    std::string error;
    ASSERT_TRUE(FetchProductList(app->config, *session->catalogue.FProdutsInfo, error)) << error;
    shopProcess->Stop();
  }
  void TearDown() override {
    GuiWorld::TearDown();
    shopProcess.reset();
  }

  static bool ShowsOwnPage(gui::WebPane& pane) {
    return pane.ShowsUnreachablePage() && pane.title() == QString::fromUtf8(kUnreachableTitle);
  }

  std::unique_ptr<ShopProcess> shopProcess;
};

TEST_F(ShopOutOfReach, TheCategoryPaneOffersTheStoredCategoriesAndRetryBringsTheShopsPageBack) {
  gui::TGoodListForm form(*host);
  form.resize(1200, 800);
  form.show();
  gui::WebPane& left = *form.LeftPane();
  ASSERT_TRUE(WaitFor([&] { return ShowsOwnPage(left); }, 20000)) << left.title().toStdString();
  SaveShotWhenAsked(form, "catalogue-without-shop.png");

  // A stored category shows its products, with no shop to ask.
  ASSERT_TRUE(ClickElement(left, {QStringLiteral("#categories a"), QStringLiteral("照片书")}));
  ASSERT_TRUE(WaitFor([&] { return form.CardCount() > 0; }, 20000)) << "the stored products did not show";
  EXPECT_EQ(form.SelectedTypeId(), 17);
  EXPECT_TRUE(form.TypeCaption().contains(QStringLiteral("照片书"))) << form.TypeCaption().toStdString();
  EXPECT_EQ(host->shopAnswers, 0);

  ASSERT_TRUE(shopProcess->Restart());
  ASSERT_TRUE(ClickElement(left, {QStringLiteral("#retry"), QString()}));
  ASSERT_TRUE(WaitFor([&] { return !left.ShowsUnreachablePage() && left.url().path().endsWith("category.aspx"); },
                      20000));
  EXPECT_NE(left.title(), QString::fromUtf8(kUnreachableTitle));
  EXPECT_EQ(host->shopAnswers, 1) << "the main window hears that the shop answers again";
  EXPECT_GT(form.CardCount(), 0) << "the products on show stay";
}

TEST_F(ShopOutOfReach, APaneWithoutCategoriesSaysSoAgainWhileTheShopIsAwayAndLoadsOnceItIsBack) {
  gui::TWebBrowserForm cart(*session);
  cart.resize(1000, 600);
  cart.show();
  gui::WebPane& pane = *cart.emwb();
  QSignalSpy unreachable(&pane, &gui::WebPane::shopUnreachable);
  const QString address = QString::fromStdString("http://" + shopProcess->Host() + "/ClientPage/Cart.aspx");
  cart.Navigate(address);
  ASSERT_TRUE(WaitFor([&] { return ShowsOwnPage(pane); }, 20000)) << pane.title().toStdString();
  EXPECT_EQ(EvaluateInPage(pane, QStringLiteral("!!document.getElementById('categories')")).toBool(), false);

  // 重试 while the shop is still away: the same page again, nothing of the engine's.
  ASSERT_TRUE(ClickElement(pane, {QStringLiteral("#retry"), QString()}));
  ASSERT_TRUE(WaitFor([&] { return unreachable.count() == 2 && ShowsOwnPage(pane); }, 20000)) << unreachable.count();

  ASSERT_TRUE(shopProcess->Restart());
  ASSERT_TRUE(ClickElement(pane, {QStringLiteral("#retry"), QString()}));
  ASSERT_TRUE(WaitFor([&] { return !pane.ShowsUnreachablePage() && pane.url() == QUrl(address); }, 20000))
      << pane.url().toString().toStdString();
  EXPECT_EQ(cart.FUrl(), address);
}

}  // namespace
}  // namespace albumist::test
