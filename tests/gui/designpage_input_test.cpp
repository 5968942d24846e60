// The designer page under a customer's mouse and keys in the design window over the demo shop:
// photos imported with the page's button, dragged from the photo panel onto frames and moved in
// them, a title edited by a double click and typing, undo and redo, and the page's save button;
// the host hears of every change and of nothing else. The page's test hook only tells where
// things are and what the work holds.
#include <QWebEngineView>

#include "app/fileutils.h"
#include "gui/designer/designform.h"
#include "gui/designer/movieplayer.h"
#include "model/xmlpersistent.h"
#include "moviewindowtest.h"
#include "store/templateload.h"
#include "store/workfiles.h"
#include "walks/designerpage.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

class DesignPageInputTest : public MovieWindowTest {
 protected:
  void SetUp() override {
    MovieWindowTest::SetUp();
    if (HasFatalFailure()) return;
    TWorkInfo& work = session->currentWork.Replace(std::make_unique<TWorkInfo>(app->config));
    work.ProdArgs = "t=1001,gp=98,p=101";
    std::string error;
    ASSERT_TRUE(LoadTemplate(*app, {1001, {}}, work, error)) << error;
    workFolder = work.userWorkRoot;
    form = std::make_unique<gui::TDesignForm>(*host);
    form->dialogs.choosePhotos = [this](const std::string&) {
      return std::vector<std::string>{Photo("海边.jpeg", 1200, 900, Qt::blue), Photo("sunset.png", 900, 1200, Qt::darkRed)};
    };
    form->dialogs.editSaveName = [](std::string& name) {
      name = "我们的夏天";
      return true;
    };
    form->resize(1200, 800);
    form->show();
    page = std::make_unique<DesignerPage>(*form->Player());
    ASSERT_TRUE(WaitFor([&] { return page->Read("String(!!window.editorReady)") == "true"; }, 30000))
        << page->Read("window.editorError || ''").toStdString();
    // The customer clicks what is drawn.
    ASSERT_TRUE(WaitFor([&] { return page->Read("String(window.renderedPage)") == "0"; }, 30000));
  }
  void TearDown() override {
    page.reset();
    form.reset();
    MovieWindowTest::TearDown();
  }

  QWebEngineView& View() { return page->View(); }
  QPoint Where(const QString& selector) { return WaitForElement(View(), {selector, {}}).value_or(QPoint()); }
  QPoint Middle(const char* kind, int index) { return page->Middle(kind, index).value_or(QPoint()); }
  bool GhostShown() { return page->Read("String(!document.getElementById('dragGhost').hidden)") == "true"; }
  bool EditorOpen() { return page->Read("getComputedStyle(document.getElementById('textEditor')).display") == "block"; }
  std::string CoverText(size_t index) {
    const auto book = page->Book();
    return book->Pages.empty() || index >= book->Pages[0].Texts.size() ? "?" : book->Pages[0].Texts[index].Text;
  }

  std::unique_ptr<gui::TDesignForm> form;
  std::unique_ptr<DesignerPage> page;
  std::string workFolder;
};

