/*
 * Each client method fills the request message of its operation from its arguments and passes it,
 * with the caller's result and error string, to its SoapClient's Call, returning what Call
 * returns; nothing here checks or retries. Requests are built in three ways: field by field, as a
 * braced aggregate whose member order must match the request type, or taken whole from the caller.
 * The factory functions only construct a client; no network traffic happens until the first call
 * resolves the endpoint.
 */
#include "services/serviceclients.h"

namespace albumist {

// The answer is read straight into the caller's TBook, so when a value does not convert, false
// comes back with result filled only as far as the answer went.
bool TmpServicesSoap::GetTemplate(int32_t tmpId, TBook& result, std::string& errorMsg) {
  tmpsvc::GetTemplateRequest request;
  request.tmpId = tmpId;
  return soap.Call(request, result, errorMsg);
}

// The request type has no members; the braced temporary lives until Call returns.
bool TmpServicesSoap::GetSupFonts(TMObjectList<p_supFonts>& result, std::string& errorMsg) {
  return soap.Call(tmpsvc::GetSupFontsRequest{}, result, errorMsg);
}

bool TmpServicesSoap::CreateNewWork(const TBook& book, const std::string& wimg,
                                    const std::string& userTicket, int32_t& result, std::string& errorMsg) {
  tmpsvc::CreateNewWorkRequest request;
  // The book goes into the request's book member through AssignObject; wimg and userTicket are
  // sent as given, and the int32 answer lands in result.
  AssignObject(request.book, book);
  request.wimg = wimg;
  request.userTicket = userTicket;
  return soap.Call(request, result, errorMsg);
}

// Same request shape as CreateNewWork, but the operation name comes from this request type, so the
// SOAP action and the expected response element differ.
bool TmpServicesSoap::CreateNewWorkAndAddToCart(const TBook& book, const std::string& wimg,
                                                const std::string& userTicket, int32_t& result,
                                                std::string& errorMsg) {
  tmpsvc::CreateNewWorkAndAddToCartRequest request;
  AssignObject(request.book, book);
  request.wimg = wimg;
  request.userTicket = userTicket;
  return soap.Call(request, result, errorMsg);
}

// The request is passed through untouched; filling every field, including the user ticket, is the
// caller's job.
bool TmpServicesSoap::CreateNewWorkAndPostOrder(const tmpsvc::CreateNewWorkAndPostOrderRequest& request,
                                                int32_t& result, std::string& errorMsg) {
  return soap.Call(request, result, errorMsg);
}

bool TmpServicesSoap::WorkComplete(int32_t wid, const std::string& userTicket, std::string& result,
                                   std::string& errorMsg) {
  // Aggregate order is wid then userTicket; the request type's member order decides which value
  // goes where.
  return soap.Call(tmpsvc::WorkCompleteRequest{wid, userTicket}, result, errorMsg);
}

bool TmpServicesSoap::HttpUploadWorkComplete(int32_t wid, const std::string& userTicket, std::string& result,
                                             std::string& errorMsg) {
  // Same arguments as WorkComplete, sent under the other request type's operation name.
  return soap.Call(tmpsvc::HttpUploadWorkCompleteRequest{wid, userTicket}, result, errorMsg);
}

bool TmpServicesSoap::GetProductList(TProductsInfo& result, std::string& errorMsg) {
  return soap.Call(tmpsvc::GetProductListRequest{}, result, errorMsg);
}

bool TmpServicesSoap::GetClientConfig(tmpsvc::ClientConfig& result, std::string& errorMsg) {
  return soap.Call(tmpsvc::GetClientConfigRequest{}, result, errorMsg);
}

bool PrintingClientServicesSoap::SavePrintingOrder(const TPrintingOrder& order,
                                                   const std::string& userTicket, std::string& result,
                                                   std::string& errorMsg) {
  printsvc::SavePrintingOrderRequest request;
  // The local order goes into the request's pOrder member through AssignObject before the ticket
  // is set.
  AssignObject(request.pOrder, order);
  request.userTicket = userTicket;
  return soap.Call(request, result, errorMsg);
}

bool PrintingClientServicesSoap::SavePrintingOrderComplete(const std::string& keys, const std::string& rarId,
                                                           const std::string& userTicket, std::string& result,
                                                           std::string& errorMsg) {
  // All three members are strings, so the braced order keys, rarId, userTicket must follow the
  // request type's member order; a mismatch still compiles and sends the values under the wrong
  // names.
  return soap.Call(printsvc::SavePrintingOrderCompleteRequest{keys, rarId, userTicket}, result, errorMsg);
}

// Takes no arguments; the single string answer lands in result.
bool RegServiceSoap::GetOnce(std::string& result, std::string& errorMsg) {
  return soap.Call(regsvc::GetOnceRequest{}, result, errorMsg);
}

bool RegServiceSoap::AuthUser(const std::string& userName, const std::string& password,
                              regsvc::ClientUser& result, std::string& errorMsg) {
  // userName and password go into the request exactly as passed; any preparation of them is left
  // to the caller.
  return soap.Call(regsvc::AuthUserRequest{userName, password}, result, errorMsg);
}

bool RegServiceSoap::ClientUserReg(const regsvc::ClientUserRegRequest& request, std::string& result,
                                   std::string& errorMsg) {
  return soap.Call(request, result, errorMsg);
}

// Each factory only constructs; an empty address is replaced by the default inside the SoapClient
// constructor, and with useWsdl the description is fetched on the first call.
std::unique_ptr<TmpServicesSoap> CreateTemplateServiceClient(bool useWsdl, const std::string& address) {
  return std::make_unique<TmpServicesSoap>(useWsdl, address);
}

std::unique_ptr<PrintingClientServicesSoap> CreatePrintingServiceClient(bool useWsdl, const std::string& address) {
  return std::make_unique<PrintingClientServicesSoap>(useWsdl, address);
}

std::unique_ptr<RegServiceSoap> CreateAccountServiceClient(bool useWsdl, const std::string& address) {
  return std::make_unique<RegServiceSoap>(useWsdl, address);
}

}  // namespace albumist
