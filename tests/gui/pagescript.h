#pragma once
// Scripts in the page a web view shows, as the tests run them: a click where the user would
// click, and a script's value.
#include <QString>
#include <QVariant>

class QWebEngineView;

namespace albumist::test {

// Waits (up to `ms`) until an element matches the CSS selector, then clicks it. False when none
// appeared in time.
bool ClickInPage(QWebEngineView& view, const QString& selector, int ms = 20000);

// The value of a script (a failing test when none came within `ms`).
QVariant EvaluateInPage(QWebEngineView& view, const QString& script, int ms = 15000);
// Runs a script whose value is a promise and waits for it to settle: its value as text, or
// "error: ..." when it was rejected.
QString AwaitInPage(QWebEngineView& view, const QString& script, int ms = 30000);

}  // namespace albumist::test
