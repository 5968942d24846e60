#pragma once
// Faults on purpose, for reliability tests of the client: slow answers, error statuses, dropped
// connections and SOAP faults. Rules come from the command line or from the loopback-only
// admin endpoint; each rule may be limited to a number of requests.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace albumist::shopd {

struct FaultRule {
  enum class Kind { Delay, Fail, Drop, SoapFault };
  Kind kind = Kind::Fail;
  // A request path ("/getImg.ashx", compared without letter case), a prefix ending in "*", or
  // "*" for every path; for SOAP faults the operation name (or "*").
  std::string target;
  int status = 500;   // Fail
  int delayMs = 0;    // Delay
  int remaining = -1; // requests still to hit; -1 means no limit
};

const char* FaultKindName(FaultRule::Kind kind);

// What to do with one request.
struct FaultAction {
  int delayMs = 0;
  std::optional<int> failStatus;
  bool drop = false;
};

class FaultInjector {
 public:
  void Add(const FaultRule& rule);
  void Clear();
  std::vector<FaultRule> Rules() const;

  // Consumes one hit of every rule that matches the path.
  FaultAction Take(const std::string& path);
  // True (consuming one hit) when the operation is to answer with a SOAP fault.
  bool TakeSoapFault(const std::string& operation);

 private:
  mutable std::mutex mutex;
  std::vector<FaultRule> rules;
};

// Command-line forms: "delay=PATH:MS[:COUNT]", "fail=PATH:STATUS[:COUNT]", "drop=PATH[:COUNT]",
// "soap-fault=OPERATION[:COUNT]".
bool ParseFaultRule(const std::string& ruleText, FaultRule& rule, std::string& errorMsg);
// The admin endpoint's form: kind, target (or path / operation), status, ms, count.
bool FaultRuleFromFields(const std::string& kind, const std::string& target, const std::string& status,
                         const std::string& ms, const std::string& count, FaultRule& rule, std::string& errorMsg);
std::string DescribeFaultRule(const FaultRule& rule);

}  // namespace albumist::shopd
