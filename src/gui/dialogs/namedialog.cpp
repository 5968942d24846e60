/*
 * Save-name dialog: one line edit with the current name, limited to 30 typed characters, beside a
 * confirm button. Clicking the button or pressing Return accepts only when the trimmed text is not
 * empty and warns otherwise. ShowSaveNameDialog writes the text back into `name` only when the
 * dialog was accepted.
 */
#include "gui/dialogs/namedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/base/editfilters.h"

namespace albumist::gui {

// Limits typing only; a longer name passed in is shown in full.
constexpr int kSaveNameMaxChars = 30;

TEditSaveNameForm::TEditSaveNameForm(const MessagePorts& ports, const std::string& name, QWidget* parent)
    : TBaseForm(parent), ports(ports) {
  setObjectName(QStringLiteral("TEditSaveNameForm"));
  SetCaption(QString::fromUtf8(kSaveNameCaption));
  setFixedSize(327, 107);
  EdSaveGoodsName = new QLineEdit(Panel1());
  EdSaveGoodsName->setObjectName(QStringLiteral("EdSaveGoodsName"));
  EdSaveGoodsName->setText(QString::fromStdString(name));
  LimitTyping(EdSaveGoodsName, kSaveNameMaxChars);
  Image1 = new QPushButton(QStringLiteral("确定"), Panel1());
  Image1->setObjectName(QStringLiteral("ButtonConfirm"));
  Image1->setAutoDefault(false);
  auto* row = new QHBoxLayout(Panel1());
  row->setContentsMargins(16, 10, 16, 10);
  row->addWidget(new QLabel(QStringLiteral("作品名称"), Panel1()));
  row->addWidget(EdSaveGoodsName, 1);
  row->addWidget(Image1);
  connect(Image1, &QPushButton::clicked, this, &TEditSaveNameForm::Image1Click);
  connect(EdSaveGoodsName, &QLineEdit::returnPressed, this, &TEditSaveNameForm::Image1Click);
}

// Returned untrimmed: " Trip " keeps its spaces.
std::string TEditSaveNameForm::SaveName() const { return EdSaveGoodsName->text().toStdString(); }

void TEditSaveNameForm::Image1Click() {
  // A name made only of blanks, such as "   ", is refused like an empty one.
  if (EdSaveGoodsName->text().trimmed().isEmpty()) {
    ShowWarning(ports, kSaveNameEmpty);
    return;
  }
  accept();
}

bool ShowSaveNameDialog(const MessagePorts& ports, std::string& name, QWidget* parent) {
  TEditSaveNameForm form(ports, name, parent);
  if (form.exec() != QDialog::Accepted) return false;
  name = form.SaveName();
  return true;
}

}  // namespace albumist::gui
