/*
 * Builds the modal preview dialog. Prepare records the folder, layout and title for later use,
 * lets ShowPages put the pages into the panel, and adds a bar holding a status label and a
 * proof-export button below them. ShowPages shows either the folder's 0.png scaled to fit, or
 * preview.swf in a MoviePlayer whose only answered call reports the folder and page count.
 * ExportProof collects the folder's pictures and captions, asks chooseProofTarget for a path,
 * passes the request to ExportProofPdf and reports the outcome in the label.
 */
#include "gui/designer/previewform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/textutils.h"
#include "designer/movierequest.h"
#include "designer/proofpdf.h"
#include "gui/designer/proofexport.h"
#include "gui/web/movieplayer.h"

namespace albumist::gui {

TFlashPreviewForm::TFlashPreviewForm(QWidget* parent) : TBaseForm(parent) {
  SetCaption(QStringLiteral("预览"));
  setObjectName(QStringLiteral("TFlashPreviewForm"));
  resize(830, 510);
  new QVBoxLayout(Panel1());
  Panel1()->layout()->setContentsMargins(0, 0, 0, 0);
  // Default chooser: a cancelled save dialog gives nothing, and a name not ending in ".pdf" (any
  // case) gets it added, so "Album" becomes "Album.pdf" while "A.PDF" stays as it is.
  chooseProofTarget = [this](const std::string& suggested) -> std::optional<std::string> {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF样稿"),
                                                      QDir::home().filePath(QString::fromStdString(suggested)),
                                                      QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty()) return std::nullopt;
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path.toStdString() : path.toStdString() + ".pdf";
  };
}

void TFlashPreviewForm::Prepare(const std::string& flashpath, const PreviewLayout& previewLayout, const std::string& workTitle) {
  // Kept for ExportProof, which runs later from the button, not during Prepare.
  folder = flashpath;
  title = workTitle;
  layout = previewLayout;
  // Under the pages: the proof PDF of the same pictures.
  auto* bar = new QWidget(Panel1());
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 6);
  proofState = new QLabel(bar);
  proofState->setObjectName(QStringLiteral("ProofPdfState"));
  auto* exportProof = new QPushButton(QStringLiteral("导出PDF样稿"), bar);
  exportProof->setObjectName(QStringLiteral("ExportProofPdf"));
  exportProof->setToolTip(QStringLiteral("把每一页写进一个PDF文件，发给家人朋友看看"));
  connect(exportProof, &QPushButton::clicked, this, [this] { ExportProof(); });
  row->addWidget(proofState, 1);
  row->addWidget(exportProof);
  ShowPages(flashpath, layout);
  Panel1()->layout()->addWidget(bar);
}

void TFlashPreviewForm::ExportProof() {
  ProofPdfRequest request;
  request.pictures = PreviewPictures(folder);
  // One caption per picture, so a folder with 12 pictures asks for 12 captions for this book type.
  request.captions = ProofCaptions(layout.booktype, static_cast<int>(request.pictures.size()));
  request.title = title;
  // Suggested name is the title plus "样稿.pdf", or "作品样稿.pdf" when the title is empty; a cancelled
  // choice returns with the label unchanged.
  const std::optional<std::string> target = chooseProofTarget((title.empty() ? std::string("作品") : title) + "样稿.pdf");
  if (!target) return;
  request.target = *target;
  std::string errorMsg;
  // Three outcomes: the saved path, the cancel notice for the "stopped" reason, or any other
  // reason shown as it came back.
  if (ExportProofPdf(this, request, errorMsg)) proofState->setText(QStringLiteral("PDF样稿已保存：") + QString::fromStdString(*target));
  else if (errorMsg == "stopped") proofState->setText(QStringLiteral("已取消导出"));
  else proofState->setText(QStringLiteral("PDF样稿未能导出：") + QString::fromStdString(errorMsg));
}

void TFlashPreviewForm::ShowPages(const std::string& flashpath, const PreviewLayout& layout) {
  const QString folder = QString::fromStdString(flashpath);
  // Single-picture layout: only 0.png is shown, and returning here means no player is made and
  // Player() stays null.
  if (layout.showsPicture) {
    auto* picture = new QLabel(Panel1());
    picture->setObjectName(QStringLiteral("PreviewPicture"));
    picture->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(folder + QStringLiteral("/0.png"));
    // A missing or unreadable 0.png gives a null pixmap, which is set unscaled and leaves the
    // label empty; otherwise it is fitted into 810x470 with its aspect ratio kept.
    picture->setPixmap(pixmap.isNull() ? pixmap : pixmap.scaled(810, 470, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Panel1()->layout()->addWidget(picture);
    return;
  }
  player = new MoviePlayer(Panel1());
  // With no width the player sizes freely and the dialog keeps 830x510; otherwise the dialog is 4
  // wider and 26 taller than the player, e.g. 800x600 gives 804x626.
  if (layout.width > 0) {
    player->setFixedSize(layout.width, layout.height);
    resize(layout.width + 4, layout.height + 26);
  }
  Panel1()->layout()->addWidget(player);
  const std::string pages = std::to_string(layout.pagenumber);
  // The preview page asks where its pictures are; it is told nothing else.
  player->SetFlashCallHandler([flashpath, pages](const std::string& request) {
    // Any other request gets an empty reply; this one gets folder and count joined by "|", e.g. a
    // folder with 12 pages gives "<folder>|12".
    return ContainsIgnoreCase(request, "name=\"GetPreviewFolder\"") ? TextReply(flashpath + "|" + pages) : std::string();
  });
  QString errorMsg;
  // The movie is looked up in the executable's folder and may also read the preview folder.
  player->SetMovie(QCoreApplication::applicationDirPath(), QStringLiteral("preview.swf"), {folder}, errorMsg);
}

void RunPreviewDialog(const std::string& flashpath, const PreviewLayout& layout, const std::string& title, QWidget* parent) {
  // The dialog lives on the stack, and exec blocks until it is closed.
  TFlashPreviewForm form(parent);
  form.Prepare(flashpath, layout, title);
  form.exec();
}

}  // namespace albumist::gui
