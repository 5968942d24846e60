/*
 * Declares the printing service's address and its two request messages. Each request gives its
 * wire type in kTypeName and lists its fields in Fields, which calls `v` once per member with that
 * member's wire name, in the order written. The kWireTypeName specialization lets a TPrintingOrder
 * field travel under the type name "PrintingOrder".
 */
#pragma once
// Message types of the shop's printing service (port type PrintingClientServicesSoap).
#include <cstdint>
#include <string>

#include "model/printingorder.h"
#include "services/soapmessage.h"

namespace albumist {

// The order and its prints are the model classes TPrintingOrder and PrintingElement.
template <>
inline constexpr const char* soap::kWireTypeName<TPrintingOrder> = "PrintingOrder";

namespace printsvc {

inline constexpr const char* kNamespace = "http://albumist.shop/PrintingClientServices/";
inline constexpr soap::ServiceDescription kService{kNamespace, "PrintingClientServices",
                                                   "PrintingClientServicesSoap12",
                                                   "/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx?WSDL"};

struct SavePrintingOrderRequest {
  static constexpr const char* kTypeName = "SavePrintingOrder";
  TPrintingOrder pOrder;
  std::string userTicket;
  // S is deduced at each call, so one field list can visit both a const request and a mutable one.
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("pOrder", s.pOrder);
    v("userTicket", s.userTicket);
  }
};

struct SavePrintingOrderCompleteRequest {
  static constexpr const char* kTypeName = "SavePrintingOrderComplete";
  std::string keys;
  std::string rarId;
  std::string userTicket;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("keys", s.keys);
    v("rarId", s.rarId);
    v("userTicket", s.userTicket);
  }
};

}  // namespace printsvc

}  // namespace albumist
