// The designer page under a customer's mouse and keys in the design window over the demo shop:
// photos imported with the page's button, dragged from the photo panel onto frames and moved in
// them, a title edited by a double click and typing, texts, decorations and frames moved, sized
// and turned by their handles, removed and brought back with keys, materials picked in the
// materials dialog, pages reordered in the strip, undo and redo, and the page's save button; the
// host hears of every change and of nothing else. The page's test hook only tells where things
// are and what the work holds.
#include <QApplication>
#include <cmath>
#include <QTest>
#include <QWheelEvent>
#include <QTimer>
#include <QWebEngineView>

#include "designpagetest.h"
#include "foundation/fileutils.h"
#include "gui/designer/designform.h"
#include "gui/designer/materialsform.h"
#include "gui/web/webpane.h"
#include "gui/web/movieplayer.h"
#include "model/xmlpersistent.h"
#include "moviewindowtest.h"
#include "sampleart.h"
#include "store/templateload.h"
#include "store/workfiles.h"
#include "walks/designerpage.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

using DesignPageInputTest = DesignPageTest;

TEST_F(DesignPageInputTest, PhotosAreDraggedOntoFramesAndMovedInThemWithTheMouseAndEveryChangeIsReported) {
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; }, 30000));
  const std::vector<std::string> names = page->PhotoNames();
  // The tiles show small copies made at their size: a tile showing the imported copy itself
  // keeps the whole copy decoded.
  for (int i : {1, 2}) {
    const QString tile = QString("document.querySelector('#photoList .photo:nth-child(%1) img')").arg(i);
    ASSERT_TRUE(WaitFor([&] { return page->Read("String(" + tile + ".naturalWidth > 0)") == "true"; }));
    EXPECT_EQ(page->Read(QString("String(%1.src.startsWith('blob:') && Math.max(%1.naturalWidth, %1.naturalHeight) <="
                                 " 2 * %1.parentNode.clientWidth * devicePixelRatio)").arg(tile)), "true")
        << page->Read(tile + ".naturalWidth + ' in a tile ' + " + tile + ".parentNode.clientWidth").toStdString();
  }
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

  // The upright photo in the wide frame moves up and down in it under the pressed mouse. It
  // landed showing its bright corner (the telling part), at the top: it moves up.
  const double cutBefore = page->Book()->Pages[1].Photos[0].cutY;
  ASSERT_TRUE(page->MovePhotoInFrame(0, QPoint(0, -40)));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[1].Photos[0].cutY > cutBefore + 10; })) << cutBefore;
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

TEST_F(DesignPageInputTest, ATextDraggedByAHundredPixelsMovesAsFarAndTheSavedWorkHoldsIt) {
  // The subtitle, where no guide lies near its way (a guide in reach would take it).
  const auto before = page->Book();
  WaitFor([] { return false; }, 500);
  EXPECT_EQ(page->Read("String(editorTest.editing().journalWrites)"), "0") << "opening the work is no change";
  const double x = before->Pages[0].Texts[1].X, y = before->Pages[0].Texts[1].Y;
  const QPoint at = Middle("text", 1);
  ASSERT_TRUE(DragInView(View(), at, at + QPoint(100, 0)));
  const double factor = ViewFactor();
  ASSERT_GT(factor, 0);
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Texts[1].X != x; })) << "the text did not move";
  const auto moved = page->Book();
  EXPECT_NEAR(moved->Pages[0].Texts[1].X, x + 100 / factor, 1 / factor);
  EXPECT_NEAR(moved->Pages[0].Texts[1].Y, y, 1 / factor);
  EXPECT_EQ(Selected(), "text1") << "the dragged text is selected";
  EXPECT_EQ(page->ChangeReports(), 1) << "one drag, one change";
  EXPECT_TRUE(WaitFor([&] { return page->Read("String(editorTest.editing().journalWrites)") == "1"; }))
      << "the change goes to the journal";

  // A second drag of the selected text goes on from where it is.
  ASSERT_TRUE(DragInView(View(), Middle("text", 1), Middle("text", 1) + QPoint(0, -100)));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Texts[1].Y != y; }));
  const double movedX = page->Book()->Pages[0].Texts[1].X, movedY = page->Book()->Pages[0].Texts[1].Y;
  EXPECT_NEAR(movedY, y - 100 / factor, 1 / factor);
  EXPECT_NEAR(movedX, x + 100 / factor, 1 / factor);

  const auto saved = SavedWithTheButton();
  ASSERT_TRUE(saved);
  EXPECT_NEAR(saved->Pages[0].Texts[1].X, movedX, 0.01);
  EXPECT_NEAR(saved->Pages[0].Texts[1].Y, movedY, 0.01);
  EXPECT_EQ(saved->Pages[0].Texts[1].Text, "OUR JOURNEY · 2013");
}

