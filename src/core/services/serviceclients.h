/*
 * Three client classes of one shape: a SoapClient member bound to the service description from the
 * matching types header, built from the useWsdl flag and the address, and one method per operation
 * that forwards to it. Every method takes its inputs, an output reference and an error string, and
 * returns whether the call succeeded. Soap() hands out the member so a caller can resolve the
 * endpoint up front or read it afterwards. The factories return each client on the heap, owned by
 * the caller.
 */
#pragma once
// Clients of the shop's three SOAP services, one method per operation. A client is created for
// one client operation; its service description is fetched on the first call. Every method
// returns false with the failure's message instead of throwing.
#include <cstdint>
#include <memory>
#include <string>

#include "services/accountservicetypes.h"
#include "services/printservicetypes.h"
#include "services/soapclient.h"
#include "services/tmpservicetypes.h"

namespace albumist {

// Client of the template service; the operation each method calls is taken from its request type's
// name, not from the method name.
class TmpServicesSoap {
 public:
  // The address moves into the SoapClient, which swaps an empty one for the default path on the
  // demo shop host.
  TmpServicesSoap(bool useWsdl, std::string address) : soap(tmpsvc::kService, useWsdl, std::move(address)) {}

  bool GetTemplate(int32_t tmpId, TBook& result, std::string& errorMsg);
  bool GetSupFonts(TMObjectList<p_supFonts>& result, std::string& errorMsg);
  bool CreateNewWork(const TBook& book, const std::string& wimg, const std::string& userTicket,
                     int32_t& result, std::string& errorMsg);
  bool CreateNewWorkAndAddToCart(const TBook& book, const std::string& wimg, const std::string& userTicket,
                                 int32_t& result, std::string& errorMsg);
  bool CreateNewWorkAndPostOrder(const tmpsvc::CreateNewWorkAndPostOrderRequest& request, int32_t& result,
                                 std::string& errorMsg);
  bool WorkComplete(int32_t wid, const std::string& userTicket, std::string& result, std::string& errorMsg);
  bool HttpUploadWorkComplete(int32_t wid, const std::string& userTicket, std::string& result, std::string& errorMsg);
  bool GetProductList(TProductsInfo& result, std::string& errorMsg);
  bool GetClientConfig(tmpsvc::ClientConfig& result, std::string& errorMsg);

  // Mutable access, so ResolveEndpoint can be called before any operation to report an unreachable
  // service early; the reference is valid only while this client lives.
  soap::SoapClient& Soap() { return soap; }

 private:
  // Keeps the resolved endpoint after the first successful call, so later calls on the same client
  // skip the description.
  soap::SoapClient soap;
};

// Client of the printing service, shaped like TmpServicesSoap but bound to the printing service's
// description.
class PrintingClientServicesSoap {
 public:
  PrintingClientServicesSoap(bool useWsdl, std::string address)
      : soap(printsvc::kService, useWsdl, std::move(address)) {}

  bool SavePrintingOrder(const TPrintingOrder& order, const std::string& userTicket, std::string& result,
                         std::string& errorMsg);
  bool SavePrintingOrderComplete(const std::string& keys, const std::string& rarId, const std::string& userTicket,
                                 std::string& result, std::string& errorMsg);

  soap::SoapClient& Soap() { return soap; }

 private:
  soap::SoapClient soap;
};

// Client of the account service, bound to the account service's description.
class RegServiceSoap {
 public:
  RegServiceSoap(bool useWsdl, std::string address) : soap(regsvc::kService, useWsdl, std::move(address)) {}

  bool GetOnce(std::string& result, std::string& errorMsg);
  bool AuthUser(const std::string& userName, const std::string& password, regsvc::ClientUser& result,
                std::string& errorMsg);
  bool ClientUserReg(const regsvc::ClientUserRegRequest& request, std::string& result, std::string& errorMsg);

  soap::SoapClient& Soap() { return soap; }

 private:
  soap::SoapClient soap;
};

// With `useWsdl` the address is the service description; an empty address means the built-in
// default.
std::unique_ptr<TmpServicesSoap> CreateTemplateServiceClient(bool useWsdl, const std::string& address);
// Same contract as CreateTemplateServiceClient, for the printing and account services.
std::unique_ptr<PrintingClientServicesSoap> CreatePrintingServiceClient(bool useWsdl, const std::string& address);
std::unique_ptr<RegServiceSoap> CreateAccountServiceClient(bool useWsdl, const std::string& address);

}  // namespace albumist
