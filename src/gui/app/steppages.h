#pragma once
// The one place where the page of a work step is made. The main window asks it for the page
// of every step it opens; the design and photo-print windows plug in here.
#include <QWidget>
#include <functional>

#include "app/goodtypes.h"
#include "gui/app/designpage.h"
#include "gui/app/pagehost.h"

class QLabel;

namespace albumist::gui {

using StepPageFactory = std::function<QWidget*(TWorkStep step, PageHost& host, QWidget* parent)>;

// The page of `step`: the catalogue for twsIndex and twsSelectGood, the design page for
// twsDesign and twsPhoto, the shop's cart for twsAddToCard.
QWidget* CreateStepPage(TWorkStep step, PageHost& host, QWidget* parent);

// Stands where the designer opens, naming the work being designed. It may always close.
class PlaceholderDesignPage : public DesignPage {
  Q_OBJECT
 public:
  PlaceholderDesignPage(PageHost& host, bool photoPrints, QWidget* parent = nullptr);

  bool CheckCanClose() override { return true; }
  void Preview() override {}
  void SaveAllPreviews() override {}
  void Export() override {}
};

}  // namespace albumist::gui
