#include "gui/web/myieexternal.h"

#include <QTimer>
#include <exception>
#include <string_view>

#include "gui/web/scriptliteral.h"

namespace albumist::gui {
namespace {

template <class Field>
std::string JoinTypes(const TProductsInfo& catalogue, Field field) {
  std::string joined;
  for (const auto& type : catalogue.listPType) {
    if (!joined.empty()) joined += ',';
    joined += field(type);
  }
  return joined;
}

// The page side of the object. Event calls made before the channel is up wait in `queue`.
constexpr const char* kBridge = R"JS(
  var target = null, queue = [];
  function send(name, args) {
    if (target) target[name].apply(target, args);
    else queue.push([name, args]);
  }
  function text(value) { return value === undefined || value === null ? "" : String(value); }
  // Taken now: the page's own scripts may replace window.prompt later.
  var askHost = window.prompt.bind(window);
  function list(name) { return text(askHost(listPrompt + name, "")); }
  var external = {
    DiyDo: function (Param) { send("DiyDo", [text(Param)]); },
    pageComplete: function (Param) { send("pageComplete", [text(Param)]); },
    sendClientStr: function (sType, jsonSelectedKeys) { send("sendClientStr", [text(sType), text(jsonSelectedKeys)]); },
    GoToUrl: function (Url) { send("GoToUrl", [text(Url)]); },
    getTypeList: function () { return list("getTypeList"); },
    GoBack: function () { send("GoBack", []); },
    getTypepromptList: function () { return list("getTypepromptList"); }
  };
  try {
    Object.defineProperty(window, "external", { value: external, configurable: true, enumerable: true });
  } catch (e) {
    window.external = external;
  }
  var tries = 0;
  function connect() {
    if (typeof qt === "undefined" || !qt.webChannelTransport) {
      if (++tries < 500) setTimeout(connect, 10);
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      var published = channel.objects[channelName];
      if (!published) return;
      target = published;
      var waiting = queue;
      queue = [];
      waiting.forEach(function (call) { target[call[0]].apply(target, call[1]); });
    });
  }
  connect();
)JS";

}  // namespace

std::string TypeListOf(const TProductsInfo& catalogue) {
  return JoinTypes(catalogue, [](const ProductsType& type) { return std::to_string(type.pt_id); });
}

std::string TypePromptListOf(const TProductsInfo& catalogue) {
  return JoinTypes(catalogue, [](const ProductsType& type) { return type.pt_typename; });
}

std::optional<std::string> AnswerListPrompt(const std::string& message, const TProductsInfo& catalogue) {
  const std::string_view prefix = kListPromptPrefix;
  if (!message.starts_with(prefix)) return std::nullopt;
  const std::string_view name = std::string_view(message).substr(prefix.size());
  if (name == "getTypeList") return TypeListOf(catalogue);
  if (name == "getTypepromptList") return TypePromptListOf(catalogue);
  return std::nullopt;
}

QString ExternalScript(const QString& webChannelScript) {
  // One function scope: the page's own globals stay as they are.
  const auto literal = [](const char* text) { return ScriptStringLiteral(QString::fromUtf8(text)); };
  return QStringLiteral("(function () {\n") + webChannelScript + QStringLiteral("\nvar listPrompt = ") +
         literal(kListPromptPrefix) + QStringLiteral(";\nvar channelName = ") + literal(kExternalChannelName) +
         QStringLiteral(";\n") + QString::fromUtf8(kBridge) + QStringLiteral("})();\n");
}

TMyIEExternal::TMyIEExternal(ExternalHandlers handlers, QObject* parent)
    : QObject(parent), handlers(std::move(handlers)) {}

void TMyIEExternal::Later(std::function<void()> call) {
  QTimer::singleShot(0, this, [call = std::move(call)] { call(); });
}

void TMyIEExternal::DiyDo(const QString& Param) {
  if (handlers.onDoDiy) Later([this, Param] { handlers.onDoDiy(Param); });
}

void TMyIEExternal::pageComplete(const QString&) {
  if (handlers.OnpageComplete) Later([this] { handlers.OnpageComplete(); });
}

void TMyIEExternal::sendClientStr(const QString& sType, const QString& jsonSelectedKeys) {
  if (handlers.onsendClientStr)
    Later([this, sType, jsonSelectedKeys] { handlers.onsendClientStr(sType, jsonSelectedKeys); });
}

void TMyIEExternal::GoToUrl(const QString& Url) {
  if (handlers.onGoToUrl) Later([this, Url] { handlers.onGoToUrl(Url); });
}

void TMyIEExternal::GoBack() {
  if (handlers.OnGoBack) Later([this] { handlers.OnGoBack(); });
}

}  // namespace albumist::gui
