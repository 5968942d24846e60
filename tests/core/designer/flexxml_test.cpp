// The movie's work XML turned into the work document, and the photo slot check.
#include <gtest/gtest.h>

#include "foundation/textutils.h"
#include "designer/flexxml.h"
#include "model/xmlpersistent.h"
#include "support/modelfill.h"

namespace albumist {
namespace {

// A work with every property filled, written the way the movie writes it: its own root name,
// "pages", "photos" and "TEXTS" in other letter cases, page entries under names of its own, and
// elements the document does not know.
class FlexXml : public ::testing::Test {
 protected:
  FlexXml() {
    int counter = 0;
    test::FillDistinct(original, counter);
    std::string error;
    EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("root", original, movie, error)) << error;
    for (auto [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"Pages>", "pages>"}, {"Photos>", "photos>"}, {"Texts>", "TEXTS>"}, {"BookPage>", "page>"},
             {"<root>", "<root><Unknown>kept as it came</Unknown><Extra><Deep>dropped</Deep></Extra>"},
             {"<PageTitle>", "<Pages><BookPage><PageTitle>nested</PageTitle></BookPage></Pages><PageTitle>"}})
      movie = ReplaceAll(movie, from, to);
  }
  TBook original;
  std::string movie;
};

TEST_F(FlexXml, KeepsWhatTheDocumentHoldsUnderTheMoviesNames) {
  TBook book;
  std::string xml, error;
  ASSERT_TRUE(FlexXMLToBookXML(movie, xml, book, error)) << error;
  std::string expected, actual;
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", original, expected, error));
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", book, actual, error));
  EXPECT_EQ(actual, expected) << "lower-case lists are read like the document's own";
  ASSERT_EQ(book.Pages.size(), 2u);
  EXPECT_FALSE(book.Pages[0].Photos.empty());

  EXPECT_TRUE(xml.starts_with("<Book><Unknown>kept as it came</Unknown>")) << xml;
  EXPECT_TRUE(xml.ends_with("</pages></Book>\r\n"));
  for (const char* kept : {"<pages><BookPage>", "<photos><Photo>", "<TEXTS><PText>", "<Stamps><Stamp>"})
    EXPECT_NE(xml.find(kept), std::string::npos) << kept;
  for (const char* dropped : {"Extra", "Deep", "nested", "<page>"}) EXPECT_EQ(xml.find(dropped), std::string::npos) << dropped;
}

// The converted text is the same whether a text element came empty or with characters XML
// cannot carry, so converting the result again changes nothing.
TEST(FlexXmlForm, ConvertingTheResultAgainGivesTheSameText) {
  const std::string body = "<BookType>17</BookType><PageCount>1</PageCount><SizeId>1</SizeId><EditWidth>1</EditWidth>"
                           "<EditHeight>1</EditHeight><Scale>1</Scale>";
  for (const std::string title : {"\x01\x02", "", " ", "a\x01b"}) {
    std::string first, second, error;
    TBook book;
    ASSERT_TRUE(FlexXMLToBookXML("<root><BookTitle>" + title + "</BookTitle>" + body + "</root>", first, book, error))
        << error;
    ASSERT_TRUE(FlexXMLToBookXML(first, second, book, error)) << error;
    EXPECT_EQ(second, first);
  }
}

TEST_F(FlexXml, WhatIsNoWorkFails) {
  const size_t scale = movie.find("<Scale>") + 7;
  const std::string badNumber = movie.substr(0, scale) + "half" + movie.substr(movie.find("</Scale>"));
  for (const std::string& text : {std::string(), std::string("not xml"), std::string("<a><b></a>"), badNumber}) {
    TBook book;
    std::string xml, error;
    EXPECT_FALSE(FlexXMLToBookXML(text, xml, book, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(PageCheck, NamesThePagesWithAnEmptySlot) {
  TBook book;
  auto addPage = [&](const std::string& title, std::vector<std::string> sources) {
    auto& page = book.Pages.Add();
    page.PageTitle = title;
    for (const auto& source : sources) page.Photos.Add().PhotoSrc = source;
  };
  addPage("封面", {"a.jpg"});
  addPage("无照片", {});
  std::string error;
  EXPECT_TRUE(CheckAllPage(book, error));
  EXPECT_TRUE(error.empty());

  addPage("第1页", {"b.jpg", ""});
  addPage("第2页", {""});
  EXPECT_FALSE(CheckAllPage(book, error));
  EXPECT_EQ(error, "共有4个照片位置，已填2个照片位置，以下页面:第1页,第2页还未填好照片。");
}

}  // namespace
}  // namespace albumist
