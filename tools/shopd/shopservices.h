#pragma once
// The shop's three SOAP 1.2 services on the core's wire types: the template service, the
// printing service and the account service, each with its service description (GET ?WSDL).
#include "router.h"
#include "sampledata.h"
#include "shopcontext.h"

namespace albumist::shopd {

inline constexpr const char* kTemplateServicePaths[] = {"/TmpServices.asmx", "/clientinterface/TmpServices.asmx"};
inline constexpr const char* kAccountServicePath = "/ClientLoginService/RegService.asmx";
inline constexpr const char* kPrintingServicePath = "/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx";

void RegisterServiceRoutes(Router& router, ShopContext& ctx, const ShopData& data);

// Lower-case bare file names of the photos a work's frames hold, each once, in first-seen order.
std::vector<std::string> PhotoNamesOf(const TBook& book);

}  // namespace albumist::shopd
