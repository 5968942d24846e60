#include "pageinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

#include "gui/base/eventwait.h"
#include "gui/web/scriptliteral.h"
#include "realinput.h"

namespace albumist::test {
namespace {

constexpr int kAskEveryMs = 100;

// The widget the page's input comes from, when the customer can reach it.
QWidget* InputWidget(QWebEngineView& view) {
  QWidget* proxy = view.focusProxy();
  if (!proxy) {
    ADD_FAILURE() << "the view shows no page yet";
    return nullptr;
  }
  if (!Reachable(proxy)) {
    ADD_FAILURE() << "the page is out of the customer's reach (hidden, disabled or behind a modal dialog)";
    return nullptr;
  }
  return proxy;
}

QPoint InProxy(QWebEngineView& view, QWidget* proxy, QPoint at) { return proxy->mapFrom(&view, at); }

// One mouse event as the window system sends it, `afterMs` after the one before. The buttons held
// are QTest's, which its own presses and releases keep.
void SendMouse(QWidget* proxy, QEvent::Type type, QPoint at, Qt::MouseButton button, int afterMs) {
  if (type == QEvent::MouseButtonPress) QTestPrivate::qtestMouseButtons.setFlag(button, true);
  if (type == QEvent::MouseButtonRelease) QTestPrivate::qtestMouseButtons.setFlag(button, false);
  QMouseEvent event(type, at, proxy->mapToGlobal(at), button, QTestPrivate::qtestMouseButtons, Qt::NoModifier,
                    QPointingDevice::primaryPointingDevice());
  QTest::lastMouseTimestamp += afterMs;
  event.setTimestamp(QTest::lastMouseTimestamp);
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(proxy, &event);
}

void MoveHolding(QWidget* proxy, QPoint at) { SendMouse(proxy, QEvent::MouseMove, at, Qt::NoButton, 16); }

// One answer of a script, or an invalid value when none came within `ms`.
QVariant AskPage(QWebEngineView& view, const QString& script, int ms) {
  // The answer may come after the wait gave up on it: it lands in state shared with the callback.
  struct Answer {
    bool arrived = false;
    QVariant value;
  };
  auto answer = std::make_shared<Answer>();
  view.page()->runJavaScript(script, [answer](const QVariant& value) {
    answer->value = value;
    answer->arrived = true;
  });
  gui::RunEventsUntil([&] { return answer->arrived; }, ms);
  return answer->value;
}

}  // namespace

std::optional<QPoint> WaitForPagePoint(QWebEngineView& view, const QString& script, int ms) {
  // Only a point that two reads in a row agree on: a click on a page still laying itself out
  // would land beside its target.
  std::optional<QPoint> point, previous;
  const bool settled = gui::RunEventsUntil(
      [&] {
        const QVariantList xy = AskPage(view, script, 2000).toList();
        if (xy.size() != 2) {
          previous.reset();
          return false;
        }
        const double zoom = view.zoomFactor();
        point = QPoint(qRound(xy[0].toDouble() * zoom), qRound(xy[1].toDouble() * zoom));
        const bool same = previous == point;
        previous = point;
        return same;
      },
      ms);
  return settled ? point : std::nullopt;
}

std::optional<QPoint> WaitForElement(QWebEngineView& view, const PageElement& element, int ms) {
  // The answer is [x, y], or why there is no point yet.
  const QString script =
      QStringLiteral(
          "(function (selector, text) {"
          "  var all = document.querySelectorAll(selector), why = 'no element matches';"
          "  for (var i = 0; i < all.length; i++) {"
          "    var e = all[i];"
          "    if (text && (e.textContent || '').indexOf(text) < 0) continue;"
          "    var r = e.getBoundingClientRect();"
          "    if (r.width < 1 || r.height < 1) { why = 'the element is not shown'; continue; }"
          "    var x = r.left + r.width / 2, y = r.top + r.height / 2;"
          "    if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) { why = 'the element lies outside the view'; continue; }"
          "    var top = document.elementFromPoint(x, y);"
          "    if (!top || !(top === e || e.contains(top))) {"
          "      why = 'the element is covered by ' + (top ? top.tagName + '#' + top.id + '.' + top.className : 'nothing');"
          "      continue;"
          "    }"
          "    return [x, y];"
          "  }"
          "  return why;"
          "})(%1, %2)")
          .arg(gui::ScriptStringLiteral(element.selector), gui::ScriptStringLiteral(element.text));
  std::optional<QPoint> point = WaitForPagePoint(view, script, ms);
  if (!point)
    ADD_FAILURE() << "no place to click " << element.selector.toStdString() << " \"" << element.text.toStdString()
                  << "\": " << AskPage(view, script, 2000).toString().toStdString();
  return point;
}

bool ClickInView(QWebEngineView& view, QPoint at) {
  QWidget* proxy = InputWidget(view);
  if (!proxy) return false;
  const QPoint p = InProxy(view, proxy, at);
  MoveHolding(proxy, p);
  QTest::mousePress(proxy, Qt::LeftButton, Qt::NoModifier, p);
  QTest::mouseRelease(proxy, Qt::LeftButton, Qt::NoModifier, p);
  return true;
}

bool DoubleClickInView(QWebEngineView& view, QPoint at) {
  QWidget* proxy = InputWidget(view);
  if (!proxy) return false;
  const QPoint p = InProxy(view, proxy, at);
  MoveHolding(proxy, p);
  // Two clicks close together in time: the page counts the second as a double click.
  for (int click = 0; click < 2; ++click) {
    SendMouse(proxy, QEvent::MouseButtonPress, p, Qt::LeftButton, 40);
    SendMouse(proxy, QEvent::MouseButtonRelease, p, Qt::LeftButton, 40);
  }
  return true;
}

bool ClickElement(QWebEngineView& view, const PageElement& element, int ms) {
  const std::optional<QPoint> at = WaitForElement(view, element, ms);
  return at && ClickInView(view, *at);
}

bool DragInView(QWebEngineView& view, QPoint from, QPoint to, int steps, const std::function<void()>& beforeRelease) {
  QWidget* proxy = InputWidget(view);
  if (!proxy) return false;
  const QPoint start = InProxy(view, proxy, from), end = InProxy(view, proxy, to);
  MoveHolding(proxy, start);
  QTest::mousePress(proxy, Qt::LeftButton, Qt::NoModifier, start);
  for (int i = 1; i <= steps; ++i) {
    MoveHolding(proxy, start + (end - start) * i / steps);
    // The page sees each move as the mouse makes it, not all at once.
    gui::RunEventsUntil([] { return false; }, 15);
  }
  if (beforeRelease) beforeRelease();
  QTest::mouseRelease(proxy, Qt::LeftButton, Qt::NoModifier, end);
  return true;
}

bool TypeInPage(QWebEngineView& view, const QString& text) {
  QWidget* proxy = InputWidget(view);
  if (!proxy) return false;
  // Pressed and released: the page would take a key never released as one held down.
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QSpontaneKeyEvent::setSpontaneous(&press);
    QSpontaneKeyEvent::setSpontaneous(&release);
    qApp->notify(proxy, &press);
    qApp->notify(proxy, &release);
  }
  return true;
}

bool PressKeyInPage(QWebEngineView& view, int key, Qt::KeyboardModifiers modifiers) {
  QWidget* proxy = InputWidget(view);
  if (!proxy) return false;
  QTest::keyClick(proxy, static_cast<Qt::Key>(key), modifiers);
  return true;
}

}  // namespace albumist::test
