// The main window: page switching and its bars, tabs, the close request, the editor bar, size
// rules, start-up (branding, catalogue, unsent works) and the skin.
#include "foundation/fileutils.h"
#include "foundation/textcipher.h"
#include "model/catalogue.h"
#include "model/xmlpersistent.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "designer/unsavedwork.h"
#include "designer/workjournal.h"

#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QPointer>
#include <QTest>

#include "gui/app/dropdownpanel.h"
#include "gui/app/editorbar.h"
#include "gui/app/mainwindow.h"
#include "gui/app/skinbutton.h"
#include "gui/app/startupcheck.h"
#include "gui/app/statusbar.h"
#include "gui/app/tabbar.h"
#include "gui/app/titlebar.h"
#include "gui/ui/goodlistform.h"
#include "gui/ui/localgoodsform.h"
#include "guiworld.h"

namespace albumist {
namespace {

// A design page whose close check answers from the test and which records what it was asked.
class ScriptedDesignPage : public gui::DesignPage {
 public:
  ScriptedDesignPage(const bool& allowClose, std::vector<std::string>& calls, QWidget* parent)
      : DesignPage(parent), allowClose(allowClose), calls(calls) {}
  bool CheckCanClose() override {
    calls.push_back("CheckCanClose");
    return allowClose;
  }
  void FinishRunningSave() override { calls.push_back("FinishRunningSave"); }
  void Preview() override { calls.push_back("Preview"); }
  void SaveAllPreviews() override { calls.push_back("SaveAllPreviews"); }
  void Export() override { calls.push_back("Export"); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    calls.push_back(event->button() == Qt::RightButton ? "right press" : "left press");
  }

 private:
  const bool& allowClose;
  std::vector<std::string>& calls;
};

class MainWindowTest : public test::GuiWorld {
 protected:
  // The main window with scripted design pages for the design and photo steps.
  std::unique_ptr<gui::TMainForm> OpenMainForm() {
    gui::MainFormOptions options;
    options.pageFactory = [this](TWorkStep step, gui::PageHost& host, QWidget* parent) -> QWidget* {
      if (step == twsDesign || step == twsPhoto) return new ScriptedDesignPage(pageAllowsClose, pageCalls, parent);
      return gui::CreateStepPage(step, host, parent);
    };
    auto form = std::make_unique<gui::TMainForm>(*session, std::move(options));
    form->show();
    return form;
  }

  bool SwitchTo(gui::TMainForm& form, TWorkStep step) {
    form.SetNextWorkStep(step);
    return WaitFor([&] { return form.CurrentStep() == step; }, 3000);
  }

  void AddCartEntry(const std::string& key, int state) {
    TWorkInfo work(app->config);
    work.saveBookName = "作品" + key;
    std::string error;
    ASSERT_TRUE(data->SaveLocalCard(key, key, work, TBook(), error)) << error;
    data->SetUploadState(key, state);
  }

  bool pageAllowsClose = true;
  std::vector<std::string> pageCalls;
};

TEST_F(MainWindowTest, EachStepOpensItsPageWithItsBars) {
  auto form = OpenMainForm();
  ASSERT_NE(qobject_cast<gui::TGoodListForm*>(form->Page()), nullptr) << "the first show opens the catalogue";

  struct Case {
    TWorkStep step;
    bool tabBar, statusBar, editorBar, backBar;
  };
  const Case cases[] = {
      {twsDesign, false, false, true, true},
      {twsPhoto, false, true, false, true},
      {twsSelectGood, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WorkStepSymbol(c.step));
    ASSERT_TRUE(SwitchTo(*form, c.step));
    EXPECT_EQ(form->PanelTTop()->isVisible(), c.tabBar);
    EXPECT_EQ(form->PanelBottom()->isVisible(), c.statusBar);
    EXPECT_EQ(form->PanelEditorBottom()->isVisible(), c.editorBar);
    EXPECT_EQ(form->PanelMenu()->BackBar()->isVisible(), c.backBar);
    EXPECT_EQ(qobject_cast<gui::DesignPage*>(form->Page()) != nullptr, c.step == twsDesign || c.step == twsPhoto);
  }

  // Asking for the step already shown leaves its page alone over several ticks of the timer.
  QPointer<QWidget> page = form->Page();
  form->SetNextWorkStep(twsSelectGood);
  WaitFor([] { return false; }, 2200);
  EXPECT_EQ(page.data(), form->Page());
}

TEST_F(MainWindowTest, CatalogueTabRecreatesTheCatalogueAndMyWorksTabKeepsTheStep) {
  auto form = OpenMainForm();
  QPointer<QWidget> first = form->Page();
  QTest::mouseClick(form->PanelTTop()->Tab(gui::kTabLocalGoods), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return qobject_cast<gui::TLocalGoodsForm*>(form->Page()) != nullptr; }, 2000));
  EXPECT_TRUE(first.isNull()) << "the old page is freed";
  EXPECT_EQ(form->SelectedTab(), gui::kTabLocalGoods);
  EXPECT_EQ(form->CurrentStep(), twsSelectGood);
  EXPECT_TRUE(form->PanelTTop()->Tab(gui::kTabLocalGoods)->Latched());

