// Photo prints from the catalogue to the shop: 照片冲印, two photos through the chooser, a count,
// a paper and a second size of one photo set with the mouse and keys, 加入购物车. The client's
// upload manager sends every photo once, the shop takes the completion report, the cart row ends
// uploaded, and the next start asks nothing about unsent works.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEngineView>
#include <algorithm>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "gui/base/clientsession.h"
#include "gui/app/mainwindow.h"
#include "gui/web/movieplayer.h"
#include "gui/designer/photoprintform.h"
#include "gui/dialogs/namedialog.h"
#include "guiworld.h"
#include "printcards.h"
#include "shopstate.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "upload/uploadworker.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;

std::string LogText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

class PrintsWalk : public WalkFixture {
 protected:
  gui::TFlashPhototForm* PhotoPrintPage() {
    return ClientRunning() && Window().CurrentStep() == twsPhoto ? qobject_cast<gui::TFlashPhototForm*>(Window().Page())
                                                                 : nullptr;
  }
  static QString Read(QWebEngineView& page, const QString& what) {
    return ReadPage(page, "String(printingTest.state()." + what + ")");
  }
  static QString CardValue(QWebEngineView& page, int card, const QString& script) {
    return ReadPage(page, QStringLiteral("(function (c) { return c ? String(%1) : ''; })"
                                         "(document.querySelector('.card[data-index=\"%2\"]'))")
                              .arg(script)
                              .arg(card));
  }
  // The order lines the page holds: photo, size and paper, count.
  static QString OrderLines(QWebEngineView& page) {
    return ReadPage(page,
                    "(function () { var out = [], m, re = /<PhotoId>([^<]*)<\\/PhotoId>[\\s\\S]*?<PrintingSizeId>(\\d+)"
                    "<\\/PrintingSizeId>[\\s\\S]*?<Paper>([^<]*)<\\/Paper>[\\s\\S]*?<BuyNum>(\\d+)<\\/BuyNum>/g,"
                    "  xml = printingTest.xml().card;"
                    "  while ((m = re.exec(xml))) out.push(m[1].slice(0, 4) + ' ' + m[2] + ' ' + m[3] + ' x' + m[4]);"
                    "  return out.join(' | '); })()");
  }
  std::vector<CardRow> Cards() {
    std::vector<CardRow> rows;
    std::string error;
    EXPECT_TRUE(Session().data.ListCards(CardSelection::All, rows, error)) << error;
    return rows;
  }
};

