#pragma once
// The my-works page: the works kept on this computer as cards, newest first; continue, delete,
// import.
#include <QWidget>

#include "gui/app/pagehost.h"

namespace albumist::gui {

class TLocalGoodsForm : public QWidget {
  Q_OBJECT
 public:
  TLocalGoodsForm(PageHost& host, QWidget* parent = nullptr);
  ~TLocalGoodsForm() override;

 private:
  PageHost& host;
};

}  // namespace albumist::gui
