#pragma once
// The product view dialog "翻翻看": the shop's page of one product in a web pane.
#include <QString>

#include "gui/base/baseform.h"
#include "gui/base/clientsession.h"

namespace albumist::gui {

class WebPane;

class TViewForm : public TBaseForm {
  Q_OBJECT
 public:
  explicit TViewForm(ClientSession& session, QWidget* parent = nullptr);

  // Loads the address into the pane and shows the dialog modally.
  void Run(const QString& url);
  // Loads the address without showing the dialog (Run's first half).
  void Navigate(const QString& url);
  WebPane* emwb() const { return pane; }

 private:
  WebPane* pane = nullptr;
};

// Opens the product view with the address, waits for it to close and frees it.
void ShowProductView(ClientSession& session, QWidget* parent, const QString& url);

}  // namespace albumist::gui
