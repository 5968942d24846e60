/*
 * Keeps a mutex-guarded list of fault rules and decides, per HTTP path or SOAP operation, which of
 * them fire. Rules are built by FaultRuleFromFields, either directly from the admin form or
 * through ParseFaultRule from "KIND=..." text, and are added with Add. Take and TakeSoapFault
 * consume them: each decrements the counts of the rules it uses and removes rules that reach zero.
 * Rules without a count (remaining -1) stay until Clear.
 */
#include "faults.h"

#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist::shopd {

using albumist::ParseInt32;

namespace {

bool TargetMatches(const std::string& target, const std::string& value) {
  if (target == "*") return true;
  if (!target.empty() && target.back() == '*')
    return albumist::StartsWith(albumist::ToLowerAscii(value), albumist::ToLowerAscii(target.substr(0, target.size() - 1)));
  return albumist::EqualsIgnoreCaseAscii(target, value);
}

// Consumes one hit of the rule; false when it has none left.
bool Hit(FaultRule& rule) {
  // A negative count means unlimited: it is never decremented and the rule always hits.
  if (rule.remaining == 0) return false;
  if (rule.remaining > 0) --rule.remaining;
  return true;
}

void DropSpent(std::vector<FaultRule>& rules) {
  // Only rules counted down to zero are removed; unlimited rules at -1 stay.
  std::erase_if(rules, [](const FaultRule& r) { return r.remaining == 0; });
}

}  // namespace

const char* FaultKindName(FaultRule::Kind kind) {
  switch (kind) {
    case FaultRule::Kind::Delay: return "delay";
    case FaultRule::Kind::Fail: return "fail";
    case FaultRule::Kind::Drop: return "drop";
    case FaultRule::Kind::SoapFault: return "soap-fault";
  }
  return "";
}

void FaultInjector::Add(const FaultRule& rule) {
  std::lock_guard lock(mutex);
  rules.push_back(rule);
}

void FaultInjector::Clear() {
  std::lock_guard lock(mutex);
  rules.clear();
}

std::vector<FaultRule> FaultInjector::Rules() const {
  std::lock_guard lock(mutex);
  return rules;
}

FaultAction FaultInjector::Take(const std::string& path) {
  std::lock_guard lock(mutex);
  FaultAction action;
  for (auto& rule : rules) {
    // SOAP-fault rules are left to TakeSoapFault and keep their counts here.
    if (rule.kind == FaultRule::Kind::SoapFault || !TargetMatches(rule.target, path)) continue;
    switch (rule.kind) {
      case FaultRule::Kind::Delay:
        // Delays add up. Two matching rules of 300 and 200 ms give 500 ms, and each uses one hit.
        if (Hit(rule)) action.delayMs += rule.delayMs;
        break;
      case FaultRule::Kind::Fail:
        // At most one fail or drop is chosen per request: the first matching one in list order.
        // Later fail or drop rules are skipped without using a hit.
        if (!action.failStatus && !action.drop && Hit(rule)) action.failStatus = rule.status;
        break;
      case FaultRule::Kind::Drop:
        if (!action.failStatus && !action.drop && Hit(rule)) action.drop = true;
        break;
      case FaultRule::Kind::SoapFault: break;
    }
  }
  // This runs under the same lock, so a rule used up here is gone before the next request looks.
  DropSpent(rules);
  return action;
}

bool FaultInjector::TakeSoapFault(const std::string& operation) {
  std::lock_guard lock(mutex);
  bool fault = false;
  // Only the first matching rule with hits left is used. The loop stops there, so later rules keep
  // their counts.
  for (auto& rule : rules)
    if (rule.kind == FaultRule::Kind::SoapFault && TargetMatches(rule.target, operation) && Hit(rule)) {
      fault = true;
      break;
    }
  DropSpent(rules);
  return fault;
}

bool FaultRuleFromFields(const std::string& kind, const std::string& target, const std::string& status,
                         const std::string& ms, const std::string& count, FaultRule& rule, std::string& errorMsg) {
  // The rule is reset first, so fields a kind does not use keep their defaults: status 500, delay
  // 0, no limit.
  rule = FaultRule{};
  if (kind == "delay") rule.kind = FaultRule::Kind::Delay;
  else if (kind == "fail") rule.kind = FaultRule::Kind::Fail;
  else if (kind == "drop") rule.kind = FaultRule::Kind::Drop;
  else if (kind == "soap-fault" || kind == "soapfault") rule.kind = FaultRule::Kind::SoapFault;
  else {
    errorMsg = "unknown fault kind '" + kind + "' (delay, fail, drop, soap-fault)";
    return false;
  }
  if (target.empty()) {
    errorMsg = "a fault needs a path or an operation ('*' for all)";
    return false;
  }
  rule.target = target;
  if (rule.kind == FaultRule::Kind::Fail) {
    auto s = ParseInt32(status);
    if (!s || *s < 400 || *s > 599) {
      errorMsg = "a failing answer needs a status from 400 to 599";
      return false;
    }
    rule.status = *s;
  }
  if (rule.kind == FaultRule::Kind::Delay) {
    auto d = ParseInt32(ms);
    if (!d || *d < 0 || *d > 600000) {
      errorMsg = "a delay needs milliseconds from 0 to 600000";
      return false;
    }
    rule.delayMs = *d;
  }
  // An empty count leaves remaining at -1, an unlimited rule. Zero or negative counts are refused.
  if (!count.empty()) {
    auto c = ParseInt32(count);
    if (!c || *c < 1) {
      errorMsg = "the count of a fault must be a positive number";
      return false;
    }
    rule.remaining = *c;
  }
  return true;
}

bool ParseFaultRule(const std::string& ruleText, FaultRule& rule, std::string& errorMsg) {
  auto eq = ruleText.find('=');
  if (eq == std::string::npos) {
    errorMsg = "fault '" + ruleText + "' is not KIND=...";
    return false;
  }
  std::string kind = ruleText.substr(0, eq);
  // The text after "=" is split on ":". For example, "fail=/getImg.ashx:503:2" gives target
  // "/getImg.ashx", status "503" and count "2". In "drop=/x:1" the second part is the count.
  auto parts = albumist::Split(ruleText.substr(eq + 1), ':');
  std::string target = parts.empty() ? "" : parts[0];
  std::string status, ms, count;
  if (kind == "fail") {
    status = parts.size() > 1 ? parts[1] : "";
    count = parts.size() > 2 ? parts[2] : "";
  } else if (kind == "delay") {
    ms = parts.size() > 1 ? parts[1] : "";
    count = parts.size() > 2 ? parts[2] : "";
  } else {
    // Unknown kinds also end here and are refused by FaultRuleFromFields with its own message.
    count = parts.size() > 1 ? parts[1] : "";
  }
  return FaultRuleFromFields(kind, target, status, ms, count, rule, errorMsg);
}

std::string DescribeFaultRule(const FaultRule& rule) {
  std::string text = std::string(FaultKindName(rule.kind)) + " " + rule.target;
  if (rule.kind == FaultRule::Kind::Fail) text += " status " + std::to_string(rule.status);
  if (rule.kind == FaultRule::Kind::Delay) text += " " + std::to_string(rule.delayMs) + " ms";
  // Yields, for example, "fail /getImg.ashx status 503 (2 left)" or "delay * 500 ms (every
  // request)".
  text += rule.remaining < 0 ? " (every request)" : " (" + std::to_string(rule.remaining) + " left)";
  return text;
}

}  // namespace albumist::shopd
