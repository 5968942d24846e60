// The shop's cart page in the client's cart pane follows its shop while a work's photos are on
// their way: the upload may be done by anybody (another computer, a manager of another data
// root), so the page asks the shop itself instead of waiting to be told.
#include "model/workmodel.h"
#include "services/tmpoperations.h"

#include <QWebEngineView>

#include "cartpage.h"
#include "gui/ui/webbrowserform.h"
#include "gui/web/webpane.h"
#include "guiworld.h"

namespace albumist::test {
namespace {

using ShopCartPageTest = GuiWorld;

TEST_F(ShopCartPageTest, ACompletionReportedElsewhereOpensCheckoutWithoutAReload) {
  LogInDemoAccount();
  TBook book;
  book.BookType = 17;
  book.EditWidth = 2000;
  book.EditHeight = 1000;
  book.Scale = 2;
  book.Pages.Add();
  std::string serverId, errorMsg;
  ASSERT_TRUE(AddWorkToCart(app->config, book, "", app->config.FCookieValue, serverId, errorMsg)) << errorMsg;

  gui::TWebBrowserForm cart(*session);
  cart.resize(1000, 600);
  cart.show();
  cart.Navigate(QString::fromStdString("http://" + shop->Host() + "/ClientPage/Cart.aspx?w=" + serverId));
  ASSERT_TRUE(WaitFor([&] { return CartPageState(*cart.emwb()) == "waiting"; }, 20000))
      << "the cart page says: " << CartPageState(*cart.emwb());
  const std::string document = CartPageDocument(*cart.emwb());

  // Nobody tells the page: the completion reaches the shop from outside this client.
  ASSERT_TRUE(ReportUploadComplete(app->config, std::stoi(serverId), app->config.FCookieValue, errorMsg)) << errorMsg;
  EXPECT_TRUE(WaitFor([&] { return CartPageState(*cart.emwb()) == "ready"; }, 10000))
      << "the cart page says: " << CartPageState(*cart.emwb());
  EXPECT_EQ(CartPageDocument(*cart.emwb()), document) << "the page was reloaded";
  SaveShotWhenAsked(cart, "cart-page-after-upload.png");
}

}  // namespace
}  // namespace albumist::test
