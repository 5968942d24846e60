#include "adminroutes.h"

#include "app/textutils.h"
#include "httpfiles.h"

namespace shopd {

namespace {

bool fromLoopback(const httplib::Request& req) {
  return albumist::StartsWith(req.remote_addr, "127.") || req.remote_addr == "::1" ||
         req.remote_addr == "::ffff:127.0.0.1";
}

std::string listRules(const ShopContext& ctx) {
  std::string text;
  for (const auto& rule : ctx.faults.rules()) text += DescribeFaultRule(rule) + "\n";
  return text.empty() ? "no faults\n" : text;
}

}  // namespace

void RegisterAdminRoutes(Router& router, ShopContext& ctx) {
  router.get("/admin/faults", [&ctx](const auto& req, auto& res) {
    if (!fromLoopback(req)) return SendText(res, 403, "forbidden");
    SendText(res, 200, listRules(ctx));
  });
  router.post("/admin/faults", [&ctx](const auto& req, auto& res) {
    if (!fromLoopback(req)) return SendText(res, 403, "forbidden");
    std::string target = req.get_param_value("target");
    if (target.empty()) target = req.get_param_value("path");
    if (target.empty()) target = req.get_param_value("operation");
    FaultRule rule;
    std::string error;
    if (!FaultRuleFromFields(req.get_param_value("kind"), target, req.get_param_value("status"),
                             req.get_param_value("ms"), req.get_param_value("count"), rule, error))
      return SendText(res, 400, error + "\n");
    ctx.faults.add(rule);
    SendText(res, 200, listRules(ctx));
  });
  router.post("/admin/faults/clear", [&ctx](const auto& req, auto& res) {
    if (!fromLoopback(req)) return SendText(res, 403, "forbidden");
    ctx.faults.clear();
    SendText(res, 200, listRules(ctx));
  });
}

}  // namespace shopd
