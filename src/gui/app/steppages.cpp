/*
 * Maps a work step or a tab to a newly made page widget under the given parent. Steps without a
 * case of their own get the goods list.
 */
#include "gui/app/steppages.h"

#include "foundation/digest.h"
#include "gui/app/tabbar.h"
#include "gui/designer/designform.h"
#include "gui/designer/photoprintform.h"
#include "gui/ui/goodlistform.h"
#include "gui/ui/localgoodsform.h"
#include "gui/web/webpane.h"

namespace albumist::gui {

QWidget* CreateStepPage(TWorkStep step, PageHost& host, QWidget* parent) {
  switch (step) {
    case twsDesign: return new TDesignForm(host, parent);
    case twsPhoto: return new TFlashPhototForm(host, parent);
    case twsAddToCard: {
      // A fresh query each time so that the shop's page is never taken from a cache.
      auto* pane = new WebPane(host.Session(), parent);
      pane->setObjectName(QStringLiteral("TCartForm"));
      pane->Navigate(QString::fromStdString(host.Session().info().FCartUrl + "?test=" + NewGuidKey()));
      return pane;
    }
    // Any step not listed above ends here, including the catalogue steps.
    default: return new TGoodListForm(host, parent);
  }
}

QWidget* CreateTabPage(int tab, PageHost& host, QWidget* parent) {
  if (tab == kTabLocalGoods) return new TLocalGoodsForm(host, parent);
  // Only the my-works tab has a page of its own; callers must handle null.
  return nullptr;
}

}  // namespace albumist::gui
