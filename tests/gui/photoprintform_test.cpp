// The photo-print window with the real photo-print page against the demo shop: photos imported
// through the chooser, sizes, papers and numbers chosen, the prints sent to the cart as a
// printing order; then the saved work opened again shows the same prints.
#include <QWebEngineView>
#include <filesystem>

#include "foundation/fileutils.h"
#include "gui/web/movieplayer.h"
#include "gui/designer/photoprintform.h"
#include "model/printingorder.h"
#include "moviewindowtest.h"
#include "services/urldownload.h"
#include "store/workfiles.h"
#include "store/workreopen.h"
#include "support/noisephoto.h"
#include "walks/pageinput.h"
#include "walks/printcards.h"

namespace albumist::test {
namespace {

class PhotoPrintFormTest : public MovieWindowTest {
 protected:
  // Ready once the page has asked for its settings and shows them.
  static bool PageReady(gui::TFlashPhototForm& form) {
    return Evaluate(form, "String(typeof printingTest === 'object' && printingTest.state().goods > 0)") == "true";
  }
  // As the catalogue's photo-print entry starts one: a new work of good type 1 and the shop's
  // print settings on disk.
  TWorkInfo& NewPhotoPrintWork() {
    TWorkInfo& work = session->currentWork.Replace(std::make_unique<TWorkInfo>(app->config));
    work.GoodType = 1;
    work.saveBookName = "照片冲印";
    std::string error;
    EXPECT_TRUE(DownloadUrlToFile(app->config.FPrintingGoodsSetting, app->config.FPrintingGoodsSettingXML, error)) << error;
    return work;
  }
  std::unique_ptr<gui::TFlashPhototForm> OpenForm() {
    auto form = std::make_unique<gui::TFlashPhototForm>(*host);
    form->dialogs.editSaveName = [](std::string& name) {
      name = "毕业照冲印";
      return true;
    };
    form->queueUpload = [this](const std::string& key) { queued.push_back(key); };
    form->resize(1000, 650);
    form->show();
    return form;
  }
  // The count a print card shows.
  static QString CardCount(gui::TFlashPhototForm& form, int card) {
    return Evaluate(form, QString("String(document.querySelector('.card[data-index=\"%1\"] .count').value)").arg(card));
  }
  // Picks `option` from a print card's list (its "paper", "fill", …) with two clicks.
  static void PickOnCard(QWebEngineView& page, int card, const QString& picker, const QString& option) {
    ASSERT_TRUE(ClickElement(page, OnPrintCard(card, ".picker." + picker + " .pickerButton")));
    ASSERT_TRUE(ClickElement(page, {"#pickerList .pickerOption", option}));
    ASSERT_TRUE(WaitFor([&] {
      return EvaluateInPage(page, QString("document.querySelector('.card[data-index=\"%1\"] .picker.%2 .pickerButton').textContent")
                                      .arg(card)
                                      .arg(picker))
          .toString()
          .contains(option);
    })) << picker.toStdString() << " did not become " << option.toStdString();
  }
  std::vector<std::string> queued;
};

TEST_F(PhotoPrintFormTest, PrintsAreChosenPutInTheCartAndOpenAgainAsSaved) {
  LogInDemoAccount();
  TWorkInfo& work = NewPhotoPrintWork();
  const std::string workId = work.workid.Text();
  auto form = OpenForm();
  form->dialogs.choosePhotos = [&](const std::string& filter) {
    EXPECT_EQ(filter, "照片|*.jpg;*.jpeg;*.heic;*.heif;*.avif;*.webp;*.tif;*.tiff");
    return std::vector<std::string>{Photo("毕业.jpg", 1800, 1200, Qt::blue), Photo("portrait.jpg", 900, 1200, Qt::darkGreen)};
  };
  ASSERT_TRUE(WaitFor([&] { return PageReady(*form); }, 30000));

  QWebEngineView& page = *form->Player();
  ASSERT_TRUE(ClickElement(page, {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*form, "String(printingTest.state().prints)") == "2"; }, 30000));
  EXPECT_EQ(Evaluate(*form, "String(printingTest.state().photos)"), "2");
  // Three of the first print; the second on matte paper, whole with white edges.
  for (const char* count : {"2", "3"}) {
    ASSERT_TRUE(ClickElement(page, OnPrintCard(0, "button.more")));
    ASSERT_TRUE(WaitFor([&] { return CardCount(*form, 0) == count; }));
  }
  PickOnCard(page, 1, "paper", "绒面");
  PickOnCard(page, 1, "fill", "完整留白");
  ASSERT_FALSE(HasFatalFailure());
  // Each card's size box shows its whole text, the price included.
  EXPECT_EQ(Evaluate(*form, "String(Array.prototype.every.call(document.querySelectorAll('.card .picker.size .pickerText'),"
                            " function (t) { return t.textContent.indexOf('¥') > 0 && t.scrollWidth <= t.clientWidth; }))"),
            "true")
      << Evaluate(*form, "document.querySelector('.card .picker.size .pickerText').textContent").toStdString();
  SaveShotWhenAsked(*form, "photo-prints.png");
  ASSERT_TRUE(ClickElement(page, {"#addToCart", {}}));
  ASSERT_TRUE(WaitFor([&] { return !queued.empty() || !warnings.empty(); }, 60000));
  ASSERT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  EXPECT_EQ(host->steps, std::vector<TWorkStep>{twsAddToCard});

