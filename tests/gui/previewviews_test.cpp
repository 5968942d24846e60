// The preview dialog as a customer uses it: a photo book whose pages turn with the arrow keys
// and a dragged corner, a mug turned round by dragging it, a puzzle with its cuts.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWebEngineView>

#include "designer/previewfolder.h"
#include "foundation/fileutils.h"
#include "gui/designer/previewform.h"
#include "gui/web/movieplayer.h"
#include "guiworld.h"
#include "pagescript.h"
#include "support/tempdir.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

class PreviewViewsTest : public ::testing::Test {
 protected:
  // The preview folder with its description and one picture per entry.
  void WriteFolder(const std::string& xml, const std::vector<QImage>& pictures) {
    folder = dir.File("work/Preview/");
    ASSERT_TRUE(EnsureFolder(folder));
    dir.Write("work/Preview/preview.xml", xml);
    for (size_t i = 0; i < pictures.size(); ++i)
      ASSERT_TRUE(pictures[i].save(QString::fromStdString(folder + std::to_string(i) + ".png")));
  }

  // A spread: its left half one colour, its right half another.
  static QImage Spread(QColor left, QColor right) {
    QImage image(400, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 200, 200, left);
    painter.fillRect(200, 0, 200, 200, right);
    return image;
  }

  void Open() {
    form = std::make_unique<gui::TFlashPreviewForm>();
    form->Prepare(folder, ReadPreviewLayout(folder), "预览测试");
    ASSERT_NE(form->Player(), nullptr) << "the page, not a still picture";
    form->show();
    ASSERT_TRUE(WaitUntil([&] { return Eval("window.previewReady === true").toBool(); }, 20000));
  }

  QVariant Eval(const QString& script) { return EvaluateInPage(*form->Player(), script); }
  QWebEngineView& View() { return *form->Player(); }
  int Opening() { return Eval("previewTest.state().opening").toInt(); }
  bool Settled() { return Eval("!previewTest.state().turning").toBool(); }
  // The colour the book's canvas shows at a share of the right page's width (negative: the left page).
  QString BookColourAt(double across) {
    return Eval(QStringLiteral("(() => { const s = previewTest.state(), b = s.pageBox, c = document.getElementById('book');"
                               " const r = c.getBoundingClientRect(), k = c.width / r.width;"
                               " const d = c.getContext('2d').getImageData(Math.round((b.left + b.width * %1 - r.left) * k),"
                               " Math.round((b.top + b.height / 2 - r.top) * k), 1, 1).data;"
                               " return [d[0], d[1], d[2]].join(','); })()")
                    .arg(across))
        .toString();
  }

  TempDir dir;
  std::string folder;
  std::unique_ptr<gui::TFlashPreviewForm> form;
};

