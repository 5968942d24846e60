// The small dialogs a save or an import asks in its middle: the export's order dialog with its
// remembered contact details, the name dialog, the import dialog, and how their boxes limit
// typing.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/fileutils.h"
#include "guiworld.h"
#include "uidriver.h"
#include "gui/dialogs/exportorderdialog.h"
#include "gui/ui/importdialog.h"
#include "gui/dialogs/namedialog.h"
#include "store/orderdialogvalues.h"
#include "store/workimport.h"

namespace albumist {
namespace {

class Dialogs : public test::GuiWorld {
 protected:
  // Each call builds a fresh proposal, so a test can refill `fields` with the same starting values
  // before a second ShowExportOrderDialog call and then see whether that call changed them.
  static ExportOrder Proposal() {
    ExportOrder fields;
    fields.orderNo = "导出印刷-相册-20260101 10-00-05";
    fields.workName = "相册";
    fields.memberName = "demo@example.com";
    fields.sizeName = "8寸";
    // The caller's contact details are not shown: the remembered ones are.
    fields.contact.telephone = "999";
    fields.contact.qq = "888";
    fields.contact.remark = "caller remark";
    return fields;
  }

  // ASSERT_TRUE here only returns from this helper when saving fails; the calling test keeps
  // running, with the failure recorded.
  void Remember(const OrderContact& contact) {
    std::string error;
    ASSERT_TRUE(SaveOrderContact(app->config, contact, {true, true, true, true, true, true}, error)) << error;
  }
};

TEST_F(Dialogs, TheOrderDialogShowsTheProposalWithTheRememberedContactDetails) {
  // The second and fifth contact values are empty, so the telephone and WW boxes open empty even
  // though the proposal carries a telephone of its own.
  Remember({"张三", "", "北京市海淀区", "123456", "", "加急\n谢谢"});
  gui::TExportSaveForm form(*app, Proposal());
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("导出订单信息"));
  EXPECT_EQ(form.EditOrderNo->text(), QString::fromUtf8("导出印刷-相册-20260101 10-00-05"));
  EXPECT_EQ(form.EditGoodsName->text(), QString::fromUtf8("相册"));
  EXPECT_EQ(form.EditUserInfo->text(), QStringLiteral("demo@example.com"));
  EXPECT_EQ(form.EditSizeName->text(), QString::fromUtf8("8寸"));
  EXPECT_EQ(form.EditRealUserName->text(), QString::fromUtf8("张三"));
  EXPECT_EQ(form.EditAddress->text(), QString::fromUtf8("北京市海淀区"));
  EXPECT_EQ(form.EditQQ->text(), QStringLiteral("123456"));
  EXPECT_EQ(form.EditTel->text(), QString());
  EXPECT_EQ(form.EditWW->text(), QString());
  EXPECT_EQ(form.MemoRemark->toPlainText(), QString::fromUtf8("加急\n谢谢"));
}

// The ten values are the order number, six contact fields and the work, member and size names, all
// checked after the confirm.
TEST_F(Dialogs, ConfirmingGivesTheTenValuesAndEveryCloseRemembersOnlyWhatWasRemembered) {
  Remember({"张三", "", "北京", "123456", "", "加急"});
  ExportOrder fields = Proposal();
  // The callback runs once the modal dialog is open, edits its boxes and confirms, so
  // ShowExportOrderDialog returns true.
  test::WhenOpen<gui::TExportSaveForm>([](gui::TExportSaveForm& form) {
    form.EditRealUserName->setText(QString::fromUtf8("李四"));
    form.EditTel->setText(QStringLiteral("13800000000"));  // empty when opened: not remembered
    form.EditWW->setText(QStringLiteral("ww-li"));
    form.EditAddress->setText(QString::fromUtf8("上海"));
    form.MemoRemark->setPlainText(QString::fromUtf8("两本"));
    form.EditOrderNo->setText(QStringLiteral("A/B:C"));
    form.ButtonConfirm->click();
  });
  // On accept, `fields` holds each box's text; the order number's slash and colons come back as
  // typed.
  ASSERT_TRUE(gui::ShowExportOrderDialog(*app, fields, nullptr));
  EXPECT_EQ(fields.orderNo, "A/B:C");
  EXPECT_EQ(fields.contact.realUserName, "李四");
  EXPECT_EQ(fields.contact.telephone, "13800000000");
  EXPECT_EQ(fields.contact.ww, "ww-li");
  EXPECT_EQ(fields.contact.qq, "123456");
  EXPECT_EQ(fields.contact.address, "上海");
  EXPECT_EQ(fields.contact.remark, "两本");
  EXPECT_EQ(fields.workName, "相册");
  EXPECT_EQ(fields.memberName, "demo@example.com");
  EXPECT_EQ(fields.sizeName, "8寸");
  // Only boxes that opened with a remembered value are remembered again. The name, address, QQ and
  // remark were filled, so their new or unchanged values are kept. Telephone and WW opened empty,
  // so what was typed into them is dropped.
  OrderContact kept = LoadOrderContact(app->config);
  EXPECT_EQ(kept.realUserName, "李四");
  EXPECT_EQ(kept.telephone, "");
  EXPECT_EQ(kept.ww, "");
  EXPECT_EQ(kept.address, "上海");
  EXPECT_EQ(kept.qq, "123456");
  EXPECT_EQ(kept.remark, "两本");

  // Cancelling writes too: a field emptied now is forgotten.
  test::WhenOpen<gui::TExportSaveForm>([](gui::TExportSaveForm& form) {
    form.EditQQ->clear();
    form.reject();
  });
  // A fresh proposal, so the cancelled call can be seen leaving its telephone untouched.
  fields = Proposal();
  EXPECT_FALSE(gui::ShowExportOrderDialog(*app, fields, nullptr));
  EXPECT_EQ(fields.contact.telephone, "999");  // a cancelled dialog hands nothing back
  kept = LoadOrderContact(app->config);
  // The emptied QQ is saved even on cancel, while the name remembered by the confirmed run
  // survives.
  EXPECT_EQ(kept.qq, "");
  EXPECT_EQ(kept.realUserName, "李四");
}

// A box of blanks counts as empty: exactly one warning is raised, and the dialog neither closes
// nor reports Accepted.
TEST_F(Dialogs, AnOrderNumberOfBlanksIsRefusedAndTheDialogStaysOpen) {
  gui::TExportSaveForm form(*app, Proposal());
  form.show();
  form.EditOrderNo->setText(QStringLiteral("   "));
  form.ButtonConfirm->click();
  EXPECT_EQ(warnings, std::vector<std::string>{"订单号不能为空!"});
  EXPECT_TRUE(form.isVisible());
  EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST_F(Dialogs, OneLineBoxesTakeThirtyTypedCharactersButKeepLongerGivenValues) {
  const std::string longOrderNo(40, 'N');
  ExportOrder fields = Proposal();
  fields.orderNo = longOrderNo;
  gui::TExportSaveForm order(*app, fields);
  gui::TEditSaveNameForm name(app->ports, "");
  gui::TImportWorkForm import(*session);
  order.show();
  // Four boxes across three dialogs get 35 of one wide character each, and every box keeps only
  // 30.
  for (QLineEdit* edit : {order.EditTel, order.EditAddress, name.EdSaveGoodsName, import.EditWorkName}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    test::TypeText(edit, QString(35, QChar(u'字')));
    EXPECT_EQ(edit->text(), QString(30, QChar(u'字')));
  }
  // The given value stays whole; it can be shortened, but not lengthened again.
  EXPECT_EQ(order.EditOrderNo->text().toStdString(), longOrderNo);
  // Cursor to the end without selecting, so a typed character would append rather than replace.
  order.EditOrderNo->end(false);
  QTest::keyClicks(order.EditOrderNo, "x");
  // At 40 characters, over the 30 limit, the typed x is refused.
  EXPECT_EQ(order.EditOrderNo->text().size(), 40);
  QTest::keyClick(order.EditOrderNo, Qt::Key_Backspace);
  QTest::keyClick(order.EditOrderNo, Qt::Key_Backspace);
  // Two backspaces leave 38, still over the limit, so the next x is refused as well.
  EXPECT_EQ(order.EditOrderNo->text().size(), 38);
  QTest::keyClicks(order.EditOrderNo, "x");
  EXPECT_EQ(order.EditOrderNo->text().size(), 38);
}

TEST_F(Dialogs, TheNameDialogRefusesBlanksAndKeepsBlanksAroundAName) {
  gui::TEditSaveNameForm form(app->ports, "旧名字");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("修改作品名称"));
  EXPECT_EQ(form.size(), QSize(327, 107));
  EXPECT_EQ(form.EdSaveGoodsName->text(), QString::fromUtf8("旧名字"));
  form.show();
  form.EdSaveGoodsName->setText(QStringLiteral("  "));
  // Image1 works as this dialog's confirm button: blanks only give one warning and the dialog
  // stays shown.
  form.Image1->click();
  EXPECT_EQ(warnings, std::vector<std::string>{"作品名称不能为空!"});
  EXPECT_TRUE(form.isVisible());

  std::string name = "旧名字";
  test::WhenOpen<gui::TEditSaveNameForm>([](gui::TEditSaveNameForm& dialog) {
    dialog.EdSaveGoodsName->setText(QString::fromUtf8(" 新名字 "));
    dialog.Image1->click();
  });
  // Nothing trims the accepted name; its surrounding blanks come back in `name`.
  ASSERT_TRUE(gui::ShowSaveNameDialog(app->ports, name, nullptr));
  EXPECT_EQ(name, " 新名字 ");

  // A rejected dialog returns false and leaves `name` as it was.
  test::WhenOpen<gui::TEditSaveNameForm>([](gui::TEditSaveNameForm& dialog) { dialog.reject(); });
  EXPECT_FALSE(gui::ShowSaveNameDialog(app->ports, name, nullptr));
  EXPECT_EQ(name, " 新名字 ");
}

TEST_F(Dialogs, TheImportDialogTellsWhatIsMissingAndStaysOpen) {
  struct Case {
    std::string name, path, warning;
  };
  // A path inside the test folder that nothing ever writes, so it is filled in but names no file.
  const std::string missing = dir.File("nowhere.zip");
  const Case cases[] = {
      {"", missing, kWorkNameEmpty},
      {"作品", "", kArchivePathEmpty},
      {"作品", missing, kArchiveMissing},
  };
  // Each case gets its own dialog, with exactly one thing wrong; clearing the warnings first
  // checks each confirm on its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    warnings.clear();
    gui::TImportWorkForm form(*session);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("导入作品"));
    form.show();
    form.EditWorkName->setText(QString::fromStdString(c.name));
    form.EditArchive->setText(QString::fromStdString(c.path));
    form.ButtonConfirm->click();
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ButtonConfirm->isVisible());
    EXPECT_TRUE(form.ButtonConfirm->isEnabled());
    // A refused import leaves no work id and no current work in the session.
    EXPECT_TRUE(form.ImportedWorkId().empty());
    EXPECT_EQ(session->currentWork.Get(), nullptr);
  }
}

}  // namespace
}  // namespace albumist
