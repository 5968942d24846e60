#include "gui/app/steppages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/digest.h"
#include "gui/designer/designform.h"
#include "gui/ui/goodlistform.h"
#include "gui/ui/webpane.h"

namespace albumist::gui {

PlaceholderDesignPage::PlaceholderDesignPage(PageHost& host, bool photoPrints, QWidget* parent) : DesignPage(parent) {
  setObjectName(QStringLiteral("PlaceholderDesignPage"));
  setAttribute(Qt::WA_StyledBackground, true);
  const TWorkInfo* work = host.Session().currentWork.Get();
  const QString name = work ? QString::fromStdString(work->saveBookName) : QString();
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  auto* title = new QLabel(photoPrints ? QStringLiteral("照片冲印设计器将在这里打开") : QStringLiteral("设计器将在这里打开"), this);
  title->setObjectName(QStringLiteral("PlaceholderTitle"));
  title->setAlignment(Qt::AlignCenter);
  auto* workLabel = new QLabel(name.isEmpty() ? QStringLiteral("当前没有打开的作品") : QStringLiteral("当前作品：%1").arg(name), this);
  workLabel->setObjectName(QStringLiteral("PlaceholderWork"));
  workLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  layout->addWidget(workLabel);
  layout->addStretch(1);
}

QWidget* CreateStepPage(TWorkStep step, PageHost& host, QWidget* parent) {
  switch (step) {
    case twsDesign: return new TDesignForm(host, parent);
    case twsPhoto: return new PlaceholderDesignPage(host, true, parent);
    case twsAddToCard: {
      // A fresh query each time so that the shop's page is never taken from a cache.
      auto* pane = new WebPane(host.Session(), parent);
      pane->setObjectName(QStringLiteral("TCartForm"));
      pane->Navigate(QString::fromStdString(host.Session().info().FCartUrl + "?test=" + NewGuidKey()));
      return pane;
    }
    default: return new TGoodListForm(host, parent);
  }
}

}  // namespace albumist::gui
