#pragma once
// The design window over the demo shop's photo book, its designer page drawn and ready for a
// customer's mouse and keys: what the page-input and layout tests share.
#include <QApplication>
#include <QTest>
#include <QWebEngineView>
#include <memory>
#include <string>
#include <vector>

#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "model/xmlpersistent.h"
#include "moviewindowtest.h"
#include "sampleart.h"
#include "store/templateload.h"
#include "store/workfiles.h"
#include "walks/designerpage.h"
#include "walks/pageinput.h"

namespace albumist::test {

class DesignPageTest : public MovieWindowTest {
 protected:
  void SetUp() override {
    MovieWindowTest::SetUp();
    if (HasFatalFailure()) return;
    TWorkInfo& work = session->currentWork.Replace(std::make_unique<TWorkInfo>(app->config));
    work.ProdArgs = ProductArgs();
    std::string error;
    ASSERT_TRUE(LoadTemplate(*app, {TemplateId(), {}}, work, error)) << error;
    workFolder = work.userWorkRoot;
    OpenForm();
  }
  // The demo shop's product the work is made of: its template, and its arguments as the
  // catalogue hands them on.
  virtual int TemplateId() const { return 1001; }
  virtual std::string ProductArgs() const { return "t=1001,gp=98,p=101"; }
  // The design window on the current work, its page drawn.
  void OpenForm() {
    page.reset();
    form.reset();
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

  // The middle of a handle of the selection ("bottom-right", "rotater", …) in the view.
  QPoint Handle(const char* name) {
    return WaitForPagePoint(View(), QStringLiteral("(function (p) { return p ? [p.x, p.y] : null; })(editorTest.handle('%1'))")
                                        .arg(QString::fromLatin1(name)))
        .value_or(QPoint());
  }
  QPoint Thumb(int index) {
    return WaitForPagePoint(View(), QStringLiteral("(function (p) { return p ? [p.x, p.y] : null; })(editorTest.thumb(%1))").arg(index))
        .value_or(QPoint());
  }
  // Where an element stands in the work.
  struct Placed {
    double X, Y, Width, Height, Rotation;
  };
  Placed StampOnCover(size_t index) {
    const auto book = page->Book();
    if (book->Pages.empty() || index >= book->Pages[0].Stamps.size()) return {};
    const Stamp& s = book->Pages[0].Stamps[index];
    return {s.X, s.Y, s.Width, s.Height, s.Rotation};
  }
  double ViewFactor() { return page->Read("String(editorTest.editing().viewFactor)").toDouble(); }
  QString Selected() { return page->Read("editorTest.editing().selected.map(function (s) { return s.kind + s.index; }).join(',')"); }
  // The work as the save button leaves it in book.xml.
  std::unique_ptr<TBook> SavedWithTheButton() {
    answers.push_back(true);  // frames left empty: the customer goes on
    if (!ClickElement(View(), {"#saveWork", {}})) return nullptr;
    if (!WaitFor([&] { return !infos.empty() || !warnings.empty(); }, 30000)) return nullptr;
    EXPECT_EQ(infos, std::vector<std::string>{"保存成功"}) << (warnings.empty() ? "" : warnings.front());
    auto saved = std::make_unique<TBook>();
    std::string error;
    EXPECT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(*saved, workFolder + kBookFileName, error)) << error;
    return saved;
  }

  std::unique_ptr<gui::TDesignForm> form;
  std::unique_ptr<DesignerPage> page;
  std::string workFolder;
};

}  // namespace albumist::test
