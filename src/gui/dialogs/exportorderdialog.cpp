#include "gui/dialogs/exportorderdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/log.h"
#include "app/messageports.h"
#include "gui/base/editfilters.h"

namespace albumist::gui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

TExportSaveForm::TExportSaveForm(AppContext& app, const ExportDialogFields& fields, QWidget* parent)
    : TBaseForm(parent), app(app) {
  setObjectName(QStringLiteral("TExportSaveForm"));
  SetCaption(QString::fromUtf8(kExportOrderCaption));
  setFixedSize(420, 470);

  auto makeEdit = [this](const char* name, const std::string& value) {
    auto* edit = new QLineEdit(Panel1());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setText(Q(value));  // not cut: the limit is for typing
    LimitTyping(edit, kOrderFieldMaxChars);
    return edit;
  };
  EditOrderNo = makeEdit("EditOrderNo", fields.ExportSaveOrderNo);
  EditUserInfo = makeEdit("EditUserInfo", fields.UserInfo);
  EditRealUserName = makeEdit("EditRealUserName", "");
  EditTel = makeEdit("EditTel", "");
  EditQQ = makeEdit("EditQQ", "");
  EditWW = makeEdit("EditWW", "");
  EditAddress = makeEdit("EditAddress", "");
  EditSizeName = makeEdit("EditSizeName", fields.SizeName);
  EditGoodsName = makeEdit("EditGoodsName", fields.saveGoodsName);
  MemoRemark = new QPlainTextEdit(Panel1());
  MemoRemark->setObjectName(QStringLiteral("MemoRemark"));
  ButtonConfirm = new QPushButton(QStringLiteral("确定"), Panel1());
  ButtonConfirm->setObjectName(QStringLiteral("ButtonConfirm"));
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

ExportDialogFields TExportSaveForm::Fields() const {
  ExportDialogFields fields;
  fields.ExportSaveOrderNo = S(EditOrderNo->text());
  fields.address = S(EditAddress->text());
  fields.saveGoodsName = S(EditGoodsName->text());
  fields.Tel = S(EditTel->text());
  fields.QQ = S(EditQQ->text());
  fields.WW = S(EditWW->text());
  fields.UserInfo = S(EditUserInfo->text());
  fields.realusername = S(EditRealUserName->text());
  fields.SizeName = S(EditSizeName->text());
  fields.Remark = S(MemoRemark->toPlainText());
  return fields;
}

void TExportSaveForm::ButtonConfirmClick() {
  std::string error;
  if (!CheckExportOrderNo(S(EditOrderNo->text()), error)) {
    ShowWarning(app.ports, error);
    return;
  }
  accept();
}

void TExportSaveForm::done(int result) {
  const ExportDialogFields fields = Fields();
  OrderContact contact;
  contact.realUserName = fields.realusername;
  contact.telephone = fields.Tel;
  contact.address = fields.address;
  contact.qq = fields.QQ;
  contact.ww = fields.WW;
  contact.remark = fields.Remark;
  std::string error;
  if (!SaveOrderContact(app.config, contact, flags, error)) WriteLog(app.log, "SaveOrderContact: " + error);
  TBaseForm::done(result);
}

bool ShowExportOrderDialog(AppContext& app, ExportDialogFields& fields, QWidget* parent) {
  TExportSaveForm form(app, fields, parent);
  if (form.exec() != QDialog::Accepted) return false;
  fields = form.Fields();
  return true;
}

}  // namespace albumist::gui