TEST_F(PreviewViewsTest, ABookOpensOnItsCoverAndItsPagesTurnWithTheArrowKeysAndADraggedCorner) {
  // The cover (back cover left, front right) and two spreads, every half its own colour.
  WriteFolder(R"(<book typeId="17" pagenumber="3"/>)",
              {Spread(QColor(200, 0, 0), QColor(0, 200, 0)), Spread(QColor(0, 0, 200), QColor(200, 200, 0)),
               Spread(QColor(0, 200, 200), QColor(200, 0, 200))});
  Open();
  ASSERT_TRUE(WaitUntil([&] { return Eval("previewTest.state().ready && !!previewTest.state().pageBox").toBool(); }));
  EXPECT_EQ(Eval("previewTest.state().openings").toInt(), 3);
  EXPECT_EQ(BookColourAt(0.5), "0,200,0") << "closed on the front cover";

  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Right));
  ASSERT_TRUE(WaitUntil([&] { return Opening() == 1 && Settled(); }));
  EXPECT_EQ(BookColourAt(-0.5), "0,0,200") << "the first spread's left page";
  EXPECT_EQ(BookColourAt(0.5), "200,200,0") << "the first spread's right page";
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Right));
  ASSERT_TRUE(WaitUntil([&] { return Opening() == 2 && Settled(); }));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Right));
  ASSERT_TRUE(WaitUntil([&] { return Opening() == 3 && Settled(); }));
  EXPECT_EQ(BookColourAt(-0.5), "200,0,0") << "closed on the back cover";
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Right));
  EXPECT_EQ(Opening(), 3) << "no page beyond the back cover";
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Left));
  ASSERT_TRUE(WaitUntil([&] { return Opening() == 2 && Settled(); }));

  // The right page's bottom corner dragged a little way and let go falls back; dragged over the
  // spine, the page turns, showing the leaf's other side while it is on its way.
  const auto box = [&] { return Eval("previewTest.state().pageBox").toMap(); };
  const QVariantMap b = box();
  const QPoint corner(int(b["left"].toDouble() + b["width"].toDouble() - 6), int(b["top"].toDouble() + b["height"].toDouble() - 6));
  ASSERT_TRUE(DragInView(View(), corner, corner - QPoint(int(b["width"].toDouble() * 0.3), 20)));
  ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
  EXPECT_EQ(Opening(), 2);
  bool turningMidway = false;
  ASSERT_TRUE(DragInView(View(), corner, corner - QPoint(int(b["width"].toDouble() * 1.6), 30), 16, [&] {
    turningMidway = Eval("previewTest.state().turning").toBool();
  }));
  EXPECT_TRUE(turningMidway);
  ASSERT_TRUE(WaitUntil([&] { return Opening() == 3 && Settled(); }));
  EXPECT_EQ(BookColourAt(-0.5), "200,0,0");
}

TEST_F(PreviewViewsTest, AMugTurnsRoundUnderADragUntilItsHandleFacesTheViewer) {
  QImage wrap(800, 340, QImage::Format_RGB32);
  wrap.fill(QColor(240, 200, 80));
  WriteFolder(R"(<book typeId="12" pagenumber="1" handle="0.12"/>)", {wrap});
  Open();
  ASSERT_TRUE(WaitUntil([&] { return Eval("previewTest.state().ready").toBool(); }));
  const QVariantMap state = Eval("previewTest.state()").toMap();
  EXPECT_FALSE(Eval("previewTest.state().handle.near").toBool()) << "the design faces the viewer first";
  const QVariantMap box = state["box"].toMap();
  const double radius = state["dragRadius"].toDouble();
  const QPoint from(int(box["left"].toDouble() + box["width"].toDouble() * 0.9), int(box["top"].toDouble() + box["height"].toDouble() / 2));
  // Half the round, dragged to the left: the seam and its handle come to the front.
  const int reach = int(3.14159265 * radius);
  ASSERT_TRUE(DragInView(View(), from, from - QPoint(reach, 0), 20));
  ASSERT_TRUE(WaitUntil([&] { return Eval("previewTest.state().handle.near").toBool(); }));
  EXPECT_NEAR(Eval("previewTest.state().turn").toDouble(), 3.14159265, 0.05);
  EXPECT_NEAR(Eval("previewTest.state().handle.x").toDouble(), 0, 0.05) << "the handle in the middle of the view";
  EXPECT_GT(Eval("previewTest.state().frames").toInt(), 2) << "drawn as it turned";
}

TEST_F(PreviewViewsTest, APuzzleShowsItsPiecesCutsOverTheDesign) {
  QImage design(1000, 800, QImage::Format_RGB32);
  design.fill(QColor(90, 160, 220));
  WriteFolder(R"(<book typeId="16" pagenumber="1" pieces="500"/>)", {design});
  Open();
  ASSERT_TRUE(WaitUntil([&] { return Eval("!!previewTest.state().grid").toBool(); }));
  EXPECT_EQ(Eval("previewTest.state().grid.rows * previewTest.state().grid.cols").toInt(), 500);
  EXPECT_EQ(Eval("previewTest.state().grid.rows").toInt(), 20);
  EXPECT_TRUE(Eval("document.getElementById('counter').textContent").toString().startsWith("500 片"));
}

}  // namespace
}  // namespace albumist::test