TEST_F(PrintsWalk, PrintsGoFromTheCatalogueToTheShopAndEveryPhotoArrivesOnce) {
  const std::vector<std::string> photos = {Photo("海边.jpg", 1800, 1200, QColor(30, 90, 200)),
                                           Photo("portrait.jpeg", 1200, 1600, QColor(40, 140, 60))};
  StartClient();
  ASSERT_FALSE(HasFatalFailure());
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  PickCategory(QStringLiteral("照片冲印"));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([this] { return PhotoPrintPage() != nullptr; }, kSlowStepMs)) << "the photo-print step did not open";
  gui::TFlashPhototForm* window = PhotoPrintPage();
  QWebEngineView& page = *window->Player();
  ASSERT_TRUE(WaitFor([&] { return ReadPage(page, "String(!!window.printingReady)") == "true"; }))
      << ReadPage(page, "window.printingError || ''").toStdString();
  ASSERT_NE(Read(page, "goods"), "0") << "the shop's print sizes did not arrive";
  Shot("prints-empty");

  // Two photos through the real chooser.
  Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, photos); });
  ASSERT_TRUE(ClickElement(page, {QStringLiteral("#importPhotos"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([&] { return Read(page, "prints") == "2"; }, kSlowStepMs)) << Read(page, "status").toStdString();
  const QString firstSize = CardValue(page, 0, "c.querySelector('.picker.size').dataset.value");
  Shot("prints-imported");

  // Counts: two clicks on ＋ of the first print; 4 typed over the second's count.
  ASSERT_TRUE(ClickElement(page, OnPrintCard(0, QStringLiteral("button.more"))));
  ASSERT_TRUE(WaitFor([&] { return CardValue(page, 0, "c.querySelector('.count').value") == "2"; }));
  ASSERT_TRUE(ClickElement(page, OnPrintCard(0, QStringLiteral("button.more"))));
  ASSERT_TRUE(WaitFor([&] { return CardValue(page, 0, "c.querySelector('.count').value") == "3"; }));
  ASSERT_TRUE(ClickElement(page, OnPrintCard(1, QStringLiteral("input.count"))));
  ASSERT_TRUE(TypeInPage(page, QStringLiteral("4")));
  ASSERT_TRUE(PressKeyInPage(page, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return CardValue(page, 1, "c.querySelector('.count').value") == "4"; }))
      << "the typed count was not taken";

  // The second print's paper from its list.
  ASSERT_TRUE(ClickElement(page, OnPrintCard(1, QStringLiteral(".picker.paper .pickerButton"))));
  ASSERT_TRUE(WaitForElement(page, {QStringLiteral("#pickerList .pickerOption"), QStringLiteral("绒面")}));
  Shot("paper-list");
  ASSERT_TRUE(ClickElement(page, {QStringLiteral("#pickerList .pickerOption"), QStringLiteral("绒面")}));
  ASSERT_TRUE(WaitFor([&] { return CardValue(page, 1, "c.querySelector('.picker.paper').dataset.value") == "绒面"; }))
      << "the paper was not taken";

  // The first photo once more, in another size: its own line of the order.
  ASSERT_TRUE(ClickElement(page, OnPrintCard(0, QStringLiteral("button.another"))));
  ASSERT_TRUE(WaitFor([&] { return Read(page, "prints") == "3"; }));
  EXPECT_NE(CardValue(page, 1, "c.querySelector('.picker.size').dataset.value"), firstSize);
  EXPECT_EQ(CardValue(page, 1, "c.querySelector('img').src"), CardValue(page, 0, "c.querySelector('img').src"))
      << "the new line prints the same photo";
  const QString lines = OrderLines(page);
  EXPECT_EQ(lines.count(QStringLiteral(" x")), 3) << lines.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("绒面 x4"))) << lines.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral(" x3"))) << lines.toStdString();
  EXPECT_EQ(Read(page, "changes"), "6") << "import, two counts, a typed count, a paper, a size: one report each";
  Shot("prints-chosen");

  // 加入购物车: the name, then the notice; the page says the prints are in the cart only now.
  QString statusAtNotice;
  Dialogs()
      .On<gui::TEditSaveNameForm>("save name",
                                  [](gui::TEditSaveNameForm& form) {
                                    ReplaceText(form.EdSaveGoodsName, QStringLiteral("海边冲印"));
                                    Click(form.Image1);
                                  })
      .Expect(
          "notice 保存成功",
          [](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            return box && box->text() == QStringLiteral("保存成功");
          },
          [&](QWidget& w) {
            WaitUntil([&] { return (statusAtNotice = Read(page, "status")) == QStringLiteral("已提交购物车"); }, 5000);
            for (QAbstractButton* button : qobject_cast<QMessageBox*>(&w)->buttons()) Click(button);
          });
  ASSERT_TRUE(ClickElement(page, {QStringLiteral("#addToCart"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  EXPECT_EQ(statusAtNotice.toStdString(), "已提交购物车");
  ASSERT_TRUE(WaitFor([this] { return ClientRunning() && Window().CurrentStep() == twsAddToCard; }, kSlowStepMs))
      << "the cart step did not open";
  Shot("cart");

  // The cart row under its own key, its folder with the two photos (the first one only once).
  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  const CardRow cart = cards[0];
  EXPECT_EQ(cart.GoodType, 1);
  EXPECT_NE(cart.RARID, cart.ServerWorkId);
  std::vector<std::string> cartPhotos;
  FindFilesContaining(WithTrailingSlash(WorkId::Parse(cart.WorkId)->CartFolder(Session().info(), cart.RARID)) + "Default", ".", cartPhotos);
  ASSERT_EQ(cartPhotos.size(), 2u);

  // The upload manager sends each photo once and reports the order complete.
  const auto shopState = [&] {
    return ShopQuery(Shop(), "SELECT kind, state, print_count FROM works WHERE id = " + cart.ServerWorkId);
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto rows = shopState();
        return !rows.empty() && rows[0][1] == "uploaded" && !Cards().empty() && Cards()[0].State == kStateUploaded;
      },
      kSlowStepMs))
      << "the order was not completed; shop log:\n" << LogText(UploadLogLines(Shop()));
  EXPECT_EQ(shopState()[0], (std::vector<std::string>{"prints", "uploaded", "8"})) << "3 + 4 + 1 prints";
  const auto log = UploadLogLines(Shop());
  EXPECT_EQ(log.size(), 2u) << LogText(log);
  for (const std::string& photo : cartPhotos) {
    const std::string id = ToLowerAscii(FileNameOf(photo));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
                return line.starts_with("200 ") && line.ends_with(" " + id);
              }),
              1)
        << id << " in\n" << LogText(log);
  }
  Shot("uploaded");

  // Nothing left unsent: the next start asks nothing.
  EXPECT_FALSE(NextStartAsksAboutUnsentWorks());
}

}  // namespace
}  // namespace albumist::test
