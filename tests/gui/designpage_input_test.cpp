// The designer page under a customer's mouse and keys in the design window over the demo shop:
// photos imported with the page's button, dragged from the photo panel onto frames, a title
// edited by a double click and typing, undo and redo, and the page's save button. The page's
// test hooks only tell where things are and what the work holds.
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>

#include "app/fileutils.h"
#include "gui/designer/designform.h"
#include "gui/designer/movieplayer.h"
#include "model/xmlpersistent.h"
#include "moviewindowtest.h"
#include "pageinput.h"
#include "store/templateload.h"
#include "store/workfiles.h"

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
    ASSERT_TRUE(WaitFor([&] { return Evaluate(*form, "String(!!window.editorReady)") == "true"; }, 30000))
        << Evaluate(*form, "window.editorError || ''").toStdString();
    // The customer clicks what is drawn.
    ASSERT_TRUE(WaitFor([&] { return Read("String(window.renderedPage)") == "0"; }, 30000));
  }
  void TearDown() override {
    form.reset();
    MovieWindowTest::TearDown();
  }

  QWebEngineView& View() { return *form->Player(); }
  QString Read(const QString& script) { return Evaluate(*form, script); }
  int Reports() { return Read("String(editorTest.changeReports())").toInt(); }
  // The middle of a frame or text of the page on show, in the view.
  QPoint Middle(const char* kind, int index) {
    const QJsonObject box = QJsonDocument::fromJson(
        Read(QString("JSON.stringify(editorTest.elementBox('%1', %2))").arg(kind).arg(index)).toUtf8()).object();
    EXPECT_FALSE(box.isEmpty()) << kind << index;
    return QPoint(qRound(box["x"].toDouble() + box["w"].toDouble() / 2), qRound(box["y"].toDouble() + box["h"].toDouble() / 2));
  }
  // The work as the page holds it.
  std::unique_ptr<TBook> PageBook() {
    auto book = std::make_unique<TBook>();
    std::string error;
    EXPECT_TRUE(TMXMLPersistent::LoadObjFromXMLText(Read("editorTest.book()").toStdString(), *book, error)) << error;
    return book;
  }
  QString PhotoIn(size_t page, size_t frame) {
    const auto book = PageBook();
    if (page >= book->Pages.size() || frame >= book->Pages[page].Photos.size()) return "?";
    return QString::fromStdString(book->Pages[page].Photos[frame].PhotoSrc);
  }
  std::string TextOf(size_t index) {
    const auto book = PageBook();
    return book->Pages.empty() || index >= book->Pages[0].Texts.size() ? "?" : book->Pages[0].Texts[index].Text;
  }
  void TurnToPage(int index) {
    ASSERT_TRUE(ClickPageElement(View(), QString("#pageStrip .thumb:nth-child(%1)").arg(index + 1)));
    ASSERT_TRUE(WaitFor([&] { return Read("String(window.renderedPage)") == QString::number(index); }));
  }

  std::unique_ptr<gui::TDesignForm> form;
  std::string workFolder;
};

