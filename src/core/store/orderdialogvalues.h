#pragma once
// What the export's order dialog remembers between exports: full name, telephone, address and
// the two chat accounts in "Config.INI" (section "RunData"), the remark in "Remark.txt" of the
// program folder. A field is remembered only when it already held a remembered value as the
// dialog opened; every close writes all six, so a field left empty then is forgotten.
#include <string>

#include "app/globalinfo.h"

namespace albumist {

inline constexpr const char* kRemarkFileName = "Remark.txt";
inline constexpr const char* kEmptyOrderNoMessage = "订单号不能为空!";

struct OrderContact {
  std::string realUserName;  // "RealUserName"
  std::string telephone;     // "TelePhone"
  std::string address;       // "Address"
  std::string qq;            // "QQ"
  std::string ww;            // "WW"
  std::string remark;        // "Remark.txt"
};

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