TEST_F(DesignPageInputTest, PhotosAreDraggedOntoFramesAndMovedInThemWithTheMouseAndEveryChangeIsReported) {
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; }, 30000));
  const std::vector<std::string> names = page->PhotoNames();
  ASSERT_TRUE(page->TurnTo(1));
  EXPECT_EQ(page->ChangeReports(), 0) << "an import and a page turn change nothing";

  const QPoint first = Where("#photoList .photo:nth-child(1)"), second = Where("#photoList .photo:nth-child(2)");
  ASSERT_TRUE(DragInView(View(), first, Middle("photo", 0), 12, [&] {
    EXPECT_TRUE(WaitFor([&] { return GhostShown(); })) << "the photo follows the pointer";
    SaveShotWhenAsked(*form, "designer-drag.png");
  }));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoIn(1, 0) == names[0]; }));
  EXPECT_FALSE(GhostShown());
  EXPECT_EQ(page->ChangeReports(), 1);

  // Released off the page, or clicked without a drag: nothing is placed.
  ASSERT_TRUE(DragInView(View(), second, Where("#pageStrip")));
  ASSERT_TRUE(ClickInView(View(), second));
  WaitFor([] { return false; }, 500);
  EXPECT_EQ(page->PhotoIn(1, 1), "");
  EXPECT_FALSE(GhostShown());
  EXPECT_EQ(page->ChangeReports(), 1);

  // The second photo onto the oval frame, then the first one's frame gets the second photo.
  ASSERT_TRUE(page->DragPhotoOntoFrame(1, 1));
  ASSERT_TRUE(page->DragPhotoOntoFrame(1, 0));
  EXPECT_EQ(page->ChangeReports(), 3);
  SaveShotWhenAsked(*form, "designer-dropped.png");

  // Selecting a photo and turning pages are no change; undo and redo are.
  ASSERT_TRUE(ClickInView(View(), Middle("photo", 1)));
  ASSERT_TRUE(page->TurnTo(0));
  ASSERT_TRUE(page->TurnTo(1));
  EXPECT_EQ(page->ChangeReports(), 3);
  ASSERT_TRUE(ClickElement(View(), {"#undo", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoIn(1, 0) == names[0]; }));
  ASSERT_TRUE(ClickElement(View(), {"#redo", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoIn(1, 0) == names[1]; }));
  EXPECT_EQ(page->ChangeReports(), 5);

  // The upright photo in the wide frame moves up and down in it under the pressed mouse.
  const double cutBefore = page->Book()->Pages[1].Photos[0].cutY;
  ASSERT_TRUE(page->MovePhotoInFrame(0, QPoint(0, 40)));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[1].Photos[0].cutY < cutBefore - 10; })) << cutBefore;
  EXPECT_EQ(page->ChangeReports(), 6);
}

TEST_F(DesignPageInputTest, ADoubleClickOnTheTitleEditsItWithTypedKeysAndTheSaveButtonWritesTheWork) {
  ASSERT_TRUE(page->RetypeText(0, "我们的夏天 & 海"));
  SaveShotWhenAsked(*form, "designer-title.png");
  EXPECT_EQ(page->ChangeReports(), 1);

  // Escape leaves a text as it was.
  ASSERT_TRUE(DoubleClickInView(View(), Middle("text", 1)));
  ASSERT_TRUE(WaitFor([&] { return EditorOpen(); }));
  TypeInPage(View(), "不要");
  SaveShotWhenAsked(*form, "designer-typing.png");
  PressKeyInPage(View(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !EditorOpen(); }));
  EXPECT_EQ(CoverText(1), "OUR JOURNEY · 2013");
  EXPECT_EQ(page->ChangeReports(), 1);

  // The page's own save button: the name dialog, frames left empty and the customer goes on.
  answers.push_back(true);
  ASSERT_TRUE(ClickElement(View(), {"#saveWork", {}}));
  ASSERT_TRUE(WaitFor([&] { return !infos.empty() || !warnings.empty(); }, 30000));
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"}) << (warnings.empty() ? "" : warnings.front());
  TBook saved;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(saved, workFolder + kBookFileName, error)) << error;
  EXPECT_EQ(saved.Pages[0].Texts[0].Text, "我们的夏天 & 海");
  EXPECT_EQ(saved.Pages[0].Texts[1].Text, "OUR JOURNEY · 2013");
  EXPECT_EQ(session->currentWork.Get()->saveBookName, "我们的夏天");
  EXPECT_TRUE(host->steps.empty()) << "a save without the cart stays in the design step";
  EXPECT_TRUE(WaitFor([&] { return page->Read("String(document.getElementById('saveWork').disabled)") == "false"; }));
}

}  // namespace
}  // namespace albumist::test
