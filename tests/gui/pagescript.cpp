#include "pagescript.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

#include "guiworld.h"

namespace albumist::test {

bool ClickInPage(QWebEngineView& view, const QString& selector, int ms) {
  const QString script =
      QStringLiteral("(function(){var e=document.querySelector(%1); if(!e) return false; e.click(); return true;})()")
          .arg(QStringLiteral("'") + QString(selector).replace(QStringLiteral("'"), QStringLiteral("\\'")) +
               QStringLiteral("'"));
  // The answer may come after a wait gave up on it: it lands in state shared with the callback.
  auto clicked = std::make_shared<bool>(false);
  // Asked again while the page (or the script building its elements) is still on its way.
  return WaitUntil(
      [&] {
        if (*clicked) return true;
        auto answered = std::make_shared<bool>(false);
        view.page()->runJavaScript(script, [clicked, answered](const QVariant& result) {
          *answered = true;
          *clicked = *clicked || result.toBool();
        });
        WaitUntil([&] { return *answered; }, 1000);
        return *clicked;
      },
      ms);
}

QVariant EvaluateInPage(QWebEngineView& view, const QString& script, int ms) {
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
  EXPECT_TRUE(WaitUntil([&] { return answer->arrived; }, ms)) << script.toStdString();
  return answer->value;
}

QString AwaitInPage(QWebEngineView& view, const QString& script, int ms) {
  EvaluateInPage(view, "window.__settled = undefined; Promise.resolve(" + script +
                           ").then(function (v) { window.__settled = String(v); }, function (e) { window.__settled = "
                           "'error: ' + e; }); ''");
  QString value;
  EXPECT_TRUE(WaitUntil(
      [&] { return !(value = EvaluateInPage(view, "window.__settled === undefined ? '' : window.__settled").toString()).isEmpty(); },
      ms))
      << script.toStdString();
  return value;
}

}  // namespace albumist::test
