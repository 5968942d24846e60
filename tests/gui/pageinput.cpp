/*
 * Drives a web view's page with synthetic mouse and key events sent to the widget the engine reads
 * input from, pausing briefly after each gesture so the page handles it before the next one comes.
 * Element positions come from a script reading the element's bounding box, and clicks land at its
 * centre. Double clicks are built from hand-stamped events instead of QTest clicks.
 */
#include "pageinput.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWebEngineView>
#include <functional>

#include "guiworld.h"
#include "pagescript.h"
#include "uidriver.h"

namespace albumist::test {
namespace {

// Falls back to the view itself when it has no focus proxy.
QWidget& Input(QWebEngineView& view) { return view.focusProxy() ? *view.focusProxy() : static_cast<QWidget&>(view); }

// Lets the engine hand the events it got to the page before the next ones come.
void LetPageTakeInput() { WaitUntil([] { return false; }, 30); }

// Moves report no button that changed, while presses and releases report the left one; `held` is
// the button state after the event. The explicit timestamp is what the engine measures click
// intervals from.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButtons held, quint64 timestamp) {
  QMouseEvent event(type, point, widget.mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, Qt::NoModifier);
  event.setTimestamp(timestamp);
  QApplication::sendEvent(&widget, &event);
}

}  // namespace

// The script answers '' both when nothing matches and when the box has zero width or height, so
// the wait keeps polling until the element is shown. Single quotes in the selector are escaped to
// fit the quoted literal. On timeout the default empty QRect is returned.
QRect PageElementRect(QWebEngineView& view, const QString& selector, int ms) {
  const QString script =
      QStringLiteral("(function(){var e=document.querySelector(%1); if(!e) return ''; var r=e.getBoundingClientRect();"
                     " return r.width>0&&r.height>0 ? JSON.stringify({x:r.left,y:r.top,w:r.width,h:r.height}) : '';})()")
          .arg(QStringLiteral("'") + QString(selector).replace(QStringLiteral("'"), QStringLiteral("\\'")) +
               QStringLiteral("'"));
  QRect rect;
  WaitUntil(
      [&] {
        const QString json = EvaluateInPage(view, script).toString();
        if (json.isEmpty()) return false;
        const QJsonObject box = QJsonDocument::fromJson(json.toUtf8()).object();
        // Page coordinates are fractional and are rounded to whole pixels; for example a left edge
        // of 10.6 becomes 11.
        rect = QRect(qRound(box["x"].toDouble()), qRound(box["y"].toDouble()), qRound(box["w"].toDouble()),
                     qRound(box["h"].toDouble()));
        return true;
      },
      ms);
  return rect;
}

void ClickPagePoint(QWebEngineView& view, QPoint point) {
  QTest::mouseMove(&Input(view), point);
  QTest::mouseClick(&Input(view), Qt::LeftButton, Qt::NoModifier, point);
  LetPageTakeInput();
}

bool ClickPageElement(QWebEngineView& view, const QString& selector, int ms) {
  const QRect rect = PageElementRect(view, selector, ms);
  // An empty rect means that no shown element matched within `ms`.
  if (rect.isEmpty()) return false;
  ClickPagePoint(view, rect.center());
  return true;
}

void DoubleClickPagePoint(QWebEngineView& view, QPoint point) {
  // QTest spaces its clicks beyond the double-click interval; a hand's two clicks come closer.
  QWidget& input = Input(view);
  // Each call moves the shared clock ten double-click intervals ahead, 4000 ms for a 400 ms
  // interval, so two successive double clicks never join into one longer click run.
  static quint64 clock = 1'000'000'000;
  clock += 10 * quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  SendMouse(input, QEvent::MouseMove, point, Qt::NoButton, clock);
  SendMouse(input, QEvent::MouseButtonPress, point, Qt::LeftButton, clock + 10);
  SendMouse(input, QEvent::MouseButtonRelease, point, Qt::NoButton, clock + 60);
  SendMouse(input, QEvent::MouseButtonPress, point, Qt::LeftButton, clock + 120);
  SendMouse(input, QEvent::MouseButtonRelease, point, Qt::NoButton, clock + 170);
  LetPageTakeInput();
}

void DragInPage(QWebEngineView& view, QPoint from, QPoint to, const std::function<void()>& midway) {
  QWidget& input = Input(view);
  constexpr int kSteps = 8;
  QTest::mouseMove(&input, from);
  QTest::mousePress(&input, Qt::LeftButton, Qt::NoModifier, from);
  LetPageTakeInput();
  for (int i = 1; i <= kSteps; ++i) {
    // `midway` runs with the button still held and the pointer one step short of `to`.
    if (i == kSteps && midway) midway();
    // With 8 steps from (0,0) to (80,40), step 4 lands on (40,20).
    QTest::mouseMove(&input, from + (to - from) * i / kSteps);
    LetPageTakeInput();
  }
  QTest::mouseRelease(&input, Qt::LeftButton, Qt::NoModifier, to);
  LetPageTakeInput();
}

void TypeInPage(QWebEngineView& view, const QString& text) {
  TypeText(&Input(view), text);
  LetPageTakeInput();
}

void KeyInPage(QWebEngineView& view, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(&Input(view), key, modifiers);
  LetPageTakeInput();
}

}  // namespace albumist::test
