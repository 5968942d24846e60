// The SOAP layer: value forms, envelopes as written, and lenient but strict-enough reading.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <limits>

#include "foundation/numbertext.h"
#include "services/soapclient.h"
#include "services/soapmessage.h"
#include "services/tmpservicetypes.h"

namespace albumist::soap {
namespace {

// Collects only element children, in document order, skipping text and other node types.
std::vector<std::string> ChildNames(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) names.emplace_back(child.name());
  return names;
}

TEST(XsdValues, DoublesRoundTripInSchemaForm) {
  struct Case {
    double value;
    const char* text;
  };
  // Each value is written in its shortest exact form and read back to the same double; 0.1 + 0.2
  // needs 17 significant digits, and exponents keep forms such as "1e-06" and "1.5e+20".
  for (const Case& c : {Case{0.5, "0.5"}, Case{800, "800"}, Case{-12.25, "-12.25"}, Case{1e-06, "1e-06"},
                        Case{0.1 + 0.2, "0.30000000000000004"}, Case{1.5e20, "1.5e+20"}}) {
    EXPECT_EQ(FormatXsdDouble(c.value), c.text);
    auto back = ParseXsdDouble(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.value) << c.text;
  }
  // Values that are not finite use the schema spellings INF, -INF and NaN.
  EXPECT_EQ(FormatXsdDouble(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatXsdDouble(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(FormatXsdDouble(std::nan("")), "NaN");
  EXPECT_TRUE(std::isnan(*ParseXsdDouble("NaN")));
  // Reading accepts surrounding spaces, an upper-case E exponent, a leading plus sign and a number
  // with no digits before the point.
  EXPECT_EQ(*ParseXsdDouble(" 1.5E2 "), 150);
  EXPECT_EQ(*ParseXsdDouble("+.5"), 0.5);
  // Lower-case inf and nan, a decimal comma, hex, trailing letters and empty text are all
  // rejected, with no partial result.
  for (const char* bad : {"", "inf", "nan", "1,5", "0x10", "1.5abc", "abc"}) EXPECT_FALSE(ParseXsdDouble(bad)) << bad;
}

TEST(XsdValues, IntegersAndBooleans) {
  // Spaces and a leading plus sign are accepted, and the lowest int32 value reads exactly.
  EXPECT_EQ(*ParseInt32(" +42 "), 42);
  EXPECT_EQ(*ParseInt32("-2147483648"), std::numeric_limits<int32_t>::min());
  // 2147483648 is one past the int32 maximum, and "3.9" is rejected rather than cut down to 3.
  for (const char* bad : {"", "2147483648", "3.9", "12a", "++1", "0x1"}) EXPECT_FALSE(ParseInt32(bad)) << bad;
  EXPECT_EQ(*ParseUInt32("4294967295"), 4294967295u);
  // A minus sign is rejected for the unsigned form even though the digit is in range.
  EXPECT_FALSE(ParseUInt32("-1"));
  EXPECT_EQ(*ParseXsdBoolean("true"), true);
  // "0" reads as false even with spaces, but the words are case-sensitive, so "True" fails.
  EXPECT_EQ(*ParseXsdBoolean(" 0 "), false);
  EXPECT_FALSE(ParseXsdBoolean("True"));
}

TEST(SoapEnvelopes, OptionalElementsAreLeftOutOnlyWhenMarkedAndEmpty) {
  tmpsvc::CreateNewWorkRequest request;
  TBook& book = request.book;
  book.BookTitle = "";  // not marked: still an element though empty
  book.Author = "A & <B>\r\nC";
  book.EditWidth = 800;
  book.Scale = 0.5;
  // Marked members are dropped only when they are empty; here all of them are unset, so none of
  // them is written.
  OmitOnWire(book, &TBook::CreateDate, &TBook::LastEditDate, &TBook::ExStrAttr1, &TBook::ExStrAttr2,
             &TBook::ExStrAttr3, &TBook::Pages);
  request.userTicket = "t";
  // The operation element is named after the request type, and its namespace comes from the first
  // argument.
  std::string envelope = WriteSoapRequest(tmpsvc::kNamespace, request);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(envelope.c_str()));
  pugi::xml_node op = doc.child("soap:Envelope").child("soap:Body").child("CreateNewWork");
  ASSERT_TRUE(op);
  EXPECT_STREQ(op.attribute("xmlns").value(), tmpsvc::kNamespace);
  // `wimg` was never set and is not marked, so it is still written, as an empty element.
  EXPECT_EQ(ChildNames(op), (std::vector<std::string>{"book", "wimg", "userTicket"}));
  pugi::xml_node written = op.child("book");
  EXPECT_EQ(ChildNames(written), (std::vector<std::string>{"BookTitle", "Author", "BookType", "PageCount", "SizeId",
                                                           "EditWidth", "EditHeight", "Scale"}));
  EXPECT_STREQ(written.child_value("Author"), "A & <B>\r\nC");  // CR survives as a reference
  EXPECT_STREQ(written.child_value("EditWidth"), "800");
  EXPECT_STREQ(written.child_value("Scale"), "0.5");
  EXPECT_STREQ(op.child_value("wimg"), "");
}

TEST(SoapEnvelopes, ReadingIgnoresPrefixesAndUnknownsAndTakesNilAndMissingAsZero) {
  // The answer uses other prefixes, nil values, an unknown element holding a `pcp_id` of 99 that
  // must not be taken, a nil list entry and an unknown list element, and theme fields out of
  // order.
  const std::string answer =
      "<s:Envelope xmlns:s='http://www.w3.org/2003/05/soap-envelope' "
      "xmlns:i='http://www.w3.org/2001/XMLSchema-instance'><s:Body>"
      "<t:GetProductListResponse xmlns:t='urn:x'><t:GetProductListResult>"
      "<t:listCProd><t:p_custom_product><t:pcp_id>4</t:pcp_id><t:pcp_pct_id i:nil='true'/>"
      "<t:Unknown><t:pcp_id>99</t:pcp_id></t:Unknown>"
      "<t:pcp_enable>1</t:pcp_enable><t:pcp_sortorder i:nil='true'/></t:p_custom_product>"
      "<t:p_custom_product i:nil='true'/><t:Other/></t:listCProd>"
      "<t:listTheme><t:ThemeModel><t:ptheme_themename> Spring </t:ptheme_themename><t:ptheme_id>7</t:ptheme_id>"
      "</t:ThemeModel></t:listTheme>"
      "</t:GetProductListResult></t:GetProductListResponse></s:Body></s:Envelope>";
  TProductsInfo info;
  std::string error;
  ASSERT_TRUE(ReadSoapResponse(answer, "GetProductList", info, error)) << error;
  ASSERT_EQ(info.listCProd.size(), 1u);
  const auto& entry = info.listCProd[0];
  EXPECT_EQ(entry.pcp_id, 4);
  // A nil value reads as zero, and `pcp_prodinfo_id`, absent from the answer, stays zero too.
  EXPECT_EQ(entry.pcp_pct_id, 0);
  EXPECT_EQ(entry.pcp_prodinfo_id, 0);
  EXPECT_TRUE(entry.pcp_enable);
  EXPECT_EQ(entry.pcp_sortorder, 0);
  ASSERT_EQ(info.listTheme.size(), 1u);
  EXPECT_EQ(info.listTheme[0].ptheme_id, 7);  // found out of order
  // Text values keep their spaces; only numbers and booleans are read with spaces allowed.
  EXPECT_EQ(info.listTheme[0].ptheme_themename, " Spring ");
  EXPECT_TRUE(info.listProduct.empty());
  // `wireOmitted` is the marking `OmitOnWire` sets, and reading an answer leaves it at zero.
  EXPECT_EQ(info.wireOmitted, 0u) << "a client reading an answer marks nothing";
}

TEST(SoapEnvelopes, BadAnswersAreErrorsNamingTheCause) {
  struct Case {
    std::string body;
    std::string expected;  // part of the message
  };
  // Names without namespaces are enough, since reading matches local names only.
  const std::string head = "<Envelope><Body>";
  const std::string tail = "</Body></Envelope>";
  // The cases follow the order in which reading stops: XML parse, root, Body, empty Body, wrong
  // answer element, bad value, then a SOAP fault whose reason becomes the error.
  for (const Case& c : {
           Case{"<html>oops", "not XML"},
           Case{"<html/>", "not a SOAP envelope"},
           Case{"<Envelope/>", "no Body"},
           Case{head + tail, "Body is empty"},
           Case{head + "<GetSupFontsResponse/>" + tail, "instead of GetTemplateResponse"},
           Case{head + "<GetTemplateResponse><GetTemplateResult><PageCount>many</PageCount>"
                       "</GetTemplateResult></GetTemplateResponse>" + tail,
                "element PageCount: \"many\" is not an int"},
           Case{WriteSoapFault("模板不存在"), "模板不存在"},
       }) {
    TBook book;
    std::string error;
    EXPECT_FALSE(ReadSoapResponse(c.body, "GetTemplate", book, error)) << c.body;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(SoapEnvelopes, ServerSideReadsRequestsAndWritesAnswersTheClientReads) {
  // Aggregate order: `wid` 12, then the ticket.
  tmpsvc::WorkCompleteRequest request{12, "ticket"};
  const std::string body = WriteSoapRequest(tmpsvc::kNamespace, request);
  SoapEnvelope envelope;
  std::string error;
  ASSERT_TRUE(envelope.Parse(body, error));
  EXPECT_EQ(envelope.Operation(), "WorkComplete");
  tmpsvc::WorkCompleteRequest received;
  ASSERT_TRUE(ReadSoapRequest(body, received, error)) << error;
  EXPECT_EQ(received.wid, 12);
  EXPECT_EQ(received.userTicket, "ticket");
  tmpsvc::GetTemplateRequest other;
  // A request for another operation is refused instead of being read into empty fields.
  EXPECT_FALSE(ReadSoapRequest(body, other, error));

  TMObjectList<p_supFonts> fonts;
  fonts.Add().FontName = "宋体";
  // The second font sets only `Del`, so its name must come back empty and its flag true.
  fonts.Add().Del = true;
  TMObjectList<p_supFonts> read;
  ASSERT_TRUE(ReadSoapResponse(WriteSoapResponse(tmpsvc::kNamespace, "GetSupFonts", fonts), "GetSupFonts", read, error));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].FontName, "宋体");
  EXPECT_EQ(read[1].FontName, "");
  EXPECT_TRUE(read[1].Del);
}

// Only the port with the requested name inside the service with the requested name counts: the
// "Other" service has a port of the same name, and the SOAP 1.1 port names another address.
TEST(ServiceDescriptions, EndpointComesFromTheNamedServiceAndSoap12Port) {
  const std::string wsdl =
      "<?xml version='1.0'?><wsdl:definitions xmlns:wsdl='http://schemas.xmlsoap.org/wsdl/' "
      "xmlns:soap='http://schemas.xmlsoap.org/wsdl/soap/' xmlns:soap12='http://schemas.xmlsoap.org/wsdl/soap12/'>"
      "<wsdl:service name='Other'><wsdl:port name='TmpServicesSoap12'><soap12:address location='http://h/other'/>"
      "</wsdl:port></wsdl:service>"
      "<wsdl:service name='TmpServices'>"
      "<wsdl:port name='TmpServicesSoap'><soap:address location='http://h/soap11'/></wsdl:port>"
      "<wsdl:port name='TmpServicesSoap12'><soap12:address location='http://h/soap12'/></wsdl:port>"
      "</wsdl:service></wsdl:definitions>";
  std::string endpoint, error;
  ASSERT_TRUE(EndpointFromWsdl(wsdl, "TmpServices", "TmpServicesSoap12", endpoint, error)) << error;
  EXPECT_EQ(endpoint, "http://h/soap12");
  // A missing service is an error whose text names the port that was searched for.
  EXPECT_FALSE(EndpointFromWsdl(wsdl, "RegService", "RegServiceSoap12", endpoint, error));
  EXPECT_NE(error.find("RegServiceSoap12"), std::string::npos);
  EXPECT_FALSE(EndpointFromWsdl("not xml", "TmpServices", "TmpServicesSoap12", endpoint, error));

  std::string made;
  // Descriptions made by `MakeServiceWsdl`, which the shop peer serves, must resolve to the
  // address given to it.
  ASSERT_TRUE(EndpointFromWsdl(MakeServiceWsdl(tmpsvc::kService, "http://127.0.0.1:9/x.asmx"), "TmpServices",
                               "TmpServicesSoap12", made, error));
  EXPECT_EQ(made, "http://127.0.0.1:9/x.asmx");
}

}  // namespace
}  // namespace albumist::soap
