// The catalogue answer read straight from its text, beside the same answer read through a parsed
// tree: the shop's own form and its harmless variants are read without the tree, every other
// form is left to the tree, and either way the client ends with what the tree alone gives.
#include <gtest/gtest.h>

#include <string_view>

#include "foundation/fileutils.h"
#include "model/catalogue.h"
#include "services/plainanswer.h"
#include "services/soapmessage.h"
#include "support/storedxml.h"

namespace albumist {
namespace {

constexpr const char* kOperation = "GetProductList";

std::string ShopAnswer() {
  std::string text;
  EXPECT_TRUE(ReadTextFile(std::string(ALBUMIST_SOURCE_DIR) + "/tests/core/services/wiredata/CatalogueAnswer.xml", text));
  return text;
}

std::string Stored(const TProductsInfo& info) { return test::StoredXml("TProductsInfo", info); }

using namespace std::string_view_literals;

struct Variant {
  std::string_view what;
  std::string_view from;  // its first occurrence in the shop's answer is replaced
  std::string_view to;
  bool plain;             // read without the tree
};

const Variant kVariants[] = {
    {"as the shop writes it", "", "", true},
    {"blanks between elements and inside tags", "<prod_id>101</prod_id>", "\n  <prod_id\t>101</prod_id >\n  ", true},
    {"the five named entities", "<prodinfo_name>时光旅行照片书</prodinfo_name>",
     "<prodinfo_name>A &amp; B &lt;C&gt; &quot;q&quot; &apos;s</prodinfo_name>", true},
    {"blank text as an element's whole content", "<prodinfo_name>时光旅行照片书</prodinfo_name>",
     "<prodinfo_name> \n </prodinfo_name>", true},
    {"text with its blanks kept", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name>  a b \n</prodinfo_name>",
     true},
    {"an empty element", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name/>", true},
    {"prefixed elements", "<prod_id>101</prod_id>", "<a:prod_id xmlns:a=\"urn:a\">101</a:prod_id>", true},
    {"a nil number", "<prod_price>98</prod_price>", "<prod_price xsi:nil=\"true\">98</prod_price>", true},
    {"a nil text", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name xsi:nil='1'/>", true},
    {"a nil list entry", "<listProduct>", "<listProduct><ProductModel xsi:nil=\"true\"><prod_id>5</prod_id></ProductModel>",
     true},
    {"an unknown element holding a known name", "<prod_id>101</prod_id>",
     "<extra a='1'><prod_id>999</prod_id><b/></extra><prod_id>101</prod_id>", true},
    {"a missing element", "<prod_price>98</prod_price>", "", true},
    {"no declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "", true},
    {"a header before the body", "<soap:Body>", "<soap:Header><h>1</h></soap:Header><soap:Body>", true},
    {"another element after the result", "</GetProductListResult>", "</GetProductListResult><note>x</note>", true},
    {"a second result", "</GetProductListResult>", "</GetProductListResult><GetProductListResult/>", true},

    {"a comment", "<prod_id>101</prod_id>", "<!-- first --><prod_id>101</prod_id>", false},
    {"CDATA", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name><![CDATA[a<b]]></prodinfo_name>", false},
    {"a character reference", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name>&#26102;&#x5149;</prodinfo_name>",
     false},
    {"an unknown entity", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name>a&nbsp;b &amp c</prodinfo_name>",
     false},
    {"a carriage return in text", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name>a\r\nb</prodinfo_name>", false},
    {"a tab in an attribute value", "<prod_price>98</prod_price>", "<prod_price xsi:nil=\"true\t\">98</prod_price>", false},
    {"a byte-order mark", "<?xml", "\xEF\xBB\xBF<?xml", false},
    {"a processing instruction", "<prod_id>101</prod_id>", "<?pi x?><prod_id>101</prod_id>", false},
    {"a document type", "<soap:Envelope", "<!DOCTYPE soap:Envelope><soap:Envelope", false},
    {"elements out of table order", "<prod_id>101</prod_id><prod_sortorder>1</prod_sortorder>",
     "<prod_sortorder>1</prod_sortorder><prod_id>101</prod_id>", false},
    {"a repeated element", "<prod_id>101</prod_id>", "<prod_id>101</prod_id><prod_id>5</prod_id>", false},
    {"text beside a child element", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name>ab<i/>c</prodinfo_name>",
     false},
    {"an element name beyond ASCII", "<prod_id>101</prod_id>", "<名>1</名><prod_id>101</prod_id>", false},
    {"an attribute without a blank before it", "<prod_price>98</prod_price>", "<prod_price a='1'b='2'>98</prod_price>",
     false},
    {"a number that does not convert", "<prod_id>101</prod_id>", "<prod_id>10x</prod_id>", false},
    {"a mismatched end tag", "<prod_id>101</prod_id>", "<prod_id>101</prod_idx>", false},
    {"an unclosed element", "</prod_id>", "", false},
    {"a NUL in text", "<prodinfo_name>时光旅行照片书</prodinfo_name>", "<prodinfo_name>a\0b</prodinfo_name>"sv, false},
    {"text after the document", "</soap:Envelope>", "</soap:Envelope>x", false},
    {"another operation", "GetProductListResponse xmlns", "GetOtherResponse xmlns", false},
};

TEST(PlainAnswer, EveryFormReadsAsTheTreeReadsItAndOnlyPlainOnesWithoutIt) {
  const std::string shop = ShopAnswer();
  for (const Variant& variant : kVariants) {
    SCOPED_TRACE(variant.what);
    std::string text = shop;
    if (!variant.from.empty()) {
      const size_t at = text.find(variant.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, variant.from.size(), variant.to);
    }

    TProductsInfo plain;
    EXPECT_EQ(soap::ReadPlainAnswer(text, kOperation, plain), variant.plain);

    TProductsInfo tree;
    std::string treeError;
    const bool treeRead = soap::ReadSoapResponseFromTree(text, kOperation, tree, treeError);
    if (variant.plain) {
      ASSERT_TRUE(treeRead) << treeError;
      EXPECT_EQ(Stored(plain), Stored(tree));
    }

    // What the client reads: the same as the tree alone, the error message included.
    TProductsInfo client;
    std::string clientError;
    EXPECT_EQ(soap::ReadSoapResponse(text, kOperation, client, clientError), treeRead);
    EXPECT_EQ(clientError, treeError);
    if (treeRead) {
      EXPECT_EQ(Stored(client), Stored(tree));
    }
  }
}

// A read that gives up half-way leaves the object to the tree reader, which must set every value
// the answer holds again: the client's result equals a fresh tree read even where the plain read
// had already filled lists and values before it stopped.
TEST(PlainAnswer, AnAnswerGivenUpHalfWayEndsAsTheTreeReadsIt) {
  std::string text = ShopAnswer();
  // The last product breaks the plain form after eight products were read.
  const size_t last = text.rfind("<prod_id>");
  text.insert(last, "<!-- late -->");
  TProductsInfo halfway;
  ASSERT_FALSE(soap::ReadPlainAnswer(text, kOperation, halfway));
  ASSERT_GT(halfway.listProduct.size(), 0u);

  TProductsInfo client, tree;
  std::string error;
  ASSERT_TRUE(soap::ReadSoapResponse(text, kOperation, client, error)) << error;
  ASSERT_TRUE(soap::ReadSoapResponseFromTree(text, kOperation, tree, error)) << error;
  EXPECT_EQ(client.listProduct.size(), 9u);
  EXPECT_EQ(Stored(client), Stored(tree));
}

TEST(PlainAnswer, DeepNestingIsLeftToTheTreeInsteadOfExhaustingTheStack) {
  std::string text = ShopAnswer();
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<d>";
  for (int i = 0; i < 100000; ++i) deep += "</d>";
  text.insert(text.find("<prod_id>"), deep);
  TProductsInfo plain;
  EXPECT_FALSE(soap::ReadPlainAnswer(text, kOperation, plain));
}

}  // namespace
}  // namespace albumist
