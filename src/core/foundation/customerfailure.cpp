/*
 * Sets errorMsg to the customer's text and logs it with the technical detail, but only when a
 * detail exists.
 */
#include "foundation/customerfailure.h"

namespace albumist {

bool FailForCustomer(const DayLog& log, const std::string& customerText, const std::string& detail,
                     std::string& errorMsg) {
  errorMsg = customerText;
  if (!detail.empty()) WriteLog(log, customerText + "，原因：" + detail);
  return false;
}

}  // namespace albumist
