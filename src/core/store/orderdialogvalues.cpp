#include "store/orderdialogvalues.h"

#include "app/fileutils.h"
#include "app/inifile.h"
#include "app/textutils.h"
#include "services/rememberedlogin.h"

namespace albumist {
namespace {

std::string RemarkPath(const TGlobalInfo& info) { return info.Folders().config + kRemarkFileName; }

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
  for (const IniField& field : kIniFields) contact.*field.value = ini.ReadString(kRunDataSection, field.key, "");
  if (!ReadTextFile(RemarkPath(info), contact.remark)) contact.remark.clear();
  return contact;
}

OrderRememberFlags RememberFlagsOf(const OrderContact& loaded) {
  OrderRememberFlags flags;
  for (const IniField& field : kIniFields) flags.*field.flag = !(loaded.*field.value).empty();
  flags.remark = !loaded.remark.empty();
  return flags;
}

bool SaveOrderContact(const TGlobalInfo& info, const OrderContact& fields, const OrderRememberFlags& flags,
                      std::string& errorMsg) {
  IniFile ini;
  ini.Load(info.FConfigFilePath);
  for (const IniField& field : kIniFields)
    ini.WriteString(kRunDataSection, field.key, flags.*field.flag ? fields.*field.value : std::string());
  if (!ini.Save(info.FConfigFilePath)) {
    errorMsg = "cannot write " + info.FConfigFilePath;
    return false;
  }
  return WriteFileAtomically(RemarkPath(info), kUtf8Bom + (flags.remark ? fields.remark : std::string()), errorMsg);
}

bool CheckExportOrderNo(const std::string& orderNo, std::string& errorMsg) {
  if (!Trim(orderNo).empty()) return true;
  errorMsg = kEmptyOrderNoMessage;
  return false;
}

}  // namespace albumist
