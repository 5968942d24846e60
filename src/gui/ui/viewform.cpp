/*
 * Hosts one WebPane that fills the dialog's panel. Run navigates first and then blocks in exec,
 * and ShowProductView keeps the dialog on its stack, so it is freed once exec returns.
 */
#include "gui/ui/viewform.h"

#include <QVBoxLayout>

#include "gui/web/webpane.h"

namespace albumist::gui {

TViewForm::TViewForm(ClientSession& session, QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("ViewForm"));
  SetCaption(QString::fromUtf8("翻翻看"));
  resize(988, 610);
  auto* layout = new QVBoxLayout(Panel1());
  layout->setContentsMargins(0, 0, 0, 0);
  pane = new WebPane(session, Panel1());
  layout->addWidget(pane);
}

void TViewForm::Navigate(const QString& url) { pane->Navigate(url); }

void TViewForm::Run(const QString& url) {
  Navigate(url);
  exec();
}

void ShowProductView(ClientSession& session, QWidget* parent, const QString& url) {
  TViewForm view(session, parent);
  view.Run(url);
}

}  // namespace albumist::gui