TEST_F(DesignPageInputTest, ADecorationIsSizedByItsCornerAndTurnedByItsHandleAndAFrameTurnsToo) {
  const Placed sun = StampOnCover(0);
  ASSERT_TRUE(ClickInView(View(), Middle("stamp", 0)));
  ASSERT_TRUE(WaitFor([&] { return Selected() == "stamp0"; }));

  // The corner handle, 40 pixels out: larger, the aspect kept, the top left corner in place.
  const QPoint corner = Handle("bottom-right");
  ASSERT_TRUE(DragInView(View(), corner, corner + QPoint(40, 40)));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps[0].Width > sun.Width + 10; }));
  const double factor = ViewFactor();
  const Placed sized = StampOnCover(0);
  EXPECT_NEAR(sized.Width, sun.Width + 40 / factor, 3 / factor);
  EXPECT_NEAR(sized.Height, sized.Width, 0.5) << "a decoration keeps its aspect";
  EXPECT_NEAR(sized.X, sun.X, 1 / factor);
  EXPECT_NEAR(sized.Y, sun.Y, 1 / factor);

  // The turning handle above it, swung round to the right: a quarter turn or so.
  const QPoint knob = Handle("rotater");
  const QPoint centre = Middle("stamp", 0);
  ASSERT_TRUE(DragInView(View(), knob, centre + QPoint(centre.y() - knob.y(), 0), 16));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps[0].Rotation != 0; }));
  const double turned = page->Book()->Pages[0].Stamps[0].Rotation;
  EXPECT_NEAR(turned, 90, 12) << "the handle swung a quarter round";
  EXPECT_NEAR(page->Book()->Pages[0].Stamps[0].Width, sized.Width, 0.5) << "turning keeps the size";
  EXPECT_EQ(page->ChangeReports(), 2);
  EXPECT_EQ(Selected(), "stamp0");

  // Dragged near the spine, its middle snaps onto it and the guide shows while the mouse is held.
  const Placed turnedSun = StampOnCover(0);
  const double spine = page->Book()->EditWidth / 2;
  const int toSpine = static_cast<int>(std::lround((spine - (turnedSun.X - turnedSun.Width / 2)) * factor)) - 3;
  const QPoint middle = Middle("stamp", 0);
  ASSERT_TRUE(DragInView(View(), middle, middle + QPoint(toSpine, 0), 12, [&] {
    EXPECT_TRUE(WaitFor([&] { return page->Read("String(editorTest.editing().guides)").toInt() > 0; })) << "no guide shown";
    SaveShotWhenAsked(*form, "designer-decoration-turned.png");
  }));
  ASSERT_TRUE(WaitFor([&] { return page->ChangeReports() == 3; }));
  EXPECT_EQ(page->Read("String(editorTest.editing().guides)"), "0") << "the guides go with the release";
  const Placed snapped = StampOnCover(0);
  // Turned a quarter about its middle, the decoration's middle is its corner's x less half its width.
  EXPECT_NEAR(snapped.X - snapped.Width / 2, spine, 1.5) << "its middle on the spine";

  // The cover's photo frame: a click selects it, its handle turns it.
  ASSERT_TRUE(ClickInView(View(), Middle("photo", 0)));
  ASSERT_TRUE(WaitFor([&] { return Selected() == "photo0"; }));
  const double frameTurn = page->Book()->Pages[0].Photos[0].Rotation;
  const QPoint frameKnob = Handle("rotater");
  ASSERT_TRUE(DragInView(View(), frameKnob, frameKnob + QPoint(-120, 40), 16));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Photos[0].Rotation != frameTurn; }));
  const double frameNow = page->Book()->Pages[0].Photos[0].Rotation;
  EXPECT_GT(std::abs(std::remainder(frameNow - frameTurn, 360.0)), 15) << frameTurn << " → " << frameNow;
  EXPECT_EQ(page->ChangeReports(), 4);
}

