// The end of every walk that makes a work: 加入购物车 on the designer page, the cart step with
// the shop's cart page, and the client's own upload manager sending each photo once.
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <map>
#include <optional>

#include "foundation/textutils.h"
#include "gui/app/mainwindow.h"
#include "gui/base/clientsession.h"
#include "gui/dialogs/namedialog.h"
#include "gui/web/webpane.h"
#include "store/maindata.h"
#include "cartpage.h"
#include "designerpage.h"
#include "realinput.h"
#include "shopstate.h"
#include "walkfixture.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;
constexpr int32_t kCardUploaded = 1;

}  // namespace

void WalkFixture::SendToCartAndExpectUploaded(DesignerPage& page, const std::string& workId, const std::string& workName,
                                              const std::vector<std::string>& names) {
  // 加入购物车 on the page: the host names the work, asks about the frames still empty on other
  // pages, sends the work to the shop and says so.
  Dialogs()
      .On<gui::TEditSaveNameForm>("name dialog",
                                  [&](gui::TEditSaveNameForm& form) {
                                    ReplaceText(form.EdSaveGoodsName, QString::fromStdString(workName));
                                    Click(form.Image1);
                                  })
      .AnswerIfAsked(QStringLiteral("是否继续?"), QStringLiteral("是"))
      .Answer(QStringLiteral("保存成功"), QStringLiteral("确定"));
  ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#addToCart"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([this] { return Window().CurrentStep() == twsAddToCard; }, kSlowStepMs)) << "the cart step did not come";
  auto* cart = qobject_cast<gui::WebPane*>(Window().Page());
  ASSERT_TRUE(cart) << "the cart step shows no shop page";
  EXPECT_TRUE(WaitFor([&] { return ReadPage(*cart, "document.body ? document.body.innerText : ''").contains(
                                QString::fromStdString(workName)); }))
      << "the shop's cart page does not list the work";
  // Before the upload: nothing to check out yet. The document's start time tells a reload later.
  EXPECT_EQ(CartPageState(*cart), "waiting") << "the photos cannot have arrived yet";
  const std::string cartDocument = CartPageDocument(*cart);
  Shot("cart");

  // The cart entry, and the work at the shop with the photos the book shows.
  auto card = [&]() -> std::optional<CardRow> {
    std::vector<CardRow> rows;
    std::string error;
    EXPECT_TRUE(Session().data.ListCards(CardSelection::All, rows, error)) << error;
    for (const CardRow& row : rows)
      if (row.WorkId == workId) return row;
    return std::nullopt;
  };
  ASSERT_TRUE(card()) << "no cart entry for the work";
  EXPECT_EQ(card()->saveName, workName);
  const std::string serverWorkId = card()->ServerWorkId;
  const auto shopWork = ShopQuery(Shop(), "SELECT title, photo_names FROM works WHERE id = " + serverWorkId);
  ASSERT_EQ(shopWork.size(), 1u) << "the shop has no work " << serverWorkId;
  for (const std::string& name : names) EXPECT_NE(shopWork[0][1].find(ToLowerAscii(name)), std::string::npos) << name;

  // The upload manager the client started sends each photo once; the shop takes the completion
  // report (it answers with a reason while a photo is missing) and the entry ends uploaded.
  ASSERT_TRUE(WaitFor([&] { return card() && card()->State == kCardUploaded; }, kSlowStepMs))
      << "the cart entry stays in state " << (card() ? card()->State : -9);
  EXPECT_FALSE(Program().RunningManagers().empty()) << "the upload manager is the client's own process";
  // The cart page learns it by itself, in the same document: every photo counted, 已上传, 结算 open.
  EXPECT_TRUE(WaitFor([&] { return CartPageState(*cart) == "ready"; }, 30000))
      << "the cart page still says: " << ReadPage(*cart, "document.body.innerText").toStdString();
  EXPECT_EQ(CartPageDocument(*cart), cartDocument) << "the cart page was reloaded";
  Shot("cart-uploaded");
  EXPECT_EQ(ShopQuery(Shop(), "SELECT state FROM works WHERE id = " + serverWorkId),
            (std::vector<std::vector<std::string>>{{"uploaded"}}));
  std::map<std::string, int> posts;
  for (const std::string& line : UploadLogLines(Shop())) {
    const std::vector<std::string> fields = Split(line, ' ');
    ASSERT_EQ(fields.size(), 4u) << line;
    EXPECT_EQ(fields[0], "200") << line;
    ++posts[fields[3]];
  }
  std::map<std::string, int> once;
  for (const std::string& name : names) once[ToLowerAscii(name)] = 1;
  EXPECT_EQ(posts, once) << "each photo of the book posted once";
}

}  // namespace albumist::test
