// The photo-print designer's order XML is brought into the stored layout before reading.
#include <gtest/gtest.h>

#include "model/printingorder.h"
#include "model/xmlpersistent.h"
#include "support/storedxml.h"

namespace albumist {

namespace {

// The numeric and flag fields every stored element needs.
const char* const kNumbers =
    "<PhotoPixelWidth>4000</PhotoPixelWidth><PhotoPixelHeight>3000</PhotoPixelHeight>"
    "<PrintingSizeId>6</PrintingSizeId><PrintingX>0</PrintingX><PrintingY>-12.5</PrintingY>"
    "<PrintingPixelWidth>1800</PrintingPixelWidth><PrintingPixelHeight>1200</PrintingPixelHeight>"
    "<PrintingScale>0.45</PrintingScale><CutX>0</CutX><CutY>0</CutY><CutW>1</CutW><CutH>1</CutH>"
    "<Fuzzy>false</Fuzzy><ProdID>301</ProdID><Rotate>90</Rotate><BuyNum>2</BuyNum>"
    "<PixelFullFill>true</PixelFullFill><IsCut>False</IsCut><isSelected>TRUE</isSelected>";

// Runs every test through the designer-order entry point, not the generic stored-form reader.
bool Load(const std::string& xml, TPrintingOrder& order, std::string& error) {
  return LoadPrintingOrder(xml, order, error);
}

// Each child of Printings becomes a PrintingElement whatever its tag, here "item" and "photo".
// Unknown fields and the root's "owner" are ignored. Flags are read in any letter case: "true",
// "False" and "TRUE".
TEST(PrintingOrder, EntriesOfPrintingsBecomePrintingElementsWhateverTheirName) {
  const std::string xml = "<?xml version=\"1.0\"?><order><owner>me</owner><Printings>"
                          "<item><PhotoId>a.jpg</PhotoId>" + std::string(kNumbers) + "</item>"
                          "<photo><PhotoId>b.jpg</PhotoId>" + std::string(kNumbers) +
                          "<Unknown>ignored</Unknown></photo></Printings></order>";
  TPrintingOrder order;
  std::string error;
  ASSERT_TRUE(Load(xml, order, error)) << error;
  ASSERT_EQ(order.Printings.size(), 2u);
  EXPECT_EQ(order.Printings[0].PhotoId, "a.jpg");
  EXPECT_EQ(order.Printings[1].PhotoId, "b.jpg");
  // kNumbers supplies PrintingY -12.5 and BuyNum 2 to both entries. Checking the first entry is
  // enough for the number and flag conversions.
  const PrintingElement& e = order.Printings[0];
  EXPECT_EQ(e.PrintingY, -12.5);
  EXPECT_EQ(e.BuyNum, 2);
  EXPECT_TRUE(e.PixelFullFill);
  EXPECT_TRUE(e.isSelected);
  EXPECT_FALSE(e.IsCut);
  // Once read, the entries are written under their stored name, PrintingElement, not their
  // original tag.
  EXPECT_TRUE(albumist::test::StoredXml("PrintingOrder", order)
                  .starts_with("<PrintingOrder><Printings><PrintingElement><PhotoId>a.jpg</PhotoId>"));
}

// The order starts with one element, so an empty result shows the read replaces the list rather
// than appending to it. This holds for a self-closing list, an empty pair and an absent list.
TEST(PrintingOrder, EmptyPrintingsGivesNoElementsAndMissingOneToo) {
  for (const char* xml : {"<o><Printings/></o>", "<o><Printings></Printings></o>", "<o><Other>1</Other></o>"}) {
    TPrintingOrder order;
    order.Printings.Add();
    std::string error;
    ASSERT_TRUE(Load(xml, order, error)) << xml << ": " << error;
    EXPECT_TRUE(order.Printings.empty()) << xml;
  }
}

// Whitespace-only text is not trimmed to empty. The CR LF arrives as a single LF, as XML line-end
// handling gives.
TEST(PrintingOrder, ValuesOfWhiteSpaceAloneAreKept) {
  const std::string xml = "<o><Printings><e><PhotoId> </PhotoId>" + std::string(kNumbers) +
                          "<ProdName>\r\n</ProdName><Paper>\t</Paper></e></Printings></o>";
  TPrintingOrder order;
  std::string error;
  ASSERT_TRUE(Load(xml, order, error)) << error;
  ASSERT_EQ(order.Printings.size(), 1u);
  EXPECT_EQ(order.Printings[0].PhotoId, " ");
  EXPECT_EQ(order.Printings[0].ProdName, "\n");
  EXPECT_EQ(order.Printings[0].Paper, "\t");
}

TEST(PrintingOrder, NestedElementsOfAnEntryAreDropped) {
  // The nested element carries a field name; if it were kept, its unconvertible text would fail
  // the read.
  const std::string xml = "<o><Printings><e><PhotoId>c.jpg</PhotoId>" + std::string(kNumbers) +
                          "<Paper><BuyNum>x</BuyNum></Paper></e></Printings></o>";
  TPrintingOrder order;
  std::string error;
  ASSERT_TRUE(Load(xml, order, error)) << error;
  ASSERT_EQ(order.Printings.size(), 1u);
  // Paper ends up empty, and BuyNum keeps the 2 from kNumbers rather than the nested "x".
  EXPECT_EQ(order.Printings[0].Paper, "");
  EXPECT_EQ(order.Printings[0].BuyNum, 2);
}

// Only a list that is a direct child of the root is read. The Printings inside Extra contributes
// nothing, even though it is a list.
TEST(PrintingOrder, OtherStructuredChildrenOfTheRootAreDropped) {
  const std::string xml = "<o><Extra><Printings><e><PhotoId>x</PhotoId></e></Printings></Extra>"
                          "<PRINTINGS><e><PhotoId>d.jpg</PhotoId>" + std::string(kNumbers) + "</e></PRINTINGS></o>";
  TPrintingOrder order;
  std::string error;
  ASSERT_TRUE(Load(xml, order, error)) << error;
  // The list under "Extra" is dropped; "PRINTINGS" is the list in another letter case.
  ASSERT_EQ(order.Printings.size(), 1u);
  EXPECT_EQ(order.Printings[0].PhotoId, "d.jpg");
}

// The four cases are unclosed markup, an empty text, an entry without its required numbers, and an
// unconvertible BuyNum. The bad "many" comes before the valid BuyNum in kNumbers, and the read
// must still fail.
TEST(PrintingOrder, FailuresCarryTheirReason) {
  const std::string broken[] = {
      "<o><Printings><e>",
      "",
      "<o><Printings><e><PhotoId>a</PhotoId></e></Printings></o>",  // numbers missing
      "<o><Printings><e><PhotoId>a</PhotoId><BuyNum>many</BuyNum>" + std::string(kNumbers) + "</e></Printings></o>",
  };
  for (const std::string& xml : broken) {
    TPrintingOrder order;
    std::string error;
    EXPECT_FALSE(Load(xml, order, error)) << xml;
    // Each failure must also fill in a reason, not just return false.
    EXPECT_FALSE(error.empty()) << xml;
  }
}

}  // namespace

}  // namespace albumist
