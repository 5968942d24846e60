#pragma once
// /admin/faults: fault rules for reliability tests, answered only to this machine.
//   GET  /admin/faults                       lists the rules
//   POST /admin/faults?kind=&target=&status=&ms=&count=   adds one (kind: delay, fail, drop, soap-fault)
//   POST /admin/faults/clear                 removes them all
#include "router.h"
#include "shopcontext.h"

namespace albumist::shopd {

void RegisterAdminRoutes(Router& router, ShopContext& ctx);

}  // namespace albumist::shopd
