/*
 * Wraps one WebPane in a margin-free vertical layout under a hidden loading label. Navigate, Stop
 * and FUrl pass straight through to the pane, so the form keeps no address of its own.
 */
#include "gui/ui/webbrowserform.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/web/webpane.h"

namespace albumist::gui {

TWebBrowserForm::TWebBrowserForm(ClientSession& session, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("WebBrowserForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  LabelInfo = new QLabel(QString::fromUtf8("正在加载中......"), this);
  LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
  LabelInfo->hide();
  layout->addWidget(LabelInfo);
  pane = new WebPane(session, this);
  // Stretch factor 1 gives the pane all the height that the hidden label leaves free.
  layout->addWidget(pane, 1);
}

TWebBrowserForm::~TWebBrowserForm() = default;

void TWebBrowserForm::Navigate(const QString& url) { pane->Navigate(url); }

void TWebBrowserForm::Stop() { pane->Stop(); }

const QString& TWebBrowserForm::FUrl() const { return pane->FUrl(); }

}  // namespace albumist::gui
