#pragma once
// A page window showing one shop page (the cart and the order list are such windows): one web
// pane filling it, without an external object.
#include <QString>
#include <QWidget>

#include "gui/base/clientsession.h"

class QLabel;

namespace albumist::gui {

class WebPane;

class TWebBrowserForm : public QWidget {
  Q_OBJECT
 public:
  explicit TWebBrowserForm(ClientSession& session, QWidget* parent = nullptr);
  ~TWebBrowserForm() override;

  // Remembers the address, loads it and stores the login cookie for the shop's pages.
  void Navigate(const QString& url);
  // Stops a load in progress; nothing otherwise.
  void Stop();
  const QString& FUrl() const;
  WebPane* emwb() const { return pane; }

 private:
  WebPane* pane = nullptr;
  QLabel* LabelInfo = nullptr;  // "正在加载中......", kept hidden
};

}  // namespace albumist::gui
