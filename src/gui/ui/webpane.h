#pragma once
// A browser pane for shop pages: context menus off, new windows opened in the user's browser,
// and, when its owner provides one, the external object the page's scripts reach as
// `window.external` (methods DiyDo, pageComplete, sendClientStr, GoToUrl, getTypeList, GoBack,
// getTypepromptList).
#include <QString>
#include <QWebEngineView>
#include <functional>

#include "gui/app/clientsession.h"

namespace albumist::gui {

// The external object's events; an empty one does nothing when a script calls it.
struct ExternalHandlers {
  std::function<void(const QString& Param)> onDoDiy;
  std::function<void()> OnpageComplete;
  std::function<void(const QString& sType, const QString& jsonSelectedKeys)> onsendClientStr;
  std::function<void(const QString& Url)> onGoToUrl;
  std::function<void()> OnGoBack;
};

class WebPane : public QWebEngineView {
  Q_OBJECT
 public:
  // The session's catalogue answers the type lists.
  WebPane(ClientSession& session, QWidget* parent = nullptr);
  ~WebPane() override;

  // Gives the page's scripts an external object connected to these handlers (from the next
  // page load on).
  void ProvideExternal(ExternalHandlers handlers);
  // Remembers the address, sets the login cookie and loads it.
  void Navigate(const QString& url);
  // Stops a load in progress; nothing when idle.
  void Stop();
  const QString& FUrl() const { return url; }

 private:
  ClientSession& session;
  QString url;
};

}  // namespace albumist::gui