TEST_F(DesignPageInputTest, DeleteRemovesTheSelectedElementAndControlZBringsItBack) {
  ASSERT_TRUE(ClickInView(View(), Middle("stamp", 0)));
  ASSERT_TRUE(WaitFor([&] { return Selected() == "stamp0"; }));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Delete));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps.empty(); })) << "Delete removed nothing";
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(page->Book()->Pages[0].Texts.size(), 2u) << "only the selected element goes";

  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Z, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps.size() == 1; })) << "Ctrl+Z brought nothing back";
  EXPECT_EQ(page->Book()->Pages[0].Stamps[0].StampSource, "2013052014stamp_sun.png");
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Y, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps.empty(); })) << "Ctrl+Y removes it again";

  // A text: selected by a click, nudged by the arrows, then removed; Escape leaves it alone.
  const double x = page->Book()->Pages[0].Texts[1].X;
  ASSERT_TRUE(ClickInView(View(), Middle("text", 1)));
  ASSERT_TRUE(WaitFor([&] { return Selected() == "text1"; }));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Right, Qt::ShiftModifier));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Left));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Texts[1].X == x + 9; })) << page->Book()->Pages[0].Texts[1].X;
  EXPECT_EQ(page->Read("String(editorTest.state().page)"), "0") << "arrows move the selection, not the page";
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Escape));
  ASSERT_TRUE(WaitFor([&] { return Selected().isEmpty(); }));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Delete));
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(page->Book()->Pages[0].Texts.size(), 2u) << "Delete without a selection removes nothing";

  // A new text box, selected, typed into with a double click, and removed again.
  ASSERT_TRUE(ClickElement(View(), {"#addText", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Texts.size() == 3 && Selected() == "text2"; }));
  ASSERT_TRUE(page->RetypeText(2, "新的一页"));
  ASSERT_TRUE(ClickInView(View(), Middle("text", 2)));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Delete));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Texts.size() == 2; }));
}

TEST_F(DesignPageInputTest, APhotoZoomsInItsFrameWithTheWheelAndFlipsAndLeavesWithItsButtons) {
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; }, 30000));
  ASSERT_TRUE(page->TurnTo(1));
  ASSERT_TRUE(page->DragPhotoOntoFrame(0, 0));
  const auto content = [&] { return page->Book()->Pages[1].Photos[0].ContentWidth; };
  const double filled = content();
  ASSERT_GT(filled, 0);

  // Three notches of the wheel over the photo: larger in its frame, one change.
  QWidget* proxy = View().focusProxy();
  const QPoint at = proxy->mapFrom(&View(), Middle("photo", 0));
  QTest::mouseMove(proxy, at);
  for (int i = 0; i < 3; ++i) {
    QWheelEvent wheel(at, proxy->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(proxy, &wheel);
    WaitFor([] { return false; }, 60);
  }
  ASSERT_TRUE(WaitFor([&] { return content() > filled * 1.2; })) << content();
  ASSERT_TRUE(WaitFor([&] { return page->ChangeReports() == 2; })) << "the wheel's turn is one change";

  ASSERT_TRUE(ClickInView(View(), Middle("photo", 0)));
  ASSERT_TRUE(ClickElement(View(), {"#flipPhoto", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[1].Photos[0].HorizontalTurn; }));
  ASSERT_TRUE(ClickElement(View(), {"#clearPhoto", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoIn(1, 0).empty(); }));
  ASSERT_TRUE(ClickElement(View(), {"#undo", {}}));
  ASSERT_TRUE(WaitFor([&] { return !page->PhotoIn(1, 0).empty(); }));
  EXPECT_TRUE(page->Book()->Pages[1].Photos[0].HorizontalTurn);
  EXPECT_EQ(page->ChangeReports(), 5);
}

