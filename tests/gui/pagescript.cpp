#include "pagescript.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

#include "guiworld.h"

namespace albumist::test {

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

}  // namespace albumist::test
