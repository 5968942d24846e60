#pragma once
// The catalogue page: the shop's category pane on the left, filter rows and product cards on
// the right, and the start of every design.
#include <QWidget>

#include "gui/app/pagehost.h"

namespace albumist::gui {

class TGoodListForm : public QWidget {
  Q_OBJECT
 public:
  TGoodListForm(PageHost& host, QWidget* parent = nullptr);
  ~TGoodListForm() override;

 private:
  PageHost& host;
};

}  // namespace albumist::gui