TEST_F(DesignPageInputTest, ShiftClicksSelectSeveralElementsThatMoveAndGoTogether) {
  QWidget* proxy = View().focusProxy();
  ASSERT_TRUE(proxy);
  const auto shiftClick = [&](QPoint at) {
    const QPoint p = proxy->mapFrom(&View(), at);
    QTest::mouseMove(proxy, p);
    QTest::mouseClick(proxy, Qt::LeftButton, Qt::ShiftModifier, p);
  };
  const Placed sun = StampOnCover(0);
  const double textX = page->Book()->Pages[0].Texts[1].X;
  ASSERT_TRUE(ClickInView(View(), Middle("stamp", 0)));
  shiftClick(Middle("text", 1));
  ASSERT_TRUE(WaitFor([&] { return Selected() == "stamp0,text1"; })) << Selected().toStdString();
  shiftClick(Middle("text", 0));
  ASSERT_TRUE(WaitFor([&] { return Selected() == "stamp0,text1,text0"; })) << Selected().toStdString();
  WaitFor([] { return false; }, 800);  // not a double click, which edits the text
  shiftClick(Middle("text", 0));
  ASSERT_TRUE(WaitFor([&] { return Selected() == "stamp0,text1"; })) << "a second Shift click takes it away again";

  // Dragging one drags both, by the same way, as one change.
  ASSERT_TRUE(DragInView(View(), Middle("stamp", 0), Middle("stamp", 0) + QPoint(30, 0)));
  ASSERT_TRUE(WaitFor([&] { return StampOnCover(0).X != sun.X; }));
  const double factor = ViewFactor();
  EXPECT_NEAR(StampOnCover(0).X, sun.X + 30 / factor, 1 / factor);
  EXPECT_NEAR(page->Book()->Pages[0].Texts[1].X, textX + 30 / factor, 1 / factor);
  EXPECT_EQ(page->ChangeReports(), 1);

  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Delete));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps.empty() && page->Book()->Pages[0].Texts.size() == 1; }));
  ASSERT_TRUE(PressKeyInPage(View(), Qt::Key_Z, Qt::ControlModifier));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps.size() == 1 && page->Book()->Pages[0].Texts.size() == 2; }))
      << "one undo brings both back";
}

TEST_F(DesignPageInputTest, ADecorationPickedInTheMaterialsDialogLandsOnThePage) {
  std::string key;
  for (const auto& art : shopd::SampleArtworks())
    if (art.kind == shopd::ArtKind::Stamp && art.key != "2013052014stamp_sun.png") key = art.key;
  ASSERT_FALSE(key.empty());
  // The dialog is modal: the customer's clicks in it run from within its own loop.
  bool picked = false;
  QTimer poll;
  poll.setInterval(100);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    gui::TMaterialsForm* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<gui::TMaterialsForm*>(w); d && d->isVisible()) dialog = d;
    if (!dialog || picked) return;
    picked = true;
    poll.stop();
    EXPECT_TRUE(ClickElement(*dialog->Pane(), {QStringLiteral("#grid .item[data-key='%1']").arg(QString::fromStdString(key)), {}}));
    EXPECT_TRUE(ClickElement(*dialog->Pane(), {"#send:not([disabled])", {}}));
    QTimer::singleShot(60000, dialog, [dialog] { dialog->reject(); });
  });
  poll.start();
  ASSERT_TRUE(ClickElement(View(), {"#moreMaterial", {}}));
  ASSERT_TRUE(ClickElement(View(), {"#materialMenu button", "装饰"}));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[0].Stamps.size() == 2; }, 60000)) << "no decoration arrived";
  EXPECT_TRUE(picked);
  const auto book = page->Book();
  const Stamp& added = book->Pages[0].Stamps[1];
  EXPECT_EQ(added.StampSource, key);
  EXPECT_GT(added.Width, 10);
  EXPECT_TRUE(added.X >= 0 && added.Y >= 0 && added.X + added.Width <= book->EditWidth && added.Y + added.Height <= book->EditHeight);
  EXPECT_EQ(Selected(), "stamp1") << "the new decoration is selected";
  EXPECT_EQ(page->ChangeReports(), 1);
}

