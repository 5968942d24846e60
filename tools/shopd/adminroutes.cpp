/*
 * Serves the fault-injection admin endpoints. Each handler first answers 403 to any request not
 * from a loopback address. It then lists, adds or clears rules in the shared ctx.faults and
 * answers with the resulting list as plain text.
 */
#include "adminroutes.h"

#include "foundation/textutils.h"
#include "httpfiles.h"

namespace albumist::shopd {

namespace {

bool FromLoopback(const httplib::Request& req) {
  return albumist::StartsWith(req.remote_addr, "127.") || req.remote_addr == "::1" ||
         req.remote_addr == "::ffff:127.0.0.1";
}

// Rules() returns a copy taken under the injector's lock, so the listing is a snapshot. An empty
// list is reported as "no faults".
std::string ListRules(const ShopContext& ctx) {
  std::string text;
  for (const auto& rule : ctx.faults.Rules()) text += DescribeFaultRule(rule) + "\n";
  return text.empty() ? "no faults\n" : text;
}

}  // namespace

void RegisterAdminRoutes(Router& router, ShopContext& ctx) {
  router.Get("/admin/faults", [&ctx](const auto& req, auto& res) {
    if (!FromLoopback(req)) return SendText(res, 403, "forbidden");
    SendText(res, 200, ListRules(ctx));
  });
  router.Post("/admin/faults", [&ctx](const auto& req, auto& res) {
    if (!FromLoopback(req)) return SendText(res, 403, "forbidden");
    // The target may come under three parameter names, and the first non-empty one wins. For
    // example, path=/x together with operation=Y yields "/x".
    std::string target = req.get_param_value("target");
    if (target.empty()) target = req.get_param_value("path");
    if (target.empty()) target = req.get_param_value("operation");
    FaultRule rule;
    std::string errorMsg;
    // Parsing and range checks are shared with the command line. A refusal answers 400 with the
    // reason and adds no rule.
    if (!FaultRuleFromFields(req.get_param_value("kind"), target, req.get_param_value("status"),
                             req.get_param_value("ms"), req.get_param_value("count"), rule, errorMsg))
      return SendText(res, 400, errorMsg + "\n");
    ctx.faults.Add(rule);
    SendText(res, 200, ListRules(ctx));
  });
  router.Post("/admin/faults/clear", [&ctx](const auto& req, auto& res) {
    if (!FromLoopback(req)) return SendText(res, 403, "forbidden");
    ctx.faults.Clear();
    SendText(res, 200, ListRules(ctx));
  });
}

}  // namespace albumist::shopd
