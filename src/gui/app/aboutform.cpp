/*
 * A borderless about dialog holding one picture; a mouse release on the picture closes it.
 */
#include "gui/app/aboutform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/app/skinpictures.h"

namespace albumist::gui {

TAboutForm::TAboutForm(const std::string& programFolder, QWidget* parent) : TBaseForm(parent) {
  SetCaption(QStringLiteral("关于我们"));
  setObjectName(QStringLiteral("TAboutForm"));
  QPixmap pixmap(QString::fromStdString(SkinFolder(programFolder, "Skin1") + "about.jpg"));
  // The skin folder's about.jpg comes first; when it cannot be loaded the picture built into the
  // resources is used.
  if (pixmap.isNull()) pixmap = QPixmap(QStringLiteral(":/skin/Skin1/about.jpg"));
  auto* label = new QLabel(Panel1());
  label->setObjectName(QStringLiteral("AboutPicture"));
  label->setPixmap(pixmap);
  label->setScaledContents(true);
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(this);
  picture = label;
  auto* layout = new QVBoxLayout(Panel1());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  // Fixed at 382 x 213 and centred on the primary screen's available area; without a primary
  // screen the dialog keeps its default place.
  setFixedSize(382, 213);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  // A release of any button on the picture accepts the dialog, and the event goes no further.
  if (watched == picture && event->type() == QEvent::MouseButtonRelease) {
    accept();
    return true;
  }
  return TBaseForm::eventFilter(watched, event);
}

void ShowAboutDialog(const std::string& programFolder, QWidget* parent) {
  // The form lives on the stack: exec blocks until it closes, and the form is freed on return.
  TAboutForm form(programFolder, parent);
  form.exec();
}

}  // namespace albumist::gui