TEST_F(DesignPageInputTest, APageDraggedInTheStripTakesItsNewPlaceInTheSavedWork) {
  const auto before = page->Book();
  ASSERT_GE(before->Pages.size(), 4u);
  std::vector<std::string> expected;
  for (const auto& p : before->Pages) expected.push_back(p.PageTitle);
  ASSERT_TRUE(DragInView(View(), Thumb(2), Thumb(1)));
  std::rotate(expected.begin() + 1, expected.begin() + 2, expected.begin() + 3);
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages[1].PageTitle == expected[1]; })) << "the order stayed";
  EXPECT_EQ(page->Read("String(editorTest.state().page)"), "1") << "the moved page is on show";

  // The cover stays first.
  ASSERT_TRUE(DragInView(View(), Thumb(1), Thumb(0)));
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(page->Book()->Pages[0].PageTitle, expected[0]);

  const auto saved = SavedWithTheButton();
  ASSERT_TRUE(saved);
  std::vector<std::string> titles;
  for (const auto& p : saved->Pages) titles.push_back(p.PageTitle);
  EXPECT_EQ(titles, expected);
}

TEST_F(DesignPageInputTest, APhotoTooSmallForItsFrameIsMarkedAndTheSaveButtonTellsFirst) {
  form->dialogs.choosePhotos = [this](const std::string&) {
    return std::vector<std::string>{Photo("小图.jpeg", 160, 120, Qt::darkGreen), Photo("大图.jpeg", 2400, 1800, Qt::blue)};
  };
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; }, 30000));
  ASSERT_TRUE(page->TurnTo(1));
  ASSERT_TRUE(page->DragPhotoOntoFrame(1, 0));
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(page->Read("String(editorTest.editing().lowResolution)"), "0") << "a large photo prints well";
  ASSERT_TRUE(page->DragPhotoOntoFrame(0, 0));
  ASSERT_TRUE(WaitFor([&] { return page->Read("String(editorTest.editing().lowResolution)") == "1"; }))
      << "the small photo is marked on the page";
  SaveShotWhenAsked(*form, "designer-low-resolution.png");

  // The photo dragged out of its frame onto the empty one next to it: the two trade places.
  const std::string small = page->PhotoIn(1, 0);
  ASSERT_TRUE(DragInView(View(), Middle("photo", 0), Middle("photo", 1), 16));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoIn(1, 1) == small; })) << "no trade: " << page->PhotoIn(1, 1);
  EXPECT_EQ(page->PhotoIn(1, 0), "");
  ASSERT_TRUE(WaitFor([&] { return page->Read("String(editorTest.editing().lowResolution)") == "1"; }));

  // The save button tells the count; going back saves nothing, going on saves.
  ASSERT_TRUE(ClickElement(View(), {"#saveWork", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->Read("String(!document.getElementById('qualityDialog').hidden)") == "true"; }));
  EXPECT_TRUE(page->Read("document.getElementById('qualityText').textContent").startsWith("1 张照片像素不足"));
  ASSERT_TRUE(ClickElement(View(), {"#qualityBack", {}}));
  WaitFor([] { return false; }, 500);
  EXPECT_TRUE(infos.empty() && warnings.empty()) << "going back saves nothing";
  EXPECT_EQ(page->Read("String(editorTest.editing().lowResolution)"), "1");

  answers.push_back(true);  // frames left empty
  ASSERT_TRUE(ClickElement(View(), {"#saveWork", {}}));
  ASSERT_TRUE(ClickElement(View(), {"#qualityGoOn", {}}));
  ASSERT_TRUE(WaitFor([&] { return !infos.empty() || !warnings.empty(); }, 30000));
  EXPECT_EQ(infos, std::vector<std::string>{"保存成功"}) << (warnings.empty() ? "" : warnings.front());
}

