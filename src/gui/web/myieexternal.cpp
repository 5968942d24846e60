/*
 * Builds the window.external script for shop pages and the host object behind it. ExternalScript
 * wraps qwebchannel.js, the prompt prefix, the channel name and the bridge code in one function.
 * In the page, the event methods number each call and send it over the channel to the published
 * TMyIEExternal, and the host answers through callEnded. The two list getters instead call
 * window.prompt with kListPromptPrefix plus their name, and AnswerListPrompt answers that prompt
 * from the catalogue. On the host, each event method defers its handler through Later, which
 * reports the call's end with any exception text.
 */
#include "gui/web/myieexternal.h"

#include <QTimer>
#include <exception>
#include <string_view>

#include "gui/web/scriptliteral.h"

namespace albumist::gui {
namespace {

// `field` turns one ProductsType into text. Types are joined in listPType order with "," between
// them and no trailing comma; an empty catalogue gives "".
template <class Field>
std::string JoinTypes(const TProductsInfo& catalogue, Field field) {
  std::string joined;
  for (const auto& type : catalogue.listPType) {
    // For ids 3, 7 and 12 this gives "3,7,12".
    if (!joined.empty()) joined += ',';
    joined += field(type);
  }
  return joined;
}

// The page side of the object. Event calls made before the channel is up wait in `queue`.
// Each event call answers a promise, settled when the host reports that call's end: rejected
// with the handler's error, fulfilled otherwise.
constexpr const char* kBridge = R"JS(
  var target = null, queue = [], nextCall = 1, pending = {};
  function send(name, args) {
    var callId = nextCall++;
    var ended = new Promise(function (resolve, reject) { pending[callId] = [resolve, reject]; });
    var call = args.concat([callId]);
    if (target) target[name].apply(target, call);
    else queue.push([name, call]);
    return ended;
  }
  function callEnded(callId, errorMsg) {
    var settle = pending[callId];
    if (!settle) return;
    delete pending[callId];
    if (errorMsg) settle[1](new Error(errorMsg));
    else settle[0]();
  }
  function text(value) { return value === undefined || value === null ? "" : String(value); }
  // Taken now: the page's own scripts may replace window.prompt later.
  var askHost = window.prompt.bind(window);
  function list(name) { return text(askHost(listPrompt + name, "")); }
  var external = {
    DiyDo: function (Param) { return send("DiyDo", [text(Param)]); },
    pageComplete: function (Param) { return send("pageComplete", [text(Param)]); },
    sendClientStr: function (sType, jsonSelectedKeys) { return send("sendClientStr", [text(sType), text(jsonSelectedKeys)]); },
    GoToUrl: function (Url) { return send("GoToUrl", [text(Url)]); },
    getTypeList: function () { return list("getTypeList"); },
    GoBack: function () { return send("GoBack", []); },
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
      target.callEnded.connect(callEnded);
      var waiting = queue;
      queue = [];
      waiting.forEach(function (call) { target[call[0]].apply(target, call[1]); });
    });
  }
  connect();
)JS";

}  // namespace

std::string TypeListOf(const TProductsInfo& catalogue) {
  // The ids come out in decimal, through std::to_string.
  return JoinTypes(catalogue, [](const ProductsType& type) { return std::to_string(type.pt_id); });
}

std::string TypePromptListOf(const TProductsInfo& catalogue) {
  // The type names are joined exactly as they are stored.
  return JoinTypes(catalogue, [](const ProductsType& type) { return type.pt_typename; });
}

std::optional<std::string> AnswerListPrompt(const std::string& message, const TProductsInfo& catalogue) {
  const std::string_view prefix = kListPromptPrefix;
  // For "albumist-external:getTypeList" the name is "getTypeList". Any other prompt, or an unknown
  // name after the prefix, returns nullopt, and the caller then treats the prompt as the page's
  // own.
  if (!message.starts_with(prefix)) return std::nullopt;
  const std::string_view name = std::string_view(message).substr(prefix.size());
  if (name == "getTypeList") return TypeListOf(catalogue);
  if (name == "getTypepromptList") return TypePromptListOf(catalogue);
  return std::nullopt;
}

// The order matters. qwebchannel.js comes first so QWebChannel is defined, and listPrompt and
// channelName are declared before the bridge code that reads them. Both values pass through
// ScriptStringLiteral so they enter the script as string literals.
QString ExternalScript(const QString& webChannelScript) {
  // One function scope: the page's own globals stay as they are.
  const auto literal = [](const char* text) { return ScriptStringLiteral(QString::fromUtf8(text)); };
  return QStringLiteral("(function () {\n") + webChannelScript + QStringLiteral("\nvar listPrompt = ") +
         literal(kListPromptPrefix) + QStringLiteral(";\nvar channelName = ") + literal(kExternalChannelName) +
         QStringLiteral(";\n") + QString::fromUtf8(kBridge) + QStringLiteral("})();\n");
}

TMyIEExternal::TMyIEExternal(ExternalHandlers handlers, QObject* parent)
    : QObject(parent), handlers(std::move(handlers)) {}

// Because `this` is the timer's context, a call still waiting when the object is destroyed never
// runs, and its callEnded is never emitted.
void TMyIEExternal::Later(int callId, std::function<void()> call) {
  QTimer::singleShot(0, this, [this, callId, call = std::move(call)] {
    // A handler's failure goes back to the script that called, never through the event loop.
    QString errorMsg;
    // Any exception becomes the error text, with "error" standing in when what() is empty. The
    // page treats an empty errorMsg as success, so a failure must never report empty.
    try {
      call();
    } catch (const std::exception& failure) {
      errorMsg = QString::fromUtf8(failure.what());
      if (errorMsg.isEmpty()) errorMsg = QStringLiteral("error");
    } catch (...) {
      errorMsg = QStringLiteral("error");
    }
    // This is emitted even when no handler is set, so the page's promise is fulfilled.
    Q_EMIT callEnded(callId, errorMsg);
  });
}

// Param is captured by value because the reference no longer exists when the timer fires.
void TMyIEExternal::DiyDo(const QString& Param, int callId) {
  Later(callId, [this, Param] {
    if (handlers.onDoDiy) handlers.onDoDiy(Param);
  });
}

// The page's argument is ignored, since OnpageComplete takes none.
void TMyIEExternal::pageComplete(const QString&, int callId) {
  Later(callId, [this] {
    if (handlers.OnpageComplete) handlers.OnpageComplete();
  });
}

void TMyIEExternal::sendClientStr(const QString& sType, const QString& jsonSelectedKeys, int callId) {
  // Both strings are copied into the lambda for the same reason as in DiyDo.
  Later(callId, [this, sType, jsonSelectedKeys] {
    if (handlers.onsendClientStr) handlers.onsendClientStr(sType, jsonSelectedKeys);
  });
}

void TMyIEExternal::GoToUrl(const QString& Url, int callId) {
  Later(callId, [this, Url] {
    if (handlers.onGoToUrl) handlers.onGoToUrl(Url);
  });
}

void TMyIEExternal::GoBack(int callId) {
  // GoBack carries no argument, only the call's number.
  Later(callId, [this] {
    if (handlers.OnGoBack) handlers.OnGoBack();
  });
}

}  // namespace albumist::gui
