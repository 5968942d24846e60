#pragma once
// The one place where pages are made: the page of a work step, and the page of a tab that is no
// step's. The main window asks here for every page it opens and knows the pages only as widgets
// (and through DesignPage, CatalogueWatcher); the pages plug in here.
#include <QWidget>
#include <functional>

#include "foundation/goodtypes.h"
#include "gui/base/pagehost.h"

namespace albumist::gui {

using StepPageFactory = std::function<QWidget*(TWorkStep step, PageHost& host, QWidget* parent)>;

// The page of `step`: the catalogue for twsIndex and twsSelectGood, the design window for
// twsDesign, the photo-print window for twsPhoto, the shop's cart for twsAddToCard.
QWidget* CreateStepPage(TWorkStep step, PageHost& host, QWidget* parent);

using TabPageFactory = std::function<QWidget*(int tab, PageHost& host, QWidget* parent)>;

// The page a tab shows in place of the current step's page: my works for kTabLocalGoods; null
// for a tab without a page of its own.
QWidget* CreateTabPage(int tab, PageHost& host, QWidget* parent);

}  // namespace albumist::gui
