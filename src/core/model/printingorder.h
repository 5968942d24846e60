#pragma once
// A photo-print order: one element per photo and print size, as the photo-print designer
// describes it.
#include <cstdint>
#include <string>

#include "model/persistent.h"

namespace albumist {

class PrintingElement : public TMPersistent {
  ALB_PERSISTENT(PrintingElement, TMPersistent)
 public:
  std::string PhotoId;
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
  std::string Paper;
  std::string ProdName;
  int32_t ProdID = 0;
  std::string ProdPixelString;
  double Rotate = 0;
  int32_t BuyNum = 0;
  bool PixelFullFill = false;
  bool IsCut = false;
  bool isSelected = false;
};

class TPrintingOrder : public TMPersistent {
  ALB_PERSISTENT(TPrintingOrder, TMPersistent)
 public:
  TMObjectList<PrintingElement> Printings;
};

// Brings the designer's order XML into the stored layout (root "PrintingOrder": text children
// copied, the entries of "Printings" renamed "PrintingElement" with only their text fields)
// and reads it into the order. False with the reason on malformed XML or a value that does
// not convert; the order keeps what was read until then.
bool LoadPrintingOrder(const std::string& designerXml, TPrintingOrder& order, std::string& errorMsg);

}  // namespace albumist
