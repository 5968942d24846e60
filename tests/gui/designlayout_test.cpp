// Page layouts under a customer's mouse and keys: a layout picked in the panel moves the page's
// photos into its frames, the saved work holds those frames, Ctrl+Z brings the old layout back;
// and the strip's thumbnails show each page as it looks.
#include <QTest>
#include <QWebEngineView>

#include "designpagetest.h"
#include "model/xmlpersistent.h"
#include "store/workfiles.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

using DesignLayoutTest = DesignPageTest;

struct Frame {
  double x, y, width, height;
  std::string photo;
};

std::vector<Frame> FramesOf(const TBook& book, size_t pageIndex) {
  std::vector<Frame> frames;
  if (pageIndex >= book.Pages.size()) return frames;
  for (const Photo& p : book.Pages[pageIndex].Photos) frames.push_back({p.X, p.Y, p.Width, p.Height, p.PhotoSrc});
  return frames;
}

// The middle of a layout's entry in the panel, once it is offered.
QPoint LayoutEntry(QWebEngineView& view, const QString& id) {
  return WaitForPagePoint(view, QStringLiteral("(function (p) { return p ? [p.x, p.y] : null; })(editorTest.layoutEntry('%1'))").arg(id))
      .value_or(QPoint());
}

TEST_F(DesignLayoutTest, ALayoutPickedInThePanelMovesThePhotosIntoItsFramesAndControlZBringsTheOldOneBack) {
  form->dialogs.choosePhotos = [this](const std::string&) {
    return std::vector<std::string>{Photo("一.jpg", 1200, 800, Qt::blue), Photo("二.jpg", 1200, 800, Qt::darkGreen),
                                    Photo("三.jpg", 1200, 800, Qt::darkRed), Photo("四.jpg", 1200, 800, Qt::darkYellow)};
  };
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 4; }, 30000));
  ASSERT_TRUE(page->TurnTo(1));
  const size_t texts = page->Book()->Pages[1].Texts.size();

  // Four frames in a grid across the spread, then the panel's photos into them.
  // Two frames a page, whichever way round the panel offers them first.
  ASSERT_TRUE(ClickElement(View(), {".layoutFilters .chip[data-filter='4']", {}}));
  QString grid;
  ASSERT_TRUE(WaitFor([&] {
    grid = page->Read(
        "editorTest.editing().layouts.filter(function (id) { return /^g:4:(stacked|side-by-side)\\|(stacked|side-by-side)$/.test(id); })[0] || ''");
    return !grid.isEmpty();
  })) << page->Read("JSON.stringify(editorTest.editing().layouts)").toStdString();
  ASSERT_TRUE(ClickInView(View(), LayoutEntry(View(), grid)));
  ASSERT_TRUE(WaitFor([&] { return FramesOf(*page->Book(), 1).size() == 4; }));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(page->DragPhotoOntoFrame(i, i));
  const std::vector<Frame> inGrid = FramesOf(*page->Book(), 1);
  const double width = page->Book()->EditWidth;
  for (const Frame& f : inGrid) EXPECT_TRUE(f.x + f.width <= width / 2 || f.x >= width / 2) << "no frame across the fold";
  EXPECT_TRUE(WaitFor([&] { return page->Read("document.querySelector('#layoutPanel .layout.current') ? "
                                              "document.querySelector('#layoutPanel .layout.current').dataset.id : ''") == grid; }))
      << "the panel marks the page's layout";
  SaveShotWhenAsked(*form, "designer-layout-grid.png");

  // One photo a page: the first two photos move in, in their order; the other two stay in the
  // panel, no longer used.
  const std::vector<std::string> order = {inGrid[0].photo, inGrid[1].photo};
  ASSERT_TRUE(ClickElement(View(), {".layoutFilters .chip[data-filter='2']", {}}));
  ASSERT_TRUE(ClickInView(View(), LayoutEntry(View(), QStringLiteral("g:2:full|full"))));
  ASSERT_TRUE(WaitFor([&] { return FramesOf(*page->Book(), 1).size() == 2; }));
  const std::vector<Frame> paired = FramesOf(*page->Book(), 1);
  EXPECT_EQ(paired[0].photo, order[0]);
  EXPECT_EQ(paired[1].photo, order[1]);
  EXPECT_LT(paired[0].x, width / 2);
  EXPECT_GE(paired[1].x, width / 2);
  EXPECT_EQ(page->Read("String(document.querySelectorAll('#photoList .photo.used').length)"), "2");
  EXPECT_EQ(page->Book()->Pages[1].Texts.size(), texts) << "texts stay";

  // One undo step a layout.
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Z, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return FramesOf(*page->Book(), 1).size() == 4; }));
  EXPECT_EQ(FramesOf(*page->Book(), 1)[3].photo, inGrid[3].photo);
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Y, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return FramesOf(*page->Book(), 1).size() == 2; }));

  // The saved work holds the layout's frames as ordinary frames (the customer goes on past the
  // question about coarse photos, when it comes).
  answers.push_back(true);
  ASSERT_TRUE(ClickElement(View(), {"#saveWork", {}}));
  ASSERT_TRUE(WaitFor([&] {
    if (page->Read("String(!document.getElementById('qualityDialog').hidden)") == "true") ClickElement(View(), {"#qualityGoOn", {}});
    return !infos.empty() || !warnings.empty();
  }, 30000));
  ASSERT_EQ(infos, std::vector<std::string>{"保存成功"}) << (warnings.empty() ? "" : warnings.front());
  TBook savedBook;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(savedBook, workFolder + kBookFileName, error)) << error;
  const TBook* saved = &savedBook;
  const std::vector<Frame> stored = FramesOf(*saved, 1);
  ASSERT_EQ(stored.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(stored[i].x, paired[i].x, 0.01);
    EXPECT_NEAR(stored[i].width, paired[i].width, 0.01);
    EXPECT_EQ(stored[i].photo, paired[i].photo);
  }
}

TEST_F(DesignLayoutTest, TheStripsThumbnailsShowThePhotosOnTheirPages) {
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; }, 30000));
  ASSERT_TRUE(page->TurnTo(1));
  const auto allDrawn = [&] {
    return page->Read("String(document.querySelectorAll('#pageStrip .thumb .box[data-drawn=\"1\"]').length)") ==
           page->Read("String(editorTest.state().pages)");
  };
  ASSERT_TRUE(WaitFor(allDrawn, 20000));
  const int drawnBefore = page->Read("String(editorTest.editing().thumbnailsDrawn)").toInt();
  ASSERT_TRUE(page->DragPhotoOntoFrame(0, 0));
  // The changed page's thumbnail is drawn again; the others keep theirs.
  ASSERT_TRUE(WaitFor([&] { return page->Read("String(editorTest.editing().thumbnailsDrawn)").toInt() == drawnBefore + 1; }, 20000))
      << page->Read("String(editorTest.editing().thumbnailsDrawn)").toStdString() << " after " << drawnBefore;
  WaitFor([] { return false; }, 1500);
  EXPECT_EQ(page->Read("String(editorTest.editing().thumbnailsDrawn)").toInt(), drawnBefore + 1);
  EXPECT_TRUE(allDrawn());
  SaveShotWhenAsked(*form, "designer-strip-thumbnails.png");
}

}  // namespace
}  // namespace albumist::test
