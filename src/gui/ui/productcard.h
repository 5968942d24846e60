#pragma once
// One product of the catalogue page: its picture, name, page count, photo count and size, a
// button for the product's page and one that starts the design.
#include <QFrame>
#include <QString>

#include "store/productdataset.h"

class QPushButton;

namespace albumist::gui {

// The design and detail buttons' pictures from the skin folder ("ljdz.png", "ffk.png"), when
// it has them.
struct CardSkin {
  QString detailPicture;
  QString designPicture;
};

class ProductCard : public QFrame {
  Q_OBJECT
 public:
  // `pageCaption`: "页数:", or "跨页数：" for the album kind.
  ProductCard(const ProductRow& row, const QString& pageCaption, const CardSkin& skin, QWidget* parent);

  int ProdId() const { return prodId; }
  const QString& StrParm() const { return strParm; }
  void SetSelected(bool selected);
  QPushButton* DetailButton() const { return detail; }
  QPushButton* DesignButton() const { return design; }

 Q_SIGNALS:
  void Picked();
  void DetailClicked();
  void DesignClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int prodId = 0;
  QString strParm;
  QPushButton* detail = nullptr;
  QPushButton* design = nullptr;
};

}  // namespace albumist::gui
