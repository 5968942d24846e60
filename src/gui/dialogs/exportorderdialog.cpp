/*
 * Builds the export-order form: nine line edits and a remark box, filled from the given order and
 * from the remembered contact, laid out as labelled rows under an order-number line with its
 * notes. Confirm accepts only when CheckExportOrderNo passes and otherwise shows its warning. The
 * done override runs on every close and writes the current contact fields back under the remember
 * flags read at creation, logging a failed write. ShowExportOrderDialog runs the form modally and
 * copies Order() into the caller's order only when it was accepted.
 */
#include "gui/dialogs/exportorderdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/log.h"
#include "foundation/messageports.h"
#include "gui/base/editfilters.h"

namespace albumist::gui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

TExportSaveForm::TExportSaveForm(AppContext& app, const ExportOrder& order, QWidget* parent)
    : TBaseForm(parent), app(app) {
  setObjectName(QStringLiteral("TExportSaveForm"));
  SetCaption(QString::fromUtf8(kExportOrderCaption));
  setFixedSize(420, 470);

  // Each edit gets an object name, its start value and the typing limit of kOrderFieldMaxChars
  // (30).
  auto makeEdit = [this](const char* name, const std::string& value) {
    auto* edit = new QLineEdit(Panel1());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setText(Q(value));  // not cut: the limit is for typing
    LimitTyping(edit, kOrderFieldMaxChars);
    return edit;
  };
  EditOrderNo = makeEdit("EditOrderNo", order.orderNo);
  EditUserInfo = makeEdit("EditUserInfo", order.memberName);
  // The five contact edits start empty here and are filled from the remembered contact below.
  EditRealUserName = makeEdit("EditRealUserName", "");
  EditTel = makeEdit("EditTel", "");
  EditQQ = makeEdit("EditQQ", "");
  EditWW = makeEdit("EditWW", "");
  EditAddress = makeEdit("EditAddress", "");
  EditSizeName = makeEdit("EditSizeName", order.sizeName);
  EditGoodsName = makeEdit("EditGoodsName", order.workName);
  MemoRemark = new QPlainTextEdit(Panel1());
  MemoRemark->setObjectName(QStringLiteral("MemoRemark"));
  ButtonConfirm = new QPushButton(QStringLiteral("确定"), Panel1());
  ButtonConfirm->setObjectName(QStringLiteral("ButtonConfirm"));
  // Keeps the button from becoming the default button when focused, so pressing Return in a field
  // does not confirm the dialog.
  ButtonConfirm->setAutoDefault(false);
  ButtonConfirm->setFixedSize(90, 30);

  // The contact details come from the last export; a field remembered now is remembered again.
  const OrderContact remembered = LoadOrderContact(app.config);
  EditRealUserName->setText(Q(remembered.realUserName));
  EditTel->setText(Q(remembered.telephone));
  EditAddress->setText(Q(remembered.address));
  EditQQ->setText(Q(remembered.qq));
  EditWW->setText(Q(remembered.ww));
  MemoRemark->setPlainText(Q(remembered.remark));
  // The flags come from what was remembered and are kept for done, so the save applies the same
  // choices.
  flags = RememberFlagsOf(remembered);

  auto* layout = new QVBoxLayout(Panel1());
  layout->setContentsMargins(20, 12, 20, 12);
  auto* form = new QFormLayout();
  form->setLabelAlignment(Qt::AlignRight);
  auto* orderNoRow = new QVBoxLayout();
  orderNoRow->setSpacing(2);
  auto* orderNoLine = new QHBoxLayout();
  orderNoLine->addWidget(EditOrderNo, 1);
  auto* required = new QLabel(QStringLiteral("必填"), Panel1());
  required->setObjectName(QStringLiteral("LabelRequired"));
  orderNoLine->addWidget(required);
  orderNoRow->addLayout(orderNoLine);
  auto* note = new QLabel(QStringLiteral("(订单号称作为导出的文件名)"), Panel1());
  note->setObjectName(QStringLiteral("LabelOrderNoNote"));
  orderNoRow->addWidget(note);
  form->addRow(QStringLiteral("订单号"), orderNoRow);
  form->addRow(QStringLiteral("会员名称"), EditUserInfo);
  form->addRow(QStringLiteral("真实姓名"), EditRealUserName);
  form->addRow(QStringLiteral("手机号"), EditTel);
  form->addRow(QStringLiteral("QQ"), EditQQ);
  form->addRow(QStringLiteral("旺旺"), EditWW);
  form->addRow(QStringLiteral("收货地址"), EditAddress);
  form->addRow(QStringLiteral("规格"), EditSizeName);
  form->addRow(QStringLiteral("作品名称"), EditGoodsName);
  form->addRow(QStringLiteral("备注"), MemoRemark);
  layout->addLayout(form, 1);
  layout->addWidget(ButtonConfirm, 0, Qt::AlignHCenter);

  connect(ButtonConfirm, &QPushButton::clicked, this, &TExportSaveForm::ButtonConfirmClick);
}

// Reads every widget at the moment of the call; the contact part comes only from the contact
// fields and the remark.
ExportOrder TExportSaveForm::Order() const {
  ExportOrder order;
  order.orderNo = S(EditOrderNo->text());
  order.memberName = S(EditUserInfo->text());
  order.sizeName = S(EditSizeName->text());
  order.workName = S(EditGoodsName->text());
  order.contact.realUserName = S(EditRealUserName->text());
  order.contact.telephone = S(EditTel->text());
  order.contact.address = S(EditAddress->text());
  order.contact.qq = S(EditQQ->text());
  order.contact.ww = S(EditWW->text());
  order.contact.remark = S(MemoRemark->toPlainText());
  return order;
}

void TExportSaveForm::ButtonConfirmClick() {
  std::string errorMsg;
  // The order number is checked as typed; on failure the dialog stays open with the values kept.
  if (!CheckExportOrderNo(S(EditOrderNo->text()), errorMsg)) {
    ShowWarning(app.ports, errorMsg);
    return;
  }
  accept();
}

// Runs for accept, reject and window close alike, so contact details typed before a cancel are
// still saved; the save happens before the base class closes the dialog.
void TExportSaveForm::done(int result) {
  std::string errorMsg;
  if (!SaveOrderContact(app.config, Order().contact, flags, errorMsg)) WriteLog(app.log, "SaveOrderContact: " + errorMsg);
  TBaseForm::done(result);
}

bool ShowExportOrderDialog(AppContext& app, ExportOrder& order, QWidget* parent) {
  TExportSaveForm form(app, order, parent);
  // When the dialog is not accepted, the caller's order is left untouched.
  if (form.exec() != QDialog::Accepted) return false;
  order = form.Order();
  return true;
}

}  // namespace albumist::gui
