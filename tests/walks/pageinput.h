#pragma once
// Real input on a web page: where an element stands is read from the page, and the mouse and key
// events go to the view's focus proxy (the widget the page takes its input from), so the page
// gets true pointer and key events. Nothing here acts in the page by script.
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QWebEngineView;

namespace albumist::test {

// The first element that matches the CSS selector and whose text contains `text` (any text when
// empty).
struct PageElement {
  QString selector;
  QString text;
};

// The point in the view's coordinates given by a script whose value is [x, y] in page pixels
// (or anything else while there is no such point yet); waits up to `ms`.
std::optional<QPoint> WaitForPagePoint(QWebEngineView& view, const QString& script, int ms = 20000);

// The element's centre once it is shown inside the view and nothing covers it there; waits up
// to `ms`, then fails the test with what was in the way.
std::optional<QPoint> WaitForElement(QWebEngineView& view, const PageElement& element, int ms = 20000);

// A left click at `at`, after a move there.
bool ClickInView(QWebEngineView& view, QPoint at);
bool ClickElement(QWebEngineView& view, const PageElement& element, int ms = 20000);
// Two left clicks at `at` in quick succession.
bool DoubleClickInView(QWebEngineView& view, QPoint at);

// Presses at `from`, moves in `steps` even steps to `to` and releases there; `beforeRelease`, when
// given, runs with the button still held over `to` (a look at the page mid-drag).
bool DragInView(QWebEngineView& view, QPoint from, QPoint to, int steps = 12,
                const std::function<void()>& beforeRelease = {});

// Keys typed into the page's focused element: each character as a key carrying its text.
bool TypeInPage(QWebEngineView& view, const QString& text);
bool PressKeyInPage(QWebEngineView& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace albumist::test
