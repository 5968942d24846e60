/*
 * Builds and runs the modal import dialog. The name box and the archive path go into a
 * WorkImportOptions together with the session's catalogue, and ImportWork does the import. On
 * success the new work replaces the session's current work and the dialog is accepted.
 * RunWorkImportDialog keeps the form on its stack and returns only whether exec ended in accept.
 */
#include "gui/ui/importdialog.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/base/editfilters.h"
#include "store/workimport.h"

namespace albumist::gui {

TImportWorkForm::TImportWorkForm(ClientSession& session, QWidget* parent) : TBaseForm(parent), session(session) {
  setObjectName(QStringLiteral("TImportWorkForm"));
  SetCaption(QString::fromUtf8(kImportWorkCaption));
  setFixedSize(420, 170);

  EditWorkName = new QLineEdit(Panel1());
  EditWorkName->setObjectName(QStringLiteral("EditWorkName"));
  LimitTyping(EditWorkName, kImportNameMaxChars);
  EditArchive = new QLineEdit(Panel1());
  EditArchive->setObjectName(QStringLiteral("EditArchive"));
  ButtonBrowse = new QPushButton(QStringLiteral("浏览..."), Panel1());
  ButtonBrowse->setObjectName(QStringLiteral("ButtonBrowse"));
  // Neither button is auto-default, so Enter in either line edit does not press Browse or Confirm.
  ButtonBrowse->setAutoDefault(false);
  ButtonConfirm = new QPushButton(QStringLiteral("确定"), Panel1());
  ButtonConfirm->setObjectName(QStringLiteral("ButtonConfirm"));
  ButtonConfirm->setAutoDefault(false);
  ButtonConfirm->setFixedSize(90, 30);

  auto* layout = new QVBoxLayout(Panel1());
  layout->setContentsMargins(20, 12, 20, 12);
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("作品名称"), EditWorkName);
  auto* archiveRow = new QHBoxLayout();
  archiveRow->addWidget(EditArchive, 1);
  archiveRow->addWidget(ButtonBrowse);
  form->addRow(QStringLiteral("导入文件"), archiveRow);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addWidget(ButtonConfirm, 0, Qt::AlignHCenter);

  connect(ButtonBrowse, &QPushButton::clicked, this, &TImportWorkForm::ButtonBrowseClick);
  connect(ButtonConfirm, &QPushButton::clicked, this, &TImportWorkForm::ButtonConfirmClick);
}

void TImportWorkForm::ButtonBrowseClick() {
  // A cancelled file dialog returns an empty path, which leaves the archive box as it was; the
  // filter accepts both letter cases of the extension.
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("zip文件 (*.zip *.ZIP)"));
  if (!path.isEmpty()) EditArchive->setText(path);
}

void TImportWorkForm::ButtonConfirmClick() {
  WorkImportOptions options;
  options.workName = EditWorkName->text().toStdString();
  options.archivePath = EditArchive->text().toStdString();
  options.catalogue = session.catalogue.FProdutsInfo;
  // The button is hidden and disabled while ImportWork runs its own progress dialogs, so it cannot
  // be pressed again during the import.
  ButtonConfirm->hide();
  ButtonConfirm->setEnabled(false);
  std::unique_ptr<TWorkInfo> work;
  std::string errorMsg;
  // The import runs its own progress dialogs; its failure text has been shown through the ports.
  const bool imported = ImportWork(session.app, session.data, options, work, errorMsg);
  // The button comes back before the result is checked, because a failed import keeps the dialog
  // open for another try.
  ButtonConfirm->setEnabled(true);
  ButtonConfirm->show();
  if (!imported) return;
  // The id is read from the work before Replace takes it over, and workId stays empty unless the
  // import succeeded.
  workId = work->workid.Text();
  session.currentWork.Replace(std::move(work));
  // accept makes exec return Accepted, which RunWorkImportDialog turns into true.
  accept();
}

bool RunWorkImportDialog(ClientSession& session, QWidget* parent) {
  TImportWorkForm form(session, parent);
  return form.exec() == QDialog::Accepted;
}

}  // namespace albumist::gui
