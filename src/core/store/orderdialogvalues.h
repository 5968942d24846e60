#pragma once
// The export's order: the ten values of its dialog, which the work keeps and the order sheet
// prints. And what the dialog remembers between exports: full name, telephone, address and the
// two chat accounts in "Config.INI" (section "RunData"), the remark in "Remark.txt" of the
// program folder. A field is remembered only when it already held a remembered value as the
// dialog opened; every close writes all six, so a field left empty then is forgotten.
#include <string>

#include "foundation/globalinfo.h"
#include "store/workinfo.h"

namespace albumist {

inline constexpr const char* kRemarkFileName = "Remark.txt";
inline constexpr const char* kEmptyOrderNoMessage = "订单号不能为空!";

struct OrderContact {
  std::string realUserName;  // "RealUserName"
  std::string telephone;     // "TelePhone"
  std::string address;       // "Address"
  std::string qq;            // "QQ"
  std::string ww;            // "WW"
  std::string remark;        // "Remark.txt"; may hold several lines
};

struct ExportOrder {
  std::string orderNo;     // also the archive's name
  std::string memberName;  // the logged-in customer's mail
  std::string sizeName;
  std::string workName;
  OrderContact contact;
};

// The order as the work holds it, and back into the work (all ten values).
ExportOrder ExportOrderOf(const TWorkInfo& work);
void KeepExportOrder(TWorkInfo& work, const ExportOrder& order);

// The dialog's remember flags, one per field.
struct OrderRememberFlags {
  bool realUserName = false;
  bool telephone = false;
  bool address = false;
  bool qq = false;
  bool ww = false;
  bool remark = false;
};

// The remembered values; missing keys and a missing "Remark.txt" give empty fields.
OrderContact LoadOrderContact(const TGlobalInfo& info);
// A flag is set for each field that is not empty as loaded.
OrderRememberFlags RememberFlagsOf(const OrderContact& loaded);
// On every close of the dialog, confirmed or not: each field's text where its flag is set, an
// empty text otherwise. The other keys of "Config.INI" stay.
bool SaveOrderContact(const TGlobalInfo& info, const OrderContact& fields, const OrderRememberFlags& flags,
                      std::string& errorMsg);

// The confirm button's check: an order number of blanks only is refused with "订单号不能为空!".
bool CheckExportOrderNo(const std::string& orderNo, std::string& errorMsg);

}  // namespace albumist
