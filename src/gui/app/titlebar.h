#pragma once
// The main window's title bar (24 high): the caption bar with the icon and caption, a filler,
// and from the right edge inwards the close bar, the system bar (drop-down, minimise,
// maximise/restore), the login bar (hidden in this edition), the welcome bar and the back bar.
#include <QWidget>

class QLabel;

namespace albumist::gui {

class SkinButton;
class TUIImageForm;

class TitleBar : public QWidget {
  Q_OBJECT
 public:
  TitleBar(const TUIImageForm& skin, QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  // The welcome bar, as wide as its text, shown while somebody is logged in.
  void SetWelcome(bool loggedIn, const QString& nickName);
  void SetBackVisible(bool visible);
  // The maximise button shows the restore picture while the window is maximised.
  void SetMaximised(bool maximised);

  // The bars a press drags the window by; `doubleClickToggles` tells which toggle maximise.
  QList<QWidget*> DragBars(bool doubleClickToggles) const;
  QWidget* BackBar() const { return backBar; }
  QWidget* WelcomeBar() const { return welcomeBar; }
  QWidget* LoginBar() const { return loginBar; }
  QLabel* WelcomeLabel() const { return welcomeLabel; }
  SkinButton* BackButton() const { return backButton; }

 Q_SIGNALS:
  void backClicked();
  void dropDownClicked();
  void minimiseClicked();
  void maximiseClicked();
  void closeClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TUIImageForm& skin;
  QWidget* captionBar = nullptr;
  QWidget* filler = nullptr;
  QWidget* backBar = nullptr;
  QWidget* welcomeBar = nullptr;
  QWidget* loginBar = nullptr;
  QWidget* rightFiller = nullptr;
  QLabel* welcomeLabel = nullptr;
  SkinButton* backButton = nullptr;
  SkinButton* maximiseButton = nullptr;
};

}  // namespace albumist::gui