TEST_F(DesignPageInputTest, PhotosAreDraggedOntoFramesAndMovedInThemWithTheMouseAndEveryChangeIsReported) {
  ASSERT_TRUE(ClickPageElement(View(), "#importPhotos"));
  ASSERT_TRUE(WaitFor([&] { return Read("String(editorTest.state().photos)") == "2"; }, 30000));
  const QStringList names = Read("editorTest.photoNames().join('|')").split('|');
  TurnToPage(1);
  EXPECT_EQ(Reports(), 0) << "an import and a page turn change nothing";

  const QRect first = PageElementRect(View(), "#photoList .photo:nth-child(1)");
  const QRect second = PageElementRect(View(), "#photoList .photo:nth-child(2)");
  ASSERT_FALSE(first.isEmpty());
  DragInPage(View(), first.center(), Middle("photo", 0), [&] {
    EXPECT_EQ(Read("String(!document.getElementById('dragGhost').hidden)"), "true") << "the photo follows the pointer";
    SaveShotWhenAsked(*form, "designer-drag.png");
  });
  ASSERT_TRUE(WaitFor([&] { return PhotoIn(1, 0) == names[0]; }));
  EXPECT_EQ(Read("String(document.getElementById('dragGhost').hidden)"), "true");
  EXPECT_EQ(Reports(), 1);

  // Released off the page, or clicked without a drag: nothing is placed.
  DragInPage(View(), second.center(), PageElementRect(View(), "#pageStrip").center());
  ClickPagePoint(View(), second.center());
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(PhotoIn(1, 1), "");
  EXPECT_EQ(Reports(), 1);

  // The second photo onto the oval frame, then the first one's frame gets the second photo.
  DragInPage(View(), second.center(), Middle("photo", 1));
  ASSERT_TRUE(WaitFor([&] { return PhotoIn(1, 1) == names[1]; }));
  DragInPage(View(), second.center(), Middle("photo", 0));
  ASSERT_TRUE(WaitFor([&] { return PhotoIn(1, 0) == names[1]; }));
  EXPECT_EQ(Reports(), 3);
  SaveShotWhenAsked(*form, "designer-dropped.png");

  // Selecting a photo and turning pages are no change; undo and redo are.
  ClickPagePoint(View(), Middle("photo", 1));
  TurnToPage(0);
  TurnToPage(1);
  EXPECT_EQ(Reports(), 3);
  ASSERT_TRUE(ClickPageElement(View(), "#undo"));
  ASSERT_TRUE(WaitFor([&] { return PhotoIn(1, 0) == names[0]; }));
  ASSERT_TRUE(ClickPageElement(View(), "#redo"));
  ASSERT_TRUE(WaitFor([&] { return PhotoIn(1, 0) == names[1]; }));
  EXPECT_EQ(Reports(), 5);

  // The upright photo in the wide frame moves up and down in it under the pressed mouse.
  const double cutBefore = PageBook()->Pages[1].Photos[0].cutY;
  DragInPage(View(), Middle("photo", 0), Middle("photo", 0) + QPoint(0, 40));
  ASSERT_TRUE(WaitFor([&] { return PageBook()->Pages[1].Photos[0].cutY < cutBefore - 10; })) << cutBefore;
  EXPECT_EQ(Reports(), 6);
}

TEST_F(DesignPageInputTest, ADoubleClickOnTheTitleEditsItWithTypedKeysAndTheSaveButtonWritesTheWork) {
  const QPoint title = Middle("text", 0);
  DoubleClickPagePoint(View(), title);
  ASSERT_TRUE(WaitFor([&] { return Read("getComputedStyle(document.getElementById('textEditor')).display") == "block"; }))
      << "a double click opens the text in place";
  KeyInPage(View(), Qt::Key_A, Qt::ControlModifier);
  TypeInPage(View(), "我们的夏天 & 海");
  SaveShotWhenAsked(*form, "designer-typing.png");
  KeyInPage(View(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return TextOf(0) == "我们的夏天 & 海"; })) << TextOf(0);
  EXPECT_EQ(Reports(), 1);

  // Escape leaves a text as it was.
  DoubleClickPagePoint(View(), Middle("text", 1));
  ASSERT_TRUE(WaitFor([&] { return Read("getComputedStyle(document.getElementById('textEditor')).display") == "block"; }));
  TypeInPage(View(), "不要");
  KeyInPage(View(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return Read("getComputedStyle(document.getElementById('textEditor')).display") == "none"; }));
  EXPECT_EQ(Reports(), 1);

  // The page's own save button: frames stay empty, and the customer goes on.
  answers.push_back(true);
  ASSERT_TRUE(ClickPageElement(View(), "#saveWork"));
  ASSERT_TRUE(WaitFor([&] { return !infos.empty() || !warnings.empty(); }, 30000));
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"}) << (warnings.empty() ? "" : warnings.front());
  TBook saved;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(saved, workFolder + kBookFileName, error)) << error;
  EXPECT_EQ(saved.Pages[0].Texts[0].Text, "我们的夏天 & 海");
  EXPECT_EQ(saved.Pages[0].Texts[1].Text, "OUR JOURNEY · 2013");
  EXPECT_TRUE(host->steps.empty()) << "a save without the cart stays in the design step";
  EXPECT_TRUE(WaitFor([&] { return Read("String(document.getElementById('saveWork').disabled)") == "false"; }));
}

}  // namespace
}  // namespace albumist::test
