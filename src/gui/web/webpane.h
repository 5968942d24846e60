#pragma once
// A browser pane for shop pages: context menus off, new windows opened in the user's browser,
// and, when its owner provides one, the external object the page's scripts reach as
// `window.external` (methods DiyDo, pageComplete, sendClientStr, GoToUrl, getTypeList, GoBack,
// getTypepromptList).
#include <QString>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "gui/base/clientsession.h"
#include "gui/web/myieexternal.h"

class QWebChannel;

namespace albumist::gui {

class WebPane : public QWebEngineView {
  Q_OBJECT
 public:
  // The session's catalogue, as it is at each call, answers the type lists.
  WebPane(ClientSession& session, QWidget* parent = nullptr);
  ~WebPane() override;

  // Gives the page's scripts an external object connected to these handlers (from the next
  // page load on).
  void ProvideExternal(ExternalHandlers handlers);
  // Remembers the address, sets the login cookie and loads it.
  void Navigate(const QString& url);
  // Stops a load in progress; nothing when idle.
  void Stop();
  const QString& FUrl() const { return lastUrl; }
  bool Loading() const { return loading; }

 private:
  // Puts the script that defines window.external in place for every document from now on.
  void InstallExternalScript();

  ClientSession& session;
  QString lastUrl;  // FUrl
  bool loading = false;
  TMyIEExternal* external = nullptr;  // owned by this pane (Qt parent)
  QWebChannel* channel = nullptr;     // owned by this pane (Qt parent)
};

}  // namespace albumist::gui
