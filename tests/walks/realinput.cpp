/*
 * Drives widgets with QTest mouse and key events after checking that a customer could reach them.
 * ClickAt and PressKey check reachability first; Click and ReplaceText build on ClickAt. An
 * unreachable widget records a non-fatal failure naming its class and object name, and the helper
 * returns false so callers can stop.
 */
#include "realinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "uidriver.h"

namespace albumist::test {
namespace {

std::string Describe(const QWidget* widget) {
  if (!widget) return "a missing widget";
  return std::string(widget->metaObject()->className()) + " \"" + widget->objectName().toStdString() + "\"";
}

bool CheckReachable(const QWidget* widget) {
  if (Reachable(widget)) return true;
  ADD_FAILURE() << Describe(widget) << " is out of the customer's reach (missing, hidden, disabled or behind a modal dialog)";
  return false;
}

}  // namespace

bool Reachable(const QWidget* widget) {
  if (!widget || !widget->isVisible() || !widget->isEnabled() || !widget->window()->isVisible()) return false;
  // Events sent straight to a widget pass a modal dialog by; the customer's do not.
  const QWidget* modal = QApplication::activeModalWidget();
  // A modal dialog blocks the widget unless the widget is in the modal window itself or inside it.
  return !modal || widget->window() == modal || modal->isAncestorOf(widget);
}

// A null widget returns false here without recording a failure; any other goes through ClickAt's
// checks.
bool Click(QWidget* widget) { return widget && ClickAt(widget, widget->rect().center()); }

bool ClickAt(QWidget* widget, QPoint at) {
  if (!CheckReachable(widget)) return false;
  // at is in widget coordinates from (0, 0): for a 100×30 button, (50, 15) is its centre and (100,
  // 15) already lies outside.
  if (!widget->rect().contains(at)) {
    ADD_FAILURE() << "(" << at.x() << ", " << at.y() << ") lies outside " << Describe(widget);
    return false;
  }
  QTest::mouseMove(widget, at);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

bool ReplaceText(QWidget* field, const QString& text) {
  if (!Click(field)) return false;
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  // TypeText's result is not checked, so true means only that the click into the field went
  // through.
  TypeText(field, text);
  return true;
}

bool PressKey(QWidget* widget, int key) {
  if (!CheckReachable(widget)) return false;
  // The int is cast to Qt::Key, and no modifier is held.
  QTest::keyClick(widget, static_cast<Qt::Key>(key));
  return true;
}

}  // namespace albumist::test
