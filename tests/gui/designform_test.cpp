// The design window with the real designer page against the demo shop: a photo book opened
// from its template, photos imported through the chooser, placed in frames, a text edited, the
// work put in the cart; then the saved work opened again shows the same pages.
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
  const std::string workId = work.workid;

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
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*form, "String(!!window.editorReady)") == "true"; }, 30000))
      << Evaluate(*form, "window.editorError || ''").toStdString();
  EXPECT_EQ(Evaluate(*form, "JSON.stringify(editorTest.state())"), R"({"page":0,"pages":6,"photos":0})");

  Evaluate(*form, "editorTest.importPhotos(); ''");
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*form, "String(editorTest.state().photos)") == "3"; }, 30000));
  const QStringList names = Evaluate(*form, "editorTest.photoNames().join('|')").split('|');
  ASSERT_EQ(names.size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Await(*form, QString("editorTest.placePhoto(1, %1, '%2')").arg(i < 2 ? i : 0).arg(names[i])), "true");
  EXPECT_EQ(Await(*form, "editorTest.editText(0, 0, { Text: '我们的夏天 & 海' })"), "true");
  Await(*form, "editorTest.showPage(1)");
  SaveShotWhenAsked(*form, "designer-spread.png");
  Await(*form, "editorTest.beginTextEdit(0, 1)");
  SaveShotWhenAsked(*form, "designer-text.png");
  Evaluate(*form, "document.activeElement.blur(); ''");

  // Frames stay empty on other pages: the save asks whether to go on, and the customer does.
  answers.push_back(true);
  form->AddToCart();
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
  EXPECT_EQ(saved.Pages[1].Photos[0].PhotoSrc, names[2].toStdString()) << "the later photo replaced the first";
  EXPECT_EQ(saved.Pages[1].Photos[1].PhotoSrc, names[1].toStdString());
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
  const std::string cartPhotos = WithTrailingSlash(CartFolderOf(app->config, workId, queued[0])) + kDefaultFolderName + "/";
  EXPECT_FALSE(FileExists(cartPhotos + names[0].toStdString()));
  EXPECT_TRUE(FileExists(cartPhotos + names[1].toStdString()));
  EXPECT_TRUE(FileExists(cartPhotos + names[2].toStdString()));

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
  EXPECT_NE(book.find("<PhotoSrc>" + names[1].toStdString() + "</PhotoSrc>"), std::string::npos);
  EXPECT_EQ(Evaluate(*reopened, "String(editorTest.state().photos)"), "3")
      << "every photo the work imported is in the panel again, the one no frame holds too";
}

// Closing an unsaved work with "Yes" to "保存作品?": the window may only go once the designer
// has handed the work over and it is written, not right after asking for it.
TEST_F(DesignFormTest, ClosingWithASaveWaitsUntilTheWorkIsWritten) {
  TWorkInfo& work = OpenTemplate(1001);
  auto form = std::make_unique<gui::TDesignForm>(*host);
  form->dialogs.editSaveName = [](std::string&) { return true; };
  form->show();
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*form, "String(!!window.editorReady)") == "true"; }, 30000));
  EXPECT_EQ(Await(*form, "editorTest.editText(0, 0, { Text: '关窗前的字' })"), "true");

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