TEST_F(DesignPageInputTest, AWorkOpenedAgainListsEveryPhotoItImportedWithTheUsedOnesMarked) {
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; }, 30000));
  ASSERT_TRUE(page->TurnTo(1));
  ASSERT_TRUE(page->DragPhotoOntoFrame(1, 0));
  const std::string placed = page->PhotoIn(1, 0);
  std::unique_ptr<TBook> saved = SavedWithTheButton();
  ASSERT_TRUE(saved);
  infos.clear();

  // Opened again as a continued work is: the saved book, the photo lists the window kept on closing.
  page.reset();
  form.reset();
  session->currentWork.Get()->book = std::move(saved);
  OpenForm();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 2; })) << "photos listed: " << page->PhotoCount();
  EXPECT_EQ(page->Read("Array.from(document.querySelectorAll('#photoList .photo.used')).map(function (e) { return e.title; }).join()"),
            QString::fromStdString(placed))
      << "frame 0 of page 1 holds \"" << page->PhotoIn(1, 0) << "\"";
  EXPECT_EQ(page->ChangeReports(), 0);
}

TEST_F(DesignPageInputTest, PagesAreAddedAndRemovedWithinTheProductsPageNumbersAndTheCustomerIsToldAtTheLimit) {
  session->currentWork.Get()->ProdArgs = "t=1001,gp=98,p=101,mip=10,map=12";  // a cover and five to six spreads
  OpenForm();
  ASSERT_FALSE(HasFatalFailure());
  const auto notice = [&] { return page->Read("editorTest.editing().notice").toStdString(); };
  ASSERT_TRUE(page->TurnTo(2));
  ASSERT_TRUE(ClickElement(View(), {"#addPage", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages.size() == 7; }));
  auto book = page->Book();
  EXPECT_EQ(page->Read("String(editorTest.state().page)"), "3") << "the new spread follows the one on show and is shown";
  EXPECT_EQ(book->Pages[3].PageTitle, "第6页") << "a title no other page has";
  EXPECT_EQ(book->Pages[3].Photos.size(), book->Pages[2].Photos.size()) << "laid out like the one before";
  for (const auto& t : book->Pages[3].Texts) EXPECT_EQ(t.Text, "");
  EXPECT_TRUE(book->Pages[3].Stamps.empty());

  ASSERT_TRUE(ClickElement(View(), {"#addPage", {}}));
  ASSERT_TRUE(WaitFor([&] { return !notice().empty(); }));
  EXPECT_EQ(notice(), "作品最多7个跨页，不能再添加");
  EXPECT_EQ(page->Book()->Pages.size(), 7u);

  ASSERT_TRUE(ClickElement(View(), {"#removePage", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->Book()->Pages.size() == 6; }));
  ASSERT_TRUE(ClickElement(View(), {"#removePage", {}}));
  ASSERT_TRUE(WaitFor([&] { return notice() == "作品至少6个跨页，不能再删除"; })) << notice();
  ASSERT_TRUE(page->TurnTo(0));
  ASSERT_TRUE(ClickElement(View(), {"#removePage", {}}));
  ASSERT_TRUE(WaitFor([&] { return notice() == "封面不能删除"; })) << notice();
  EXPECT_EQ(page->Book()->Pages.size(), 6u);
  EXPECT_EQ(page->ChangeReports(), 2);
}

}  // namespace
}  // namespace albumist::test
