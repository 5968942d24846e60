// The design window with the real designer page against the demo shop: a photo book opened
// from its template, photos imported with the page's button, dragged onto frames, the title
// retyped, the work put in the cart with the page's button; then the saved work opened again
// shows the same pages.
#include <QApplication>
#include <filesystem>

#include "foundation/fileutils.h"
#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "moviewindowtest.h"
#include "model/xmlpersistent.h"
#include "store/templateload.h"
#include "store/workreopen.h"
#include "store/workfiles.h"
#include "walks/designerpage.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

class DesignFormTest : public MovieWindowTest {
 protected:
  // What went to the day log, for a failure's message.
  std::string DayLogText() {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("client/Log")))
      text += dir.Read("client/Log/" + entry.path().filename().string());
    return text;
  }
  TWorkInfo& OpenTemplate(int templateId) {
    TWorkInfo& work = session->currentWork.Replace(std::make_unique<TWorkInfo>(app->config));
    work.ProdArgs = "t=" + std::to_string(templateId) + ",gp=98,p=101";
    work.price = 98;
    std::string error;
    EXPECT_TRUE(LoadTemplate(*app, {templateId, {}}, work, error)) << error;
    return work;
  }
};

TEST_F(DesignFormTest, APhotoBookIsDesignedPutInTheCartAndOpensAgainAsItWasSaved) {
  LogInDemoAccount();
  TWorkInfo& work = OpenTemplate(1001);
  ASSERT_TRUE(work.book);
  const std::string workId = work.workid.Text();

  std::vector<std::string> queued;
  auto form = std::make_unique<gui::TDesignForm>(*host);
  form->dialogs.choosePhotos = [&](const std::string&) {
    return std::vector<std::string>{Photo("海边.jpg", 1200, 900, Qt::blue),
                                    Photo("sunset.jpg", 1200, 900, QColor(240, 120, 40)),
                                    Photo("forest.png", 1200, 900, Qt::darkGreen)};
  };
  form->dialogs.editSaveName = [](std::string& name) {
    name = "我们的夏天";
    return true;
  };
  form->queueUpload = [&](const std::string& id) {
    data->SetServerWorkUploadFlag(id, -1);
    queued.push_back(id);
  };
  form->resize(1200, 800);
  form->show();
  DesignerPage page(*form->Player());
  ASSERT_TRUE(WaitFor([&] { return page.Read("String(!!window.editorReady)") == "true"; }, 30000))
      << page.Read("window.editorError || ''").toStdString();
  ASSERT_TRUE(WaitFor([&] { return page.Read("String(window.renderedPage)") == "0"; }, 30000));
  EXPECT_EQ(page.Read("JSON.stringify(editorTest.state())"), R"({"page":0,"pages":6,"photos":0})");

  ASSERT_TRUE(ClickElement(page.View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page.PhotoCount() == 3; }, 30000));
  const std::vector<std::string> names = page.PhotoNames();
  ASSERT_EQ(names.size(), 3u);
  ASSERT_TRUE(page.RetypeText(0, "我们的夏天 & 海"));
  ASSERT_TRUE(page.TurnTo(1));
  // Two photos into the spread's frames, then the third over the first.
  ASSERT_TRUE(page.DragPhotoOntoFrame(0, 0));
  ASSERT_TRUE(page.DragPhotoOntoFrame(1, 1));
  ASSERT_TRUE(page.DragPhotoOntoFrame(2, 0));
  SaveShotWhenAsked(*form, "designer-spread.png");
  ASSERT_TRUE(page.TurnTo(0));
  ASSERT_TRUE(DoubleClickInView(page.View(), page.Middle("text", 1).value_or(QPoint())));
  SaveShotWhenAsked(*form, "designer-text.png");
  ASSERT_TRUE(PressKeyInPage(page.View(), Qt::Key_Escape));

  // Frames stay empty on other pages: the save asks whether to go on, and the customer does.
  answers.push_back(true);
  ASSERT_TRUE(ClickElement(page.View(), {"#addToCart", {}}));
  ASSERT_TRUE(WaitFor([&] { return !queued.empty(); }, 60000)) << DayLogText() << (warnings.empty() ? "" : warnings.back());
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(questions.size(), 1u);
  ASSERT_EQ(host->steps.size(), 1u);
  EXPECT_EQ(host->steps[0], twsAddToCard);

  // The work folder: its document with the photos in their frames and the edited text.
  TBook saved;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(saved, work.userWorkRoot + kBookFileName, error)) << error;
  ASSERT_EQ(saved.Pages.size(), 6u);
  EXPECT_EQ(saved.Pages[0].Texts[0].Text, "我们的夏天 & 海");
  EXPECT_EQ(saved.Pages[1].Photos[0].PhotoSrc, names[2]) << "the later photo replaced the first";
  EXPECT_EQ(saved.Pages[1].Photos[1].PhotoSrc, names[1]);
  EXPECT_GT(saved.Pages[1].Photos[0].ContentWidth, 0);
  LocalGoodRow listed;
  ASSERT_TRUE(data->FindWork(workId, listed, error)) << error;
  EXPECT_EQ(listed.saveName, "我们的夏天");
  EXPECT_FALSE(listed.pic.empty()) << "the cover picture the designer drew";

  // The cart entry, its folder with the photos, and the queue.
  CardRow row;
  ASSERT_TRUE(data->FindCard(queued[0], row, error)) << error;
  EXPECT_EQ(row.WorkId, workId);
  EXPECT_EQ(row.uploadflag, -1);
  // Only the photos the work uses travel to the cart.
  const std::string cartPhotos = WithTrailingSlash(WorkId::Parse(workId)->CartFolder(app->config, queued[0])) + kDefaultFolderName + "/";
  EXPECT_FALSE(FileExists(cartPhotos + names[0]));
  EXPECT_TRUE(FileExists(cartPhotos + names[1]));
  EXPECT_TRUE(FileExists(cartPhotos + names[2]));

  // Opened again from the saved files: the same pages, photos and text.
  form.reset();
  // As the my-works page continues a work: its row, then the work folder's files.
  ASSERT_TRUE(data->FindWork(workId, listed, error)) << error;
  std::unique_ptr<TWorkInfo> again;
  TWorkStep step = twsIndex;
  ASSERT_TRUE(ReopenLocalWork(app->config, listed, again, step, error)) << error;
  EXPECT_EQ(step, twsDesign);
  EXPECT_EQ(again->GoodType, 0) << "a design's kind is its document's";
  session->currentWork.Replace(std::move(again));
  auto reopened = std::make_unique<gui::TDesignForm>(*host);
  reopened->resize(1200, 800);
  reopened->show();
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*reopened, "String(!!window.editorReady)") == "true"; }, 30000));
  const std::string book = Evaluate(*reopened, "editorTest.book()").toStdString();
  EXPECT_NE(book.find("<Text>我们的夏天 &amp; 海</Text>"), std::string::npos);
  EXPECT_NE(book.find("<PhotoSrc>" + names[1] + "</PhotoSrc>"), std::string::npos);
  EXPECT_EQ(Evaluate(*reopened, "String(editorTest.state().photos)"), "3")
      << "every photo the work imported is in the panel again, the one no frame holds too";
}

// Closing an unsaved work with "Yes" to "保存作品?": the window may only go once the designer
// has handed the work over and it is written, not right after asking for it.
TEST_F(DesignFormTest, ClosingWithASaveWaitsUntilTheWorkIsWritten) {
  TWorkInfo& work = OpenTemplate(1001);
  auto form = std::make_unique<gui::TDesignForm>(*host);
  form->dialogs.editSaveName = [](std::string&) { return true; };
  form->resize(1200, 800);
  form->show();
  DesignerPage page(*form->Player());
  ASSERT_TRUE(WaitFor([&] { return page.Read("String(window.renderedPage)") == "0"; }, 30000));
  ASSERT_TRUE(page.RetypeText(0, "关窗前的字"));

  answers = {true, true};  // save before closing; go on although frames are empty
  EXPECT_TRUE(form->CheckCanClose());
  ASSERT_FALSE(questions.empty());
  EXPECT_EQ(questions[0], "保存作品?");
  TBook saved;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(saved, work.userWorkRoot + kBookFileName, error)) << error;
  EXPECT_EQ(saved.Pages[0].Texts[0].Text, "关窗前的字");
  EXPECT_FALSE(form->Session()->IsSaving());
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
}

}  // namespace
}  // namespace albumist::test
