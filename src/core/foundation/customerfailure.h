#pragma once
// A failure as the customer is told it, in their words, while the technical detail (a library's
// message, a path, a system error) goes to the day log. Every flow that turns a technical failure
// into a dialog text goes through here, so no dialog shows a system message.
#include <string>

#include "foundation/log.h"

namespace albumist {

// errorMsg := customerText; with a detail, "<customerText>，原因：<detail>" goes to the log.
// Returns false, so that a failing step can end with `return FailForCustomer(...)`.
bool FailForCustomer(const DayLog& log, const std::string& customerText, const std::string& detail,
                     std::string& errorMsg);

}  // namespace albumist
