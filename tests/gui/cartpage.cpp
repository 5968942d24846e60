/*
 * Reads the cart page's state and its document identity by running script in the live page. Tests
 * poll CartPageState until it becomes "ready" or "waiting", and compare CartPageDocument before
 * and after to see whether the page reloaded.
 */
#include "cartpage.h"

#include "pagescript.h"

namespace albumist::test {

std::string CartPageState(QWebEngineView& view) {
  // Only a cell whose whole text is n/m counts. With no such cell, the page is never "ready".
  static const QString script = QStringLiteral(R"((function () {
    var button = document.getElementById("checkout");
    if (!button) return "no checkout";
    var text = document.body.innerText;
    var counts = Array.prototype.map.call(document.querySelectorAll("td"), function (td) {
      return /^(\d+)\/(\d+)$/.exec(td.textContent);
    }).filter(Boolean);
    var complete = counts.length > 0 && counts.every(function (m) { return m[1] === m[2]; });
    if (!button.disabled && complete && text.indexOf("已上传") >= 0) return "ready";
    if (button.disabled && text.indexOf("待上传照片") >= 0) return "waiting";
    return "neither";
  })())");
  return EvaluateInPage(view, script).toString().toStdString();
}

std::string CartPageDocument(QWebEngineView& view) {
  return EvaluateInPage(view, QStringLiteral("String(performance.timeOrigin)")).toString().toStdString();
}

}  // namespace albumist::test
