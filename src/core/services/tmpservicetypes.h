#pragma once
// Message types of the shop's template service (port type TmpServicesSoap). Element names and
// order are the wire contract; optional elements are Assignable, written only when assigned.
// Messages with a model class are that class (see soapmessage.h); what remains here has none:
// the request wrappers and the client configuration (the model's TClientConfig holds more).
#include <cstdint>
#include <string>

#include "model/catalogue.h"
#include "model/workmodel.h"
#include "services/soapmessage.h"

namespace albumist {

template <>
inline constexpr const char* soap::kWireTypeName<TBook> = "Book";
template <>
inline constexpr const char* soap::kWireTypeName<TProductsInfo> = "ProductsInfo";

namespace tmpsvc {

using soap::Assignable;
using Text = Assignable<std::string>;

// The service namespace (operation elements, message types, SOAP action), a configuration
// constant shared with the demo shop.
inline constexpr const char* kNamespace = "http://albumist.shop/TmpServices/";
inline constexpr soap::ServiceDescription kService{kNamespace, "TmpServices", "TmpServicesSoap12",
                                                   "/clientinterface/TmpServices.asmx?WSDL"};

// The book, page, font and catalogue messages are the model classes themselves (their property
// tables say which elements are optional); only their schema names differ here and there.
struct ClientConfig {
  static constexpr const char* kTypeName = "ClientConfig";
  Text Title;
  Text IndexPicUrl;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("Title", s.Title);
    v("IndexPicUrl", s.IndexPicUrl);
  }
};

// ---- Request wrappers: the operation element with its request elements, in order ----

struct GetTemplateRequest {
  static constexpr const char* kTypeName = "GetTemplate";
  int32_t tmpId = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("tmpId", s.tmpId);
  }
};

// Operations without request elements.
using soap::EmptyRequest;
inline constexpr char kGetSupFonts[] = "GetSupFonts";
inline constexpr char kGetProductList[] = "GetProductList";
inline constexpr char kGetClientConfig[] = "GetClientConfig";
using GetSupFontsRequest = EmptyRequest<kGetSupFonts>;
using GetProductListRequest = EmptyRequest<kGetProductList>;
using GetClientConfigRequest = EmptyRequest<kGetClientConfig>;

// CreateNewWork and CreateNewWorkAndAddToCart carry the same elements; CreateNewWorkAndPostOrder
// adds the delivery after them.
template <const char* Name>
struct NewWorkRequest {
  static constexpr const char* kTypeName = Name;
  TBook book;
  std::string wimg;
  std::string userTicket;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("book", s.book);
    v("wimg", s.wimg);
    v("userTicket", s.userTicket);
  }
};
inline constexpr char kCreateNewWork[] = "CreateNewWork";
inline constexpr char kCreateNewWorkAndAddToCart[] = "CreateNewWorkAndAddToCart";
inline constexpr char kCreateNewWorkAndPostOrder[] = "CreateNewWorkAndPostOrder";
using CreateNewWorkRequest = NewWorkRequest<kCreateNewWork>;
using CreateNewWorkAndAddToCartRequest = NewWorkRequest<kCreateNewWorkAndAddToCart>;

struct CreateNewWorkAndPostOrderRequest : NewWorkRequest<kCreateNewWorkAndPostOrder> {
  std::string ReceivePeople;
  std::string PostCode;
  std::string Phone;
  std::string Remark;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    NewWorkRequest::Fields(s, v);
    v("ReceivePeople", s.ReceivePeople);
    v("PostCode", s.PostCode);
    v("Phone", s.Phone);
    v("Remark", s.Remark);
  }
};

// WorkComplete and HttpUploadWorkComplete carry the same elements.
template <const char* Name>
struct WorkCompleteRequestOf {
  static constexpr const char* kTypeName = Name;
  int32_t wid = 0;
  std::string userTicket;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("wid", s.wid);
    v("userTicket", s.userTicket);
  }
};
inline constexpr char kWorkComplete[] = "WorkComplete";
inline constexpr char kHttpUploadWorkComplete[] = "HttpUploadWorkComplete";
using WorkCompleteRequest = WorkCompleteRequestOf<kWorkComplete>;
using HttpUploadWorkCompleteRequest = WorkCompleteRequestOf<kHttpUploadWorkComplete>;

}  // namespace tmpsvc

}  // namespace albumist
