/*
 * Drives the designer page through its JavaScript test hook. Each query evaluates a script in the
 * view and converts the string it returns. Each action sends real mouse or key input, then polls
 * the hook for up to 20 seconds until it shows the result. Book parses the page's XML into a
 * TBook, which PhotoIn and RetypeText use to check where a photo or text ended up. Failures are
 * recorded as gtest expectations, while the bool result lets the caller stop.
 */
#include "designerpage.h"

#include <gtest/gtest.h>

#include <QWebEngineView>
#include <functional>

#include "gui/base/eventwait.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "pageinput.h"
#include "pagescript.h"

namespace albumist::test {
namespace {

constexpr int kPageMs = 20000;

// Keeps running the event loop while it waits, so the page can go on drawing and answering
// scripts.
bool WaitFor(const std::function<bool()>& done) { return gui::RunEventsUntil(done, kPageMs); }

}  // namespace

QString DesignerPage::Read(const QString& script) { return EvaluateInPage(view, script).toString(); }

// The hook's value is wrapped in String() so it arrives as text; toInt gives 0 when the text is
// not a number.
int DesignerPage::PhotoCount() { return Read("String(editorTest.state().photos)").toInt(); }

std::vector<std::string> DesignerPage::PhotoNames() {
  std::vector<std::string> names;
  // SkipEmptyParts makes an empty join give no names rather than one empty name.
  for (const QString& name : Read("editorTest.photoNames().join('|')").split(QLatin1Char('|'), Qt::SkipEmptyParts))
    names.push_back(name.toStdString());
  return names;
}

std::unique_ptr<TBook> DesignerPage::Book() {
  auto book = std::make_unique<TBook>();
  std::string error;
  // On a parse failure the expectation fails and the caller still gets an empty book.
  EXPECT_TRUE(TMXMLPersistent::LoadObjFromXMLText(Read("editorTest.book()").toStdString(), *book, error)) << error;
  return book;
}

std::string DesignerPage::PhotoIn(size_t page, size_t frame) {
  const auto book = Book();
  // This text never equals a photo's file name, so a wait comparing against PhotoIn keeps waiting
  // instead of matching.
  if (page >= book->Pages.size() || frame >= book->Pages[page].Photos.size()) return "(no such frame)";
  return book->Pages[page].Photos[frame].PhotoSrc;
}

int DesignerPage::ChangeReports() { return Read("String(editorTest.changeReports())").toInt(); }

std::optional<QPoint> DesignerPage::Middle(const char* kind, int index) {
  // The script returns the centre of the element's box, or null when there is none. For example, a
  // box at x 100, y 40 with w 200, h 80 gives [200, 80].
  return WaitForPagePoint(view, QStringLiteral("(function (b) { return b ? [b.x + b.w / 2, b.y + b.h / 2] : null; })"
                                               "(editorTest.elementBox('%1', %2))")
                                    .arg(QString::fromLatin1(kind))
                                    .arg(index));
}

bool DesignerPage::TurnTo(int page) {
  // nth-child counts from 1 while pages count from 0, so page 1 is the second thumbnail.
  if (!ClickElement(view, {QStringLiteral("#pageStrip .thumb:nth-child(%1)").arg(page + 1), {}})) return false;
  const bool drawn = WaitFor([&] { return Read("String(window.renderedPage)") == QString::number(page); });
  EXPECT_TRUE(drawn) << "page " << page << " was not drawn";
  return drawn;
}

bool DesignerPage::DragPhotoOntoFrame(int photo, int frame) {
  const std::vector<std::string> names = PhotoNames();
  // The page on show is read before the drag, so the check looks at the page the frame belonged
  // to.
  const int page = Read("String(editorTest.state().page)").toInt();
  const std::optional<QPoint> from = WaitForElement(view, {QStringLiteral("#photoList .photo:nth-child(%1)").arg(photo + 1), {}});
  const std::optional<QPoint> to = Middle("photo", frame);
  // The photo index is checked against names here, because the wait below indexes names[photo].
  if (!from || !to || photo >= static_cast<int>(names.size()) || !DragInView(view, *from, *to)) return false;
  const bool placed = WaitFor([&] { return PhotoIn(page, frame) == names[photo]; });
  EXPECT_TRUE(placed) << "frame " << frame << " of page " << page << " holds \"" << PhotoIn(page, frame)
                      << "\" instead of " << names[photo];
  return placed;
}

bool DesignerPage::MovePhotoInFrame(int frame, QPoint by) {
  const std::optional<QPoint> at = Middle("photo", frame);
  // There is no wait here: the caller checks the move itself, for instance through the photo's
  // cutY.
  return at && DragInView(view, *at, *at + by);
}

bool DesignerPage::RetypeText(int index, const QString& text) {
  const std::optional<QPoint> at = Middle("text", index);
  if (!at || !DoubleClickInView(view, *at)) return false;
  // The editor showing with display "block" is how the page tells that the double click opened it.
  if (!WaitFor([&] { return Read("getComputedStyle(document.getElementById('textEditor')).display") == "block"; })) {
    ADD_FAILURE() << "a double click on text " << index << " opened no editor";
    return false;
  }
  // Ctrl+A selects the old text so the typing replaces it rather than adding to it.
  PressKeyInPage(view, Qt::Key_A, Qt::ControlModifier);
  TypeInPage(view, text);
  PressKeyInPage(view, Qt::Key_Return);
  const int page = Read("String(editorTest.state().page)").toInt();
  const bool typed = WaitFor([&] {
    const auto book = Book();
    return static_cast<size_t>(page) < book->Pages.size() && static_cast<size_t>(index) < book->Pages[page].Texts.size() &&
           book->Pages[page].Texts[index].Text == text.toStdString();
  });
  EXPECT_TRUE(typed) << "text " << index << " did not become " << text.toStdString();
  return typed;
}

}  // namespace albumist::test
