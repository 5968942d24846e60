#pragma once
// Scripts in the page a web view shows, as the tests run them to read what the page holds. Tests
// act on pages with real input only (walks/pageinput.h).
#include <QString>
#include <QVariant>

class QWebEngineView;

namespace albumist::test {

// The value of a script (a failing test when none came within `ms`).
QVariant EvaluateInPage(QWebEngineView& view, const QString& script, int ms = 15000);

}  // namespace albumist::test
