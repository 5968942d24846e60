#pragma once
// The main window's status bar (47 high): the version label, the shop's two links and the
// chat pictures named by the branding file. Each asks for its address to be opened.
#include <QWidget>

class QLabel;

namespace albumist::gui {

class SkinButton;
class TUIImageForm;

class StatusBar : public QWidget {
  Q_OBJECT
 public:
  StatusBar(const TUIImageForm& skin, QWidget* parent = nullptr);

  // The version caption and its link (opened on a click when not empty).
  void SetVersion(const QString& caption, const QString& url);
  // The web-site and shop links: a caption and its link; an empty caption shows nothing.
  void SetLinks(const QString& urlCaption, const QString& url, const QString& shopCaption, const QString& shopUrl);
  void SetContacts(const QString& qq, const QString& ww);
  // A word to the customer about the client's state (the shop out of reach); empty hides it.
  void SetNotice(const QString& text);
  QString Notice() const;

  SkinButton* LabelVersion() const { return version; }

 Q_SIGNALS:
  void openUrl(const QString& url);
  void contactClicked(bool qq);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TUIImageForm& skin;
  SkinButton* version = nullptr;
  SkinButton* labelUrl = nullptr;
  SkinButton* labeltaobao = nullptr;
  SkinButton* mainQQ = nullptr;
  SkinButton* mainWW = nullptr;
  QLabel* notice = nullptr;
  QString versionUrl;
};

}  // namespace albumist::gui