  // The work: its order as the page keeps it, the full-size photos it names, and its row.
  std::string book;
  ASSERT_TRUE(ReadTextFile(work.userWorkRoot + kBookFileName, book));
  EXPECT_NE(book.find("<BuyNum>3</BuyNum>"), std::string::npos) << book;
  EXPECT_NE(book.find("<Paper>绒面</Paper>"), std::string::npos) << book;
  {
    TPrintingOrder order;
    std::string error;
    ASSERT_TRUE(LoadPrintingOrder(book, order, error)) << error;
    ASSERT_EQ(order.Printings.size(), 2u);
    EXPECT_EQ(order.Printings[0].BuyNum, 3);
    EXPECT_TRUE(order.Printings[0].IsCut);
    EXPECT_EQ(order.Printings[1].Paper, "绒面");
    EXPECT_FALSE(order.Printings[1].IsCut) << "the whole photo with white edges";
  }
  for (const auto& name : form->Session()->Lists().imported) {
    const std::string file = name.substr(NormalizeSeparators(name).find_last_of('/') + 1);
    EXPECT_NE(book.find("<PhotoId>" + file + "</PhotoId>"), std::string::npos) << file;
    EXPECT_TRUE(FileExists(work.userWorkRoot + "Default/" + file)) << file;
  }
  LocalGoodRow listed;
  std::string error;
  ASSERT_TRUE(data->FindWork(workId, listed, error)) << error;
  EXPECT_EQ(listed.saveName, "毕业照冲印");

  // The cart entry under a fresh key, its folder with the cart's order and the photos.
  CardRow row;
  ASSERT_TRUE(data->FindCard(queued[0], row, error)) << error;
  EXPECT_EQ(row.WorkId, workId);
  EXPECT_EQ(row.GoodType, 1);
  const std::string cart = WithTrailingSlash(NormalizeSeparators(WorkId::Parse(workId)->CartFolder(app->config, queued[0])));
  std::string cartBook;
  ASSERT_TRUE(ReadTextFile(cart + kBookFileName, cartBook));
  EXPECT_NE(cartBook.find("<PrintingElement>"), std::string::npos) << cartBook;
  std::vector<std::string> cartPhotos;
  FindFilesContaining(cart + "Default", ".jpg", cartPhotos);
  EXPECT_EQ(cartPhotos.size(), 2u);

  // Opened again from my works: the same prints, numbers and papers.
  form.reset();
  std::unique_ptr<TWorkInfo> again;
  TWorkStep step = twsIndex;
  ASSERT_TRUE(ReopenLocalWork(app->config, listed, again, step, error)) << error;
  EXPECT_EQ(step, twsPhoto);
  session->currentWork.Replace(std::move(again));
  auto reopened = OpenForm();
  ASSERT_TRUE(WaitFor([&] { return PageReady(*reopened); }, 30000));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*reopened, "String(printingTest.state().prints)") == "2"; }, 10000));
  const std::string kept = Evaluate(*reopened, "printingTest.xml().book").toStdString();
  EXPECT_NE(kept.find("<BuyNum>3</BuyNum>"), std::string::npos) << kept;
  EXPECT_NE(kept.find("<Paper>绒面</Paper>"), std::string::npos) << kept;
}

