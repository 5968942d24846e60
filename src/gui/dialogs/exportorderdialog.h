#pragma once
// The export's order dialog ("导出订单信息"): the order number that names the archive, the
// customer's contact details and the work's details. Contact details and the remark are
// remembered between exports (see store/orderdialogvalues.h).
#include "foundation/appcontext.h"
#include "designer/designports.h"
#include "gui/base/baseform.h"
#include "store/orderdialogvalues.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace albumist::gui {

inline constexpr const char* kExportOrderCaption = "导出订单信息";
inline constexpr int kOrderFieldMaxChars = 30;

class TExportSaveForm : public TBaseForm {
  Q_OBJECT
 public:
  // Order number, work name, member name and size from `order`; the contact details and the
  // remark from what was remembered.
  TExportSaveForm(AppContext& app, const ExportOrder& order, QWidget* parent = nullptr);

  // The ten values as they stand.
  ExportOrder Order() const;

  QLineEdit* EditOrderNo = nullptr;
  QLineEdit* EditUserInfo = nullptr;
  QLineEdit* EditRealUserName = nullptr;
  QLineEdit* EditTel = nullptr;
  QLineEdit* EditQQ = nullptr;
  QLineEdit* EditWW = nullptr;
  QLineEdit* EditAddress = nullptr;
  QLineEdit* EditSizeName = nullptr;
  QLineEdit* EditGoodsName = nullptr;
  QPlainTextEdit* MemoRemark = nullptr;
  QPushButton* ButtonConfirm = nullptr;

 public Q_SLOTS:
  // Closes with success unless the order number is only blanks.
  void ButtonConfirmClick();
  // Every close, confirmed or not, writes the remembered values.
  void done(int result) override;

 private:
  AppContext& app;
  OrderRememberFlags flags;
};

// True when confirmed; `order` then holds all ten values as edited.
bool ShowExportOrderDialog(AppContext& app, ExportOrder& order, QWidget* parent);

}  // namespace albumist::gui
