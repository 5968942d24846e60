#pragma once
// The main window's tab bar (76 high): a filler, one tab bar per page tab (only the catalogue
// and my-works tabs are visible in this edition) and the logo panel at the right.
#include <QWidget>
#include <QLabel>
#include <map>


namespace albumist::gui {

class SkinButton;
class TUIImageForm;

// The tab buttons' tags: the page each one selects.
enum TabTag { kTabIndex = 0, kTabMyCart = 1, kTabMyOrder = 2, kTabLocalGoods = 3, kTabMyAccount = 4 };

class TabBar : public QWidget {
  Q_OBJECT
 public:
  TabBar(const TUIImageForm& skin, QWidget* parent = nullptr);

  // Draws the tab of `tag` as selected.
  void SetSelectedTab(int tag);
  SkinButton* Tab(int tag) const;
  QWidget* LogoPanel() const { return logoPanel; }
  // The bars a press drags the window by (each also toggles maximise on a double click).
  QList<QWidget*> DragBars() const;

 Q_SIGNALS:
  void tabClicked(int tag);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TUIImageForm& skin;
  std::map<int, SkinButton*> tabs;
  QList<QWidget*> bars;
  QLabel* logoPanel = nullptr;
};

}  // namespace albumist::gui
