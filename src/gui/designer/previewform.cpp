#include "gui/designer/previewform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "foundation/textutils.h"
#include "designer/movierequest.h"
#include "gui/web/movieplayer.h"

namespace albumist::gui {

TFlashPreviewForm::TFlashPreviewForm(QWidget* parent) : TBaseForm(parent) {
  SetCaption(QStringLiteral("预览"));
  setObjectName(QStringLiteral("TFlashPreviewForm"));
  resize(830, 510);
  new QVBoxLayout(Panel1());
  Panel1()->layout()->setContentsMargins(0, 0, 0, 0);
}

void TFlashPreviewForm::Prepare(const std::string& flashpath, const PreviewLayout& layout) {
  const QString folder = QString::fromStdString(flashpath);
  if (layout.showsPicture) {
    auto* picture = new QLabel(Panel1());
    picture->setObjectName(QStringLiteral("PreviewPicture"));
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(folder + QStringLiteral("/0.png"));
    picture->setPixmap(pixmap.isNull() ? pixmap : pixmap.scaled(810, 470, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Panel1()->layout()->addWidget(picture);
    return;
  }
  player = new MoviePlayer(Panel1());
  if (layout.width > 0) {
    player->setFixedSize(layout.width, layout.height);
    resize(layout.width + 4, layout.height + 26);
  }
  Panel1()->layout()->addWidget(player);
  const std::string pages = std::to_string(layout.pagenumber);
  // The preview page asks where its pictures are; it is told nothing else.
  player->SetFlashCallHandler([flashpath, pages](const std::string& request) {
    return ContainsIgnoreCase(request, "name=\"GetPreviewFolder\"") ? TextReply(flashpath + "|" + pages) : std::string();
  });
  QString errorMsg;
  player->SetMovie(QCoreApplication::applicationDirPath(), QStringLiteral("preview.swf"), {folder}, errorMsg);
}

void RunPreviewDialog(const std::string& flashpath, const PreviewLayout& layout, QWidget* parent) {
  TFlashPreviewForm form(parent);
  form.Prepare(flashpath, layout);
  form.exec();
}

}  // namespace albumist::gui
