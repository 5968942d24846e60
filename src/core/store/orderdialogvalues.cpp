/*
 * Loads and saves what the order dialog remembers, and moves the ten export order values between
 * the work and an ExportOrder. Five contact fields are keys of one ini section, and all three
 * operations go through the kIniFields table of member pointers. The remark is kept in a separate
 * text file. RememberFlagsOf is meant to run on what LoadOrderContact returned, and
 * SaveOrderContact then writes back only the flagged fields.
 */
#include "store/orderdialogvalues.h"

#include "foundation/fileutils.h"
#include "foundation/inifile.h"
#include "foundation/textutils.h"
#include "services/rememberedlogin.h"

namespace albumist {
namespace {

std::string RemarkPath(const TGlobalInfo& info) { return info.Folders().config + kRemarkFileName; }

// Binds one ini key to its OrderContact string and its OrderRememberFlags bool through member
// pointers, so a new entry here extends loading, flag derivation and saving at once.
struct IniField {
  const char* key;
  std::string OrderContact::*value;
  bool OrderRememberFlags::*flag;
};

constexpr IniField kIniFields[] = {
    {"RealUserName", &OrderContact::realUserName, &OrderRememberFlags::realUserName},
    {"TelePhone", &OrderContact::telephone, &OrderRememberFlags::telephone},
    {"Address", &OrderContact::address, &OrderRememberFlags::address},
    {"QQ", &OrderContact::qq, &OrderRememberFlags::qq},
    {"WW", &OrderContact::ww, &OrderRememberFlags::ww},
};

}  // namespace

OrderContact LoadOrderContact(const TGlobalInfo& info) {
  OrderContact contact;
  IniFile ini;
  ini.Load(info.FConfigFilePath);
  // A key missing from the file reads as empty, because the default passed is an empty string.
  for (const IniField& field : kIniFields) contact.*field.value = ini.ReadString(kRunDataSection, field.key, "");
  // Clearing on a failed read leaves no text in the remark, whatever ReadTextFile may have put
  // there.
  if (!ReadTextFile(RemarkPath(info), contact.remark)) contact.remark.clear();
  return contact;
}

OrderRememberFlags RememberFlagsOf(const OrderContact& loaded) {
  OrderRememberFlags flags;
  // A field counts as remembered exactly when its loaded value is non-empty. For example, a
  // missing TelePhone key gives telephone = false.
  for (const IniField& field : kIniFields) flags.*field.flag = !(loaded.*field.value).empty();
  flags.remark = !loaded.remark.empty();
  return flags;
}

bool SaveOrderContact(const TGlobalInfo& info, const OrderContact& fields, const OrderRememberFlags& flags,
                      std::string& errorMsg) {
  IniFile ini;
  // Loading the file before writing the five keys keeps every other key of the config file as it
  // was.
  ini.Load(info.FConfigFilePath);
  for (const IniField& field : kIniFields)
    ini.WriteString(kRunDataSection, field.key, flags.*field.flag ? fields.*field.value : std::string());
  if (!ini.Save(info.FConfigFilePath)) {
    errorMsg = "cannot write " + info.FConfigFilePath;
    return false;
  }
  // The ini is saved before the remark, so a failed ini save leaves the remark file untouched. The
  // remark file always starts with kUtf8Bom, even when the body is empty because the remark is not
  // remembered.
  return WriteFileAtomically(RemarkPath(info), kUtf8Bom + (flags.remark ? fields.remark : std::string()), errorMsg);
}

ExportOrder ExportOrderOf(const TWorkInfo& work) {
  // Copies the work's fields one to one. KeepExportOrder writes the same ten fields back, so a
  // round trip leaves the work unchanged.
  return ExportOrder{.orderNo = work.ExportSaveOrderNo,
                     .memberName = work.userinfo,
                     .sizeName = work.SizeName,
                     .workName = work.saveBookName,
                     .contact = OrderContact{.realUserName = work.realusername,
                                             .telephone = work.tel,
                                             .address = work.address,
                                             .qq = work.QQ,
                                             .ww = work.WW,
                                             .remark = work.Remark}};
}

void KeepExportOrder(TWorkInfo& work, const ExportOrder& order) {
  work.ExportSaveOrderNo = order.orderNo;
  work.userinfo = order.memberName;
  work.SizeName = order.sizeName;
  work.saveBookName = order.workName;
  work.realusername = order.contact.realUserName;
  work.tel = order.contact.telephone;
  work.address = order.contact.address;
  work.QQ = order.contact.qq;
  work.WW = order.contact.ww;
  work.Remark = order.contact.remark;
}

bool CheckExportOrderNo(const std::string& orderNo, std::string& errorMsg) {
  // Only an empty or blank-only number is refused; the number itself is not trimmed or changed
  // here.
  if (!Trim(orderNo).empty()) return true;
  errorMsg = kEmptyOrderNoMessage;
  return false;
}

}  // namespace albumist
