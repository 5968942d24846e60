#include "pageclick.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

#include "guiworld.h"

namespace albumist::test {

namespace {
// Test-side access to the fixture's bounded event-loop wait.
struct Waiter : GuiWorld {
  using GuiWorld::WaitFor;
};
}  // namespace

bool ClickInPage(QWebEngineView& view, const QString& selector, int ms) {
  const QString script =
      QStringLiteral("(function(){var e=document.querySelector(%1); if(!e) return false; e.click(); return true;})()")
          .arg(QStringLiteral("'") + QString(selector).replace(QStringLiteral("'"), QStringLiteral("\\'")) +
               QStringLiteral("'"));
  // The answer may come after a wait gave up on it: it lands in state shared with the callback.
  auto clicked = std::make_shared<bool>(false);
  // Asked again while the page (or the script building its elements) is still on its way.
  return Waiter::WaitFor(
      [&] {
        if (*clicked) return true;
        auto answered = std::make_shared<bool>(false);
        view.page()->runJavaScript(script, [clicked, answered](const QVariant& result) {
          *answered = true;
          *clicked = *clicked || result.toBool();
        });
        Waiter::WaitFor([&] { return *answered; }, 1000);
        return *clicked;
      },
      ms);
}

}  // namespace albumist::test