// Leaving unsaved prints with "Yes" to "保存作品?": the page hands its order over and the window
// goes only once it is written.
TEST_F(PhotoPrintFormTest, ClosingUnsavedPrintsWaitsUntilTheyAreWritten) {
  TWorkInfo& work = NewPhotoPrintWork();
  auto form = OpenForm();
  form->dialogs.choosePhotos = [&](const std::string&) {
    return std::vector<std::string>{Photo("a.jpg", 1500, 1000, Qt::red)};
  };
  ASSERT_TRUE(WaitFor([&] { return PageReady(*form); }, 30000));
  ASSERT_TRUE(ClickElement(*form->Player(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*form, "String(printingTest.state().prints)") == "1"; }, 30000));

  answers = {true};
  EXPECT_TRUE(form->CheckCanClose());
  EXPECT_EQ(questions, std::vector<std::string>{"保存作品?"});
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
  EXPECT_FALSE(form->Session()->IsSaving());
  EXPECT_FALSE(form->SaveAnswerMissed());
  std::string book;
  ASSERT_TRUE(ReadTextFile(work.userWorkRoot + kBookFileName, book));
  EXPECT_NE(book.find("<PrintingElement>"), std::string::npos) << book;
  EXPECT_TRUE(queued.empty()) << "a save on leaving stays local";
}

// With nothing imported there is nothing to hand over: the page says so and the window goes at
// once, writing nothing.
TEST_F(PhotoPrintFormTest, ClosingAnEmptyPageEndsWithoutWaitingOrWriting) {
  TWorkInfo& work = NewPhotoPrintWork();
  auto form = OpenForm();
  ASSERT_TRUE(WaitFor([&] { return PageReady(*form); }, 30000));
  answers = {true};
  EXPECT_TRUE(form->CheckCanClose());
  EXPECT_FALSE(form->SaveAnswerMissed());
  EXPECT_FALSE(form->Session()->IsSaving());
  EXPECT_FALSE(FileExists(work.userWorkRoot + kBookFileName));
  EXPECT_TRUE(infos.empty());
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A photo chosen twice under two names is marked 相似 on both its cards; another photo is not.
TEST_F(PhotoPrintFormTest, LookAlikePhotosAreMarkedOnTheirCards) {
  NewPhotoPrintWork();
  auto form = OpenForm();
  const std::string first = Photo("海边.jpg", 1500, 1000, Qt::red), copy = dir.File("photos/海边-副本.jpg");
  ASSERT_TRUE(CopyFileTo(first, copy, false));
  const std::string other = dir.File("photos/街景.jpg");
  WriteNoisePhoto(other, 1500, 1000);
  form->dialogs.choosePhotos = [&](const std::string&) { return std::vector<std::string>{first, copy, other}; };
  ASSERT_TRUE(WaitFor([&] { return PageReady(*form); }, 30000));
  ASSERT_TRUE(ClickElement(*form->Player(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*form, "String(printingTest.state().prints)") == "3"; }, 30000));
  const QString marks = Evaluate(*form, "Array.prototype.map.call(document.querySelectorAll('.card'), function (card) {"
                                        " var m = card.querySelector('.marks'); return m ? m.textContent : '-'; }).join('|')");
  const QStringList cards = marks.split('|');
  ASSERT_EQ(cards.size(), 3) << marks.toStdString();
  EXPECT_TRUE(cards[0].contains(QStringLiteral("相似")) && cards[1].contains(QStringLiteral("相似"))) << marks.toStdString();
  EXPECT_FALSE(cards[2].contains(QStringLiteral("相似"))) << marks.toStdString();
}

// Without print settings (the shop could not be reached) the page says so instead of offering
// sizes it does not have.
TEST_F(PhotoPrintFormTest, WithoutPrintSettingsThePageSaysSo) {
  session->currentWork.Replace(std::make_unique<TWorkInfo>(app->config)).GoodType = 1;
  std::filesystem::remove(app->config.FPrintingGoodsSettingXML);
  auto form = OpenForm();
  ASSERT_TRUE(WaitFor([&] {
    return Evaluate(*form, "String(document.body && document.body.innerText.indexOf('没有可用的冲印规格') >= 0)") == "true";
  }, 30000));
  EXPECT_EQ(Evaluate(*form, "String(printingTest.state().goods)"), "0");
}

}  // namespace
}  // namespace albumist::test
