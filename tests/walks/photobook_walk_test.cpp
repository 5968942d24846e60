// A photo book from the catalogue to the shop: logged in, 照片书 picked in the shop's pane, a
// design started, three photos imported through the chooser and dragged onto frames with the
// mouse, the title retyped, 加入购物车 pressed on the designer page; then the cart step, and the
// client's own upload manager sends every photo once and the shop accepts the completion.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <algorithm>
#include <map>

#include "foundation/textutils.h"
#include "gui/base/clientsession.h"
#include "gui/app/mainwindow.h"
#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "gui/web/webpane.h"
#include "gui/dialogs/namedialog.h"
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

using PhotoBookWalk = WalkFixture;

TEST_F(PhotoBookWalk, APhotoBookMadeWithTheMouseGoesToTheCartAndItsPhotosToTheShop) {
  const std::string workName = "海边的夏天";
  const std::vector<std::string> photos = {Photo("sunrise.jpeg", 1600, 1200, QColor(30, 90, 200)),
                                           Photo("forest.png", 1200, 1600, QColor(40, 140, 60)),
                                           Photo("海边的家.jpg", 1600, 1200, QColor(230, 120, 40))};
  gui::TDesignForm* design = OpenNewPhotoBook(true);
  ASSERT_TRUE(design);
  DesignerPage page(*design->Player());
  ASSERT_TRUE(Session().currentWork.Get());
  const std::string workId = Session().currentWork.Get()->workid.Text();

  Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, photos); });
  ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#importPhotos"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([&] { return page.PhotoCount() == 3; }, kSlowStepMs)) << page.PhotoCount() << " photos";
  const std::vector<std::string> names = page.PhotoNames();
  Shot("photos-imported");

  // Each photo dragged from the panel onto a frame: the cover's, and both of the first spread.
  ASSERT_TRUE(page.DragPhotoOntoFrame(0, 0));
  ASSERT_TRUE(page.RetypeText(0, QString::fromStdString(workName)));
  Shot("cover");
  ASSERT_TRUE(page.TurnTo(1));
  ASSERT_TRUE(page.DragPhotoOntoFrame(1, 0));
  ASSERT_TRUE(page.DragPhotoOntoFrame(2, 1));
  Shot("spread");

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

}  // namespace
}  // namespace albumist::test
