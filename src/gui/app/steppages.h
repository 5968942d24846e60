#pragma once
// The one place where the page of a work step is made. The main window asks it for the page
// of every step it opens; the design and photo-print windows plug in here.
#include <QWidget>
#include <functional>

#include "app/goodtypes.h"
#include "gui/app/pagehost.h"

namespace albumist::gui {

using StepPageFactory = std::function<QWidget*(TWorkStep step, PageHost& host, QWidget* parent)>;

// The page of `step`: the catalogue for twsIndex and twsSelectGood, the design window for
// twsDesign, the photo-print window for twsPhoto, the shop's cart for twsAddToCard.
QWidget* CreateStepPage(TWorkStep step, PageHost& host, QWidget* parent);

}  // namespace albumist::gui
