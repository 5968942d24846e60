#pragma once
// Message types of the shop's printing service (port type PrintingClientServicesSoap).
#include <cstdint>
#include <string>

#include "services/soapmessage.h"

namespace albumist::printsvc {

using soap::Assignable;
using soap::WireList;
using Text = Assignable<std::string>;

inline constexpr const char* kNamespace = "http://albumist.shop/PrintingClientServices/";
inline constexpr soap::ServiceDescription kService{kNamespace, "PrintingClientServices",
                                                   "PrintingClientServicesSoap12",
                                                   "/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx?WSDL"};

// One print.
struct PrintingElement {
  static constexpr const char* kTypeName = "PrintingElement";
  Text PhotoId;
  double PhotoPixelWidth = 0;
  double PhotoPixelHeight = 0;
  int32_t PrintingSizeId = 0;
  double PrintingX = 0;
  double PrintingY = 0;
  double PrintingPixelWidth = 0;
  double PrintingPixelHeight = 0;
  double PrintingScale = 0;
  double CutX = 0;
  double CutY = 0;
  double CutW = 0;
  double CutH = 0;
  bool Fuzzy = false;
  Text Paper;
  Text ProdName;
  int32_t ProdID = 0;
  Text ProdPixelString;
  double Rotate = 0;
  int32_t BuyNum = 0;
  bool PixelFullFill = false;
  bool IsCut = false;
  bool isSelected = false;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("PhotoId", s.PhotoId);
    v("PhotoPixelWidth", s.PhotoPixelWidth);
    v("PhotoPixelHeight", s.PhotoPixelHeight);
    v("PrintingSizeId", s.PrintingSizeId);
    v("PrintingX", s.PrintingX);
    v("PrintingY", s.PrintingY);
    v("PrintingPixelWidth", s.PrintingPixelWidth);
    v("PrintingPixelHeight", s.PrintingPixelHeight);
    v("PrintingScale", s.PrintingScale);
    v("CutX", s.CutX);
    v("CutY", s.CutY);
    v("CutW", s.CutW);
    v("CutH", s.CutH);
    v("Fuzzy", s.Fuzzy);
    v("Paper", s.Paper);
    v("ProdName", s.ProdName);
    v("ProdID", s.ProdID);
    v("ProdPixelString", s.ProdPixelString);
    v("Rotate", s.Rotate);
    v("BuyNum", s.BuyNum);
    v("PixelFullFill", s.PixelFullFill);
    v("IsCut", s.IsCut);
    v("isSelected", s.isSelected);
  }
};

struct PrintingOrder {
  static constexpr const char* kTypeName = "PrintingOrder";
  Assignable<WireList<PrintingElement>> Printings;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("Printings", s.Printings);
  }
};

struct SavePrintingOrderRequest {
  static constexpr const char* kTypeName = "SavePrintingOrder";
  PrintingOrder pOrder;
  std::string userTicket;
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

}  // namespace albumist::printsvc
