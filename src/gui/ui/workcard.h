#pragma once
// One card of the my-works page: the work's thumbnail, name and last edit date, the continue
// button and the small delete button.
#include <QFrame>

#include "store/maindata.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace albumist::gui {

inline constexpr int kWorkCardWidth = 193;
inline constexpr int kWorkCardHeight = 179;

// The thumbnail is the row's picture fitted into 100 × 100; empty when it has none or it does
// not decode.
class TWorkCard : public QFrame {
  Q_OBJECT
 public:
  TWorkCard(const LocalGoodRow& row, QWidget* parent = nullptr);

  QLabel* DBImage1 = nullptr;  // thumbnail
  QLabel* DBText1 = nullptr;   // name
  QLabel* DBText2 = nullptr;   // "时间：" and the date
  QPushButton* ImageContinue = nullptr;
  QToolButton* Image1 = nullptr;  // delete

 Q_SIGNALS:
  void ContinueClicked();
  void DeleteClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace albumist::gui
