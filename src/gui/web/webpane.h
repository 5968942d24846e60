#pragma once
// A browser pane for shop pages: context menus off, new windows opened in the user's browser,
// and, when its owner provides one, the external object the page's scripts reach as
// `window.external` (methods DiyDo, pageComplete, sendClientStr, GoToUrl, getTypeList, GoBack,
// getTypepromptList). A shop page that gets no answer (no network, the shop down) is replaced by
// the client's own page saying so, whose 重试 loads the shop's page again.
#include <QString>
#include <QUrl>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "gui/base/clientsession.h"
#include "gui/web/myieexternal.h"

class QWebChannel;
class QWebEngineLoadingInfo;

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

  // The unreachable page also lists the categories of the catalogue in memory (the catalogue's
  // category pane, whose shop page is the only other way to pick one).
  void OfferStoredCategories() { offersCategories = true; }
  // The catalogue in memory was replaced: an unreachable page on show lists its categories.
  void CatalogueReplaced();
  // True while the pane shows its unreachable page instead of a shop page.
  bool ShowsUnreachablePage() const { return !unreachableUrl.isEmpty(); }

 Q_SIGNALS:
  // A shop page got no answer; the unreachable page is on show.
  void shopUnreachable();
  // A shop page loaded (also after 重试).
  void shopPageLoaded();

 private:
  void LoadingChanged(const QWebEngineLoadingInfo& info);
  void ShowUnreachablePage();
  // Puts the script that defines window.external in place for every document from now on.
  void InstallExternalScript();

  ClientSession& session;
  QString lastUrl;  // FUrl
  bool loading = false;
  bool offersCategories = false;
  QUrl unreachableUrl;  // the shop page that got no answer; empty while none
  TMyIEExternal* external = nullptr;  // owned by this pane (Qt parent)
  QWebChannel* channel = nullptr;     // owned by this pane (Qt parent)
};

}  // namespace albumist::gui