  QTest::mouseClick(form->PanelTTop()->Tab(gui::kTabIndex), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return qobject_cast<gui::TGoodListForm*>(form->Page()) != nullptr; }, 2000));
  QPointer<QWidget> catalogue = form->Page();
  // Clicking the catalogue tab on the catalogue makes a new catalogue page.
  QTest::mouseClick(form->PanelTTop()->Tab(gui::kTabIndex), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return catalogue.isNull() && form->Page() != nullptr; }, 2000));
  EXPECT_NE(qobject_cast<gui::TGoodListForm*>(form->Page()), nullptr);
  EXPECT_EQ(form->SelectedTab(), gui::kTabIndex);
}

TEST_F(MainWindowTest, CloseRequestAsksTheDesignPageOrTheUserAndAlwaysEmptiesTheTextImageFolder) {
  struct Case {
    const char* name;
    TWorkStep step;
    bool answer;      // the user's answer to "确定退出吗？"
    bool pageAllows;  // the design page's close check
    bool asked;
    bool closes;
    std::vector<std::string> pageCalls;
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"catalogue, No", twsSelectGood, false, true, true, false, none},
      {"catalogue, Yes", twsSelectGood, true, true, true, true, none},
      {"design, page refuses", twsDesign, true, false, false, false, {"CheckCanClose"}},
      {"design, page allows", twsDesign, false, true, false, true, {"CheckCanClose", "FinishRunningSave"}},
      // Photo prints: the user is asked; a Yes waits for an order on its way to the shop.
      {"photo prints, No", twsPhoto, false, true, true, false, none},
      {"photo prints, Yes", twsPhoto, true, true, true, true, {"FinishRunningSave"}},
  };
  const std::string textImages = app->config.FDefaultTextImgRoot;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    questions.clear();
    pageCalls.clear();
    auto form = OpenMainForm();
    ASSERT_TRUE(FolderExists(textImages)) << "made at creation";
    if (c.step != twsSelectGood) {
      ASSERT_TRUE(SwitchTo(*form, c.step));
    }
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(textImages + "t1.png", "png", error));
    ASSERT_TRUE(WriteFileAtomically(textImages + "kept/t2.png", "png", error));
    answers = {c.answer};
    pageAllowsClose = c.pageAllows;

    EXPECT_EQ(form->close(), c.closes);
    EXPECT_EQ(form->isVisible(), !c.closes);
    EXPECT_EQ(questions, c.asked ? std::vector<std::string>{"确定退出吗？"} : std::vector<std::string>{});
    EXPECT_EQ(pageCalls, c.pageCalls);
    EXPECT_FALSE(FileExists(textImages + "t1.png"));
    EXPECT_TRUE(FileExists(textImages + "kept/t2.png")) << "subfolders are left alone";
    answers.clear();
  }
}

