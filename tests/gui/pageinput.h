#pragma once
// A customer's mouse and keys on a web view's page: every event goes to the view's focus proxy,
// the widget the engine takes its input from, as a real mouse or keyboard sends it. Scripts
// only read where an element lies.
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QWebEngineView;

namespace albumist::test {

// Where the first element matching the CSS selector lies in the view (empty when none); waits
// up to `ms` for one that is shown.
QRect PageElementRect(QWebEngineView& view, const QString& selector, int ms = 20000);

void ClickPagePoint(QWebEngineView& view, QPoint point);
// Clicks the middle of the first element matching the selector; false when none was shown.
bool ClickPageElement(QWebEngineView& view, const QString& selector, int ms = 20000);
// Two clicks close enough in time and place to count as one double click.
void DoubleClickPagePoint(QWebEngineView& view, QPoint point);
// Presses at `from`, moves there in steps with the button held, calls `midway` before the last
// step, and releases at `to`.
void DragInPage(QWebEngineView& view, QPoint from, QPoint to, const std::function<void()>& midway = {});

void TypeInPage(QWebEngineView& view, const QString& text);
void KeyInPage(QWebEngineView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace albumist::test
