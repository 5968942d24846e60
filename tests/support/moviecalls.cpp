/*
 * Builds the texts a designer page sends: movie calls as invoke XML, and photo-print orders
 * written through the XML persistence.
 */
#include "moviecalls.h"

#include <gtest/gtest.h>

#include "foundation/xmlutils.h"
#include "model/xmlpersistent.h"

namespace albumist::test {

std::string Invoke(const std::string& name, const std::vector<std::string>& texts) {
  std::string request = "<invoke name=\"" + name + "\" returntype=\"xml\"><arguments>";
  for (const auto& text : texts) {
    request += "<string>";
    // Each argument text is escaped by AppendXmlText. The name is inserted as given.
    AppendXmlText(request, text);
    request += "</string>";
  }
  return request + "</arguments></invoke>";
}

void AddPrints(TPrintingOrder& order, const std::vector<std::string>& photos) {
  for (const auto& photo : photos) {
    auto& print = order.Printings.Add();
    print.PhotoId = photo;
    // Every print gets the same size id, product id, product name and a count of 2.
    print.PrintingSizeId = 6;
    print.ProdID = 502;
    print.ProdName = "6寸照片";
    print.BuyNum = 2;
  }
}

std::string PrintOrderXml(const std::vector<std::string>& photos) {
  TPrintingOrder order;
  AddPrints(order, photos);
  std::string xml, error;
  // The check is non-fatal: on a failed write the test is marked failed and whatever is in xml is
  // still returned.
  EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("order", order, xml, error)) << error;
  return xml;
}

}  // namespace albumist::test