TEST_F(MainWindowTest, EditorBarLaysOutItsPicturesAndDrivesTheDesignPage) {
  for (const bool showAll : {false, true}) {
    SCOPED_TRACE(showAll ? "with save-all-previews" : "without save-all-previews");
    app->config.FShowAllPreviewButton = showAll;
    pageCalls.clear();
    auto form = OpenMainForm();
    ASSERT_TRUE(SwitchTo(*form, twsDesign));
    gui::EditorBar* bar = form->PanelEditorBottom();
    std::vector<int> xs;
    for (gui::SkinButton* b : {bar->ImageBack(), bar->ImagePreview(), bar->ImgSaveAllPreivew(), bar->ImageExport()})
      if (b->isVisible()) xs.push_back(b->x());
    const std::vector<int> expectedXs = showAll ? std::vector<int>{358, 473, 588, 703} : std::vector<int>{358, 473, 588};
    EXPECT_EQ(xs, expectedXs);

    QTest::mouseClick(bar->ImagePreview(), Qt::LeftButton);
    QTest::mouseClick(bar->ImageExport(), Qt::LeftButton);
    if (showAll) QTest::mouseClick(bar->ImgSaveAllPreivew(), Qt::LeftButton);
    pageAllowsClose = false;
    QTest::mouseClick(bar->ImageBack(), Qt::LeftButton);
    EXPECT_EQ(form->RequestedStep(), twsDesign) << "a page that refuses to close keeps the step";
    pageAllowsClose = true;
    QTest::mouseClick(bar->ImageBack(), Qt::LeftButton);
    EXPECT_EQ(form->RequestedStep(), twsSelectGood);
    std::vector<std::string> expected{"Preview", "Export"};
    if (showAll) expected.push_back("SaveAllPreviews");
    expected.insert(expected.end(), {"CheckCanClose", "CheckCanClose"});
    EXPECT_EQ(pageCalls, expected);
    answers = {true};
    pageAllowsClose = true;
    form->close();
  }
}

TEST_F(MainWindowTest, StaysAtLeastItsMinimumSizeAndMaximisesToTheWorkArea) {
  auto form = OpenMainForm();
  EXPECT_EQ(form->size(), QSize(1000, 720));
  form->resize(800, 600);
  EXPECT_EQ(form->size(), QSize(1000, 720));

  struct Case {
    QRect screen, workArea, expected;
  };
  const Case cases[] = {
      // A 1920 x 1080 screen with a 40-pixel task bar at the bottom.
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {0, 0, 1919, 1041}},
      // A second screen to the right of the first.
      {{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, {1920, 0, 1279, 985}},
  };
  for (const Case& c : cases) EXPECT_EQ(gui::MaximisedGeometry(c.screen, c.workArea), c.expected);

  // A double click on the caption bar maximises (to the screen's corner) and restores.
  const QRect normal = form->geometry();
  QWidget* captionBar = form->PanelMenu()->DragBars(true).front();
  QTest::mouseDClick(captionBar, Qt::LeftButton);
  EXPECT_EQ(form->pos(), form->screen()->geometry().topLeft());
  EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("ToolButtonMax"))->toolTip(), QStringLiteral("还原"));
  QTest::mouseDClick(captionBar, Qt::LeftButton);
  EXPECT_EQ(form->geometry(), normal);
  answers = {true};
  form->close();
}

TEST_F(MainWindowTest, TheDesignPageGetsNoRightClicks) {
  auto form = OpenMainForm();
  ASSERT_TRUE(SwitchTo(*form, twsDesign));
  QTest::mouseClick(form->Page(), Qt::RightButton);
  QTest::mouseClick(form->Page(), Qt::LeftButton);
  EXPECT_EQ(pageCalls, std::vector<std::string>{"left press"});
  answers = {true};
  form->close();
}

TEST_F(MainWindowTest, APressAnywhereInTheWindowHidesTheDropDownPanel) {
  auto form = OpenMainForm();
  auto* dropDownButton = form->findChild<QWidget*>(QStringLiteral("ToolButtonDropDown"));
  ASSERT_NE(dropDownButton, nullptr);
  // The bars that drag the window take their presses themselves, and the page's own area.
  for (const char* pressed : {"ToolBarCaption", "ToolBarMenuLeft", "ToolBar1", "ToolBarTabRest", "PanelLogo"}) {
    auto* target = form->findChild<QWidget*>(QString::fromLatin1(pressed));
    ASSERT_NE(target, nullptr) << pressed;
    // The cursor stays over the panel, which would keep it open by itself.
    const QPoint onButton = dropDownButton->rect().center();
    QCursor::setPos(dropDownButton->mapToGlobal(onButton));
    QTest::mouseClick(dropDownButton, Qt::LeftButton, {}, onButton);
    ASSERT_TRUE(form->PopuMenuPanel()->isVisible()) << pressed;
    QTest::mousePress(target, Qt::LeftButton);
    EXPECT_FALSE(form->PopuMenuPanel()->isVisible()) << pressed;
    QTest::mouseRelease(target, Qt::LeftButton);
  }
  // A press on the panel itself leaves it open.
  QTest::mouseClick(dropDownButton, Qt::LeftButton, {}, dropDownButton->rect().center());
  QTest::mousePress(form->PopuMenuPanel(), Qt::LeftButton, {}, QPoint(2, 1));
  EXPECT_TRUE(form->PopuMenuPanel()->isVisible());
  QTest::mouseRelease(form->PopuMenuPanel(), Qt::LeftButton, {}, QPoint(2, 1));
}

