#include "faults.h"

#include "app/textutils.h"

namespace shopd {

using albumist::ParseInt32;

namespace {

bool targetMatches(const std::string& target, const std::string& value) {
  if (target == "*") return true;
  if (!target.empty() && target.back() == '*')
    return albumist::StartsWith(albumist::ToLowerAscii(value), albumist::ToLowerAscii(target.substr(0, target.size() - 1)));
  return albumist::EqualsIgnoreCaseAscii(target, value);
}

// Consumes one hit of the rule; false when it has none left.
bool hit(FaultRule& rule) {
  if (rule.remaining == 0) return false;
  if (rule.remaining > 0) --rule.remaining;
  return true;
}

void dropSpent(std::vector<FaultRule>& rules) {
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

void FaultInjector::add(const FaultRule& rule) {
  std::lock_guard lock(mutex_);
  rules_.push_back(rule);
}

void FaultInjector::clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

std::vector<FaultRule> FaultInjector::rules() const {
  std::lock_guard lock(mutex_);
  return rules_;
}

FaultAction FaultInjector::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  FaultAction action;
  for (auto& rule : rules_) {
    if (rule.kind == FaultRule::Kind::SoapFault || !targetMatches(rule.target, path)) continue;
    switch (rule.kind) {
      case FaultRule::Kind::Delay:
        if (hit(rule)) action.delayMs += rule.delayMs;
        break;
      case FaultRule::Kind::Fail:
        if (!action.failStatus && !action.drop && hit(rule)) action.failStatus = rule.status;
        break;
      case FaultRule::Kind::Drop:
        if (!action.failStatus && !action.drop && hit(rule)) action.drop = true;
        break;
      case FaultRule::Kind::SoapFault: break;
    }
  }
  dropSpent(rules_);
  return action;
}

bool FaultInjector::takeSoapFault(const std::string& operation) {
  std::lock_guard lock(mutex_);
  bool fault = false;
  for (auto& rule : rules_)
    if (rule.kind == FaultRule::Kind::SoapFault && targetMatches(rule.target, operation) && hit(rule)) {
      fault = true;
      break;
    }
  dropSpent(rules_);
  return fault;
}

bool FaultRuleFromFields(const std::string& kind, const std::string& target, const std::string& status,
                         const std::string& ms, const std::string& count, FaultRule& rule, std::string& ErrorMsg) {
  rule = FaultRule{};
  if (kind == "delay") rule.kind = FaultRule::Kind::Delay;
  else if (kind == "fail") rule.kind = FaultRule::Kind::Fail;
  else if (kind == "drop") rule.kind = FaultRule::Kind::Drop;
  else if (kind == "soap-fault" || kind == "soapfault") rule.kind = FaultRule::Kind::SoapFault;
  else {
    ErrorMsg = "unknown fault kind '" + kind + "' (delay, fail, drop, soap-fault)";
    return false;
  }
  if (target.empty()) {
    ErrorMsg = "a fault needs a path or an operation ('*' for all)";
    return false;
  }
  rule.target = target;
  if (rule.kind == FaultRule::Kind::Fail) {
    auto s = ParseInt32(status);
    if (!s || *s < 400 || *s > 599) {
      ErrorMsg = "a failing answer needs a status from 400 to 599";
      return false;
    }
    rule.status = *s;
  }
  if (rule.kind == FaultRule::Kind::Delay) {
    auto d = ParseInt32(ms);
    if (!d || *d < 0 || *d > 600000) {
      ErrorMsg = "a delay needs milliseconds from 0 to 600000";
      return false;
    }
    rule.delayMs = *d;
  }
  if (!count.empty()) {
    auto c = ParseInt32(count);
    if (!c || *c < 1) {
      ErrorMsg = "the count of a fault must be a positive number";
      return false;
    }
    rule.remaining = *c;
  }
  return true;
}

bool ParseFaultRule(const std::string& ruleText, FaultRule& rule, std::string& ErrorMsg) {
  auto eq = ruleText.find('=');
  if (eq == std::string::npos) {
    ErrorMsg = "fault '" + ruleText + "' is not KIND=...";
    return false;
  }
  std::string kind = ruleText.substr(0, eq);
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
    count = parts.size() > 1 ? parts[1] : "";
  }
  return FaultRuleFromFields(kind, target, status, ms, count, rule, ErrorMsg);
}

std::string DescribeFaultRule(const FaultRule& rule) {
  std::string text = std::string(FaultKindName(rule.kind)) + " " + rule.target;
  if (rule.kind == FaultRule::Kind::Fail) text += " status " + std::to_string(rule.status);
  if (rule.kind == FaultRule::Kind::Delay) text += " " + std::to_string(rule.delayMs) + " ms";
  text += rule.remaining < 0 ? " (every request)" : " (" + std::to_string(rule.remaining) + " left)";
  return text;
}

}  // namespace shopd
