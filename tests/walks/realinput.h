#pragma once
// Real input on widgets, as a customer's mouse and keyboard send it: QTest events at the place a
// customer would aim at. Each helper fails the test and does nothing when a customer could not
// do the same (the widget is missing, hidden, disabled or behind a modal dialog).
#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace albumist::test {

// The descendant of `root` of type T with that object name; nullptr when there is none.
template <class T>
T* Named(QObject& root, const char* name) {
  return root.findChild<T*>(QString::fromLatin1(name));
}

// True when a customer can reach the widget: shown in a shown window, enabled, and not behind
// a modal dialog.
bool Reachable(const QWidget* widget);

// Moves there, presses and releases the left button: at the widget's centre, or at `at`.
bool Click(QWidget* widget);
bool ClickAt(QWidget* widget, QPoint at);

// Clicks into the field, selects what it holds (Ctrl+A) and types `text` over it.
bool ReplaceText(QWidget* field, const QString& text);

// One key press and release on the widget (Return, Tab, Escape ...).
bool PressKey(QWidget* widget, int key);

}  // namespace albumist::test