TEST_F(MainWindowTest, StartUpAppliesBrandingStoresTheDownloadedCatalogueAndShowsTheLoggedInUser) {
  TClientConfig branding;
  branding.Title = EncipherSetting("拾光印记", app->config.FDecKey);
  branding.Url = EncipherSetting("http://shop.example/", app->config.FDecKey);
  branding.Urllabel = EncipherSetting("官网：", app->config.FDecKey);
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::SaveObjToXMLFile(branding, app->ProgramFolder() + "config.xml", error)) << error;
  const std::string stored = app->config.FProdutsInfoPath + kProductsInfoFileName;

  {
    auto form = OpenMainForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("拾光印记"));
    EXPECT_EQ(app->ports.title, "拾光印记") << "message boxes carry the shop's title";
    // Nothing was stored: the downloaded catalogue differs, is announced and kept for next time.
    ASSERT_TRUE(WaitFor([&] { return FileExists(stored); }, 20000));
    EXPECT_EQ(infos, std::vector<std::string>{"本地产品已更新完毕!"});
    // With nothing stored, the downloaded catalogue serves this run already.
    EXPECT_EQ(session->catalogue.FProdutsInfo->listProduct.size(), ReadStoredProductsInfo(app->config)->listProduct.size());

    LogInDemoAccount();
    form->ArrangeTitleBar();
    const QString nick = QString::fromStdString(session->CurrentUser->NickName.Value());
    EXPECT_EQ(form->windowTitle(), nick + QStringLiteral("拾光印记"));
    EXPECT_TRUE(form->PanelMenu()->WelcomeBar()->isVisible());
    EXPECT_EQ(form->PanelMenu()->WelcomeLabel()->text(), nick + QStringLiteral(", 欢迎您"));
    answers = {true};
    form->close();
  }

  // The next start works with the stored catalogue at once.
  const auto saved = ReadStoredProductsInfo(app->config);
  ASSERT_FALSE(saved->listProduct.empty());
  auto again = OpenMainForm();
  EXPECT_TRUE(WaitFor([&] { return session->catalogue.FProdutsInfo->listProduct.size() == saved->listProduct.size(); }));
  answers = {true};
  again->close();
}

// A first start: the customer picks a category before the catalogue download ends. The page
// fills as soon as the downloaded catalogue is in place, and it shows the shop's branded type
// names from "custom.xml", which apply to every catalogue put in place, not only the empty one
// the window starts with.
TEST_F(MainWindowTest, OnFirstStartAnEarlyCategoryFillsWhenTheCatalogueArrivesWithTheBrandedNames) {
  TCustomDefine define;
  TCustomType& renamed = define.CTypes.Add();
  renamed.TypeId = 17;
  renamed.TypeName = "时光纪念册";
  renamed.Visible = true;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::SaveObjToXMLFile(define, app->ProgramFolder() + "custom.xml", error)) << error;

  auto form = OpenMainForm();
  auto* page = qobject_cast<gui::TGoodListForm*>(form->Page());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(session->catalogue.FProdutsInfo->listProduct.empty()) << "nothing stored, nothing downloaded yet";
  page->GoToUrl(QStringLiteral("17"));  // as the category pane's script does
  EXPECT_EQ(page->CardCount(), 0);

  ASSERT_TRUE(WaitFor([&] { return page->CardCount() > 0; }, 60000)) << "the page stayed empty";
  EXPECT_TRUE(page->GridShown());
  EXPECT_EQ(page->CategoryCaption(), QStringLiteral("当前类别：时光纪念册"));
  for (const ProductsType& type : session->catalogue.FProdutsInfo->listPType)
    if (type.pt_id == 17) {
      EXPECT_EQ(type.pt_typename, "时光纪念册");
    }
  answers = {true};
  form->close();
}

