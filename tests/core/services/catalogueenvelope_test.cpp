// The catalogue answer as the demo shop writes it, and the same answer dressed the way other
// peers write theirs, read into the model. Beside each answer lies the model it gives, in its
// stored form (*.read.xml): any value the reader takes differently shows up as a difference.
#include <gtest/gtest.h>

#include "foundation/fileutils.h"
#include "model/catalogue.h"
#include "services/soapmessage.h"
#include "services/tmpservicetypes.h"
#include "support/storedxml.h"

namespace albumist {
namespace {

std::string Fixture(const std::string& name) {
  std::string text;
  EXPECT_TRUE(ReadTextFile(std::string(ALBUMIST_SOURCE_DIR) + "/tests/core/services/wiredata/" + name, text)) << name;
  return text;
}

// Read as the shop reads what it receives: omitted optional elements stay omitted when written again.
bool ReadKeepingOmissions(const std::string& answer, TProductsInfo& info, std::string& error) {
  soap::SoapEnvelope envelope;
  if (!soap::OpenSoapResponse(envelope, answer, "GetProductList", error)) return false;
  soap::FieldReader reader(envelope.Payload(), error, true);
  reader("GetProductListResult", info);
  return error.empty();
}

std::string WriteAnswer(const TProductsInfo& info) {
  return soap::WriteSoapResponse(tmpsvc::kNamespace, "GetProductList", info);
}

TEST(CatalogueEnvelope, ShopAnswerGivesItsModelAndWritesBackByteForByte) {
  const std::string answer = Fixture("CatalogueAnswer.xml");
  TProductsInfo client;
  std::string error;
  ASSERT_TRUE(soap::ReadSoapResponse(answer, "GetProductList", client, error)) << error;
  EXPECT_EQ(client.listProduct.size(), 9u);
  EXPECT_EQ(test::StoredXml("TProductsInfo", client), Fixture("CatalogueAnswer.read.xml"));

  TProductsInfo kept;
  ASSERT_TRUE(ReadKeepingOmissions(answer, kept, error)) << error;
  EXPECT_EQ(WriteAnswer(kept), answer);
}

// Prefixed and indented; elements out of order, missing, nil, repeated, unknown (holding a known
// name), in CDATA, with character references, blanks and other lexical forms of numbers.
TEST(CatalogueEnvelope, DressedAnswerGivesTheSameModelWhereverItSaysTheSame) {
  const std::string answer = Fixture("CatalogueAnswerDressed.xml");
  TProductsInfo client;
  std::string error;
  ASSERT_TRUE(soap::ReadSoapResponse(answer, "GetProductList", client, error)) << error;
  EXPECT_EQ(test::StoredXml("TProductsInfo", client), Fixture("CatalogueAnswerDressed.read.xml"));
  ASSERT_EQ(client.listProduct.size(), 9u);
  EXPECT_EQ(client.listProduct[0].prod_price, 98);          // found before its place
  EXPECT_EQ(client.listProduct[1].prodinfo_maxphotos, 0);   // missing
  EXPECT_EQ(client.listProduct[3].prod_sizeid, 0);          // nil
  EXPECT_EQ(client.listProduct[4].prod_id, 202);            // not the one inside the unknown element
  EXPECT_EQ(client.listProduct[5].prod_id, 301);            // the first of two
  EXPECT_EQ(client.listProduct[6].prodinfo_pagenum, 1);     // " +1 "
  EXPECT_EQ(client.listProduct[7].prod_sortorder, 8);       // under another prefix

  TProductsInfo kept;
  ASSERT_TRUE(ReadKeepingOmissions(answer, kept, error)) << error;
  EXPECT_EQ(WriteAnswer(kept), Fixture("CatalogueAnswerDressed.written.xml"));
}

}  // namespace
}  // namespace albumist
