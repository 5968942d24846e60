#pragma once
// The object behind a shop page's `window.external`: the page's script calls the methods of
// IMyIEExternal, which reach the owner's handlers over the pane's web channel. The two list
// getters must answer synchronously, which a channel call cannot: they ask the pane's page by
// prompt instead (`AnswerListPrompt`), and the page answers from the catalogue in place.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "model/catalogue.h"

namespace albumist::gui {

// The external object's events; an empty one does nothing when a script calls it.
struct ExternalHandlers {
  std::function<void(const QString& Param)> onDoDiy;
  std::function<void()> OnpageComplete;
  std::function<void(const QString& sType, const QString& jsonSelectedKeys)> onsendClientStr;
  std::function<void(const QString& Url)> onGoToUrl;
  std::function<void()> OnGoBack;
};

// getTypeList / getTypepromptList: the catalogue's product types (ids, names) joined by ",".
std::string TypeListOf(const TProductsInfo& catalogue);
std::string TypePromptListOf(const TProductsInfo& catalogue);

// The name under which the object is published on the channel.
inline constexpr const char* kExternalChannelName = "albumistExternal";

// The text a list getter's prompt starts with; the getter's name follows.
inline constexpr const char* kListPromptPrefix = "albumist-external:";

// The answer to a list getter's prompt; nothing for any other prompt.
std::optional<std::string> AnswerListPrompt(const std::string& message, const TProductsInfo& catalogue);

// The script injected into every document of a pane that has the object: defines
// window.external with the seven methods and queues the event calls until the channel is up.
// `webChannelScript` is the source of qwebchannel.js.
QString ExternalScript(const QString& webChannelScript);

class TMyIEExternal : public QObject {
  Q_OBJECT
 public:
  explicit TMyIEExternal(ExternalHandlers handlers, QObject* parent = nullptr);

  // The events run from the event loop, after the channel's message has been handled: a
  // handler may open dialogs or start a download without stalling the page's channel. The
  // page numbers its calls (`callId`); each call's end, with the handler's error or empty,
  // comes back to it through `callEnded`, an unconnected event's at once.
  Q_INVOKABLE void DiyDo(const QString& Param, int callId);
  Q_INVOKABLE void pageComplete(const QString& Param, int callId);
  Q_INVOKABLE void sendClientStr(const QString& sType, const QString& jsonSelectedKeys, int callId);
  Q_INVOKABLE void GoToUrl(const QString& Url, int callId);
  Q_INVOKABLE void GoBack(int callId);

 Q_SIGNALS:
  void callEnded(int callId, const QString& errorMsg);

 private:
  // Runs `call` from the event loop and reports the call's end.
  void Later(int callId, std::function<void()> call);

  ExternalHandlers handlers;
};

}  // namespace albumist::gui