// My works shown by its tab in place of the catalogue: its link to the catalogue opens it,
// even though the step it asks for is the step the window was in.
TEST_F(MainWindowTest, MyWorksLinkOpensTheCatalogueAfterTheWayBackHome) {
  auto form = OpenMainForm();
  ASSERT_TRUE(SwitchTo(*form, twsIndex));
  QTest::mouseClick(form->PanelTTop()->Tab(gui::kTabLocalGoods), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return qobject_cast<gui::TLocalGoodsForm*>(form->Page()) != nullptr; }, 2000));
  auto* works = qobject_cast<gui::TLocalGoodsForm*>(form->Page());
  ASSERT_TRUE(works->LabelToIndex->isVisible());
  // The link is the label's only text: a click at its centre hits it.
  QTest::mouseClick(works->LabelToIndex, Qt::LeftButton, {}, works->LabelToIndex->rect().center());
  EXPECT_TRUE(WaitFor([&] { return qobject_cast<gui::TGoodListForm*>(form->Page()) != nullptr; }, 3000))
      << "the link did nothing";
  EXPECT_EQ(form->CurrentStep(), twsIndex);
  answers = {true};
  form->close();
}

TEST_F(MainWindowTest, StartUpCheckOffersUnsentWorksOnce) {
  AddCartEntry("501", 0);
  auto form = OpenMainForm();
  ASSERT_TRUE(WaitFor([&] { return !questions.empty(); }, 3000));
  EXPECT_EQ(questions, std::vector<std::string>{"有作品未上传完成，是否打开上传任务列表？"});
  WaitFor([] { return false; }, 1200);
  EXPECT_EQ(questions.size(), 1u) << "asked once, not every second";
  answers = {true};
  form->close();
}

// A new work a crash left before its first save (its journal and card, no row) is asked about at
// start, before the unsent works: Yes lists it in my works, No removes its folder.
TEST_F(MainWindowTest, StartUpOffersANewWorkACrashLeftUnsaved) {
  // The page's book text: a work of one page.
  TBook book;
  book.BookTitle = "旅行";
  book.Pages.Add().PageTitle = "封面";
  std::string journal, error;
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", book, journal, error)) << error;
  AddCartEntry("701", 0);
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "Yes" : "No");
    TWorkInfo lost(app->config);
    lost.saveBookName = restore ? "我们的旅行" : "不要的作品";
    lost.ProdArgs = "t=1001,gp=98,p=101,dip=10";
    ASSERT_TRUE(KeepNewWorkCard(lost, error)) << error;
    ASSERT_TRUE(WriteJournal(lost.userWorkRoot, journal, error)) << error;
    questions.clear();
    answers = {restore, false};
    auto form = OpenMainForm();
    ASSERT_TRUE(WaitFor([&] { return questions.size() == 2; }, 5000));
    EXPECT_EQ(questions, (std::vector<std::string>{"发现未保存的新作品「" + lost.saveBookName + "」，是否恢复？",
                                                   "有作品未上传完成，是否打开上传任务列表？"}));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    LocalGoodRow row;
    EXPECT_EQ(data->FindWork(lost.workid.Text(), row, error), restore);
    EXPECT_EQ(FileExists(lost.userWorkRoot + "book.xml"), restore);
    EXPECT_EQ(FolderExists(lost.userWorkRoot), restore);
    answers = {true};
    form->close();
  }
}

TEST_F(MainWindowTest, UnsentWorksCheckAsksOnlyWhenSomethingWaitsAndLogsInOnYes) {
  using Outcome = gui::UnsentWorksOutcome;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> cards;  // key, upload state
    std::deque<bool> answers;
    Outcome outcome;
    size_t asked;
    int logins;
  };
  const Case cases[] = {
      {"no cart entries", {}, {}, Outcome::NoneWaiting, 0, 0},
      {"all uploaded", {{"601", 1}}, {}, Outcome::NoneWaiting, 0, 0},
      {"one waiting, No", {{"602", 1}, {"603", 0}}, {false}, Outcome::Declined, 1, 0},
      {"a failed one, Yes while logged out", {{"604", -1}}, {true}, Outcome::NotLoggedIn, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The entries of the cases before count as uploaded.
    std::vector<CardRow> earlier;
    std::string error;
    ASSERT_TRUE(data->ListCards(CardSelection::All, earlier, error)) << error;
    for (const CardRow& row : earlier) data->SetUploadState(row.RARID, 1);
    questions.clear();
    host->logins = 0;
    for (const auto& [key, state] : c.cards) AddCartEntry(key, state);
    answers = c.answers;
    EXPECT_EQ(gui::CheckUnsentWorks(*host), c.outcome);
    EXPECT_EQ(questions.size(), c.asked);
    EXPECT_EQ(host->logins, c.logins);
  }
}

}  // namespace
}  // namespace albumist
