#pragma once
// Clicks an element of the page a web view shows, as the user would, once the page has it.
#include <QString>

class QWebEngineView;

namespace albumist::test {

// Waits (up to `ms`) until an element matches the CSS selector, then clicks it. False when none
// appeared in time.
bool ClickInPage(QWebEngineView& view, const QString& selector, int ms = 20000);

}  // namespace albumist::test
