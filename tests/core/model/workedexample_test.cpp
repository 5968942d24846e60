// The stored form of a book is an external format shared with the designer movie: the bytes
// must match exactly.
#include <gtest/gtest.h>

#include <sstream>

#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "support/storedxml.h"

namespace albumist {

namespace {

// The exact expected bytes: fields in declared order, unset strings as self-closing elements,
// unset numbers as 0, flags as True or False, no declaration, and CR LF at the end.
const char* const kWorkedExample =
    "<Book><BookTitle>Album</BookTitle><CreateDate/><LastEditDate/><Author/>"
    "<BookType>17</BookType><PageCount>2</PageCount><SizeId>5</SizeId>"
    "<EditWidth>800</EditWidth><EditHeight>600</EditHeight><Scale>0.5</Scale>"
    "<ExStrAttr1/><ExStrAttr2/><ExStrAttr3/>"
    "<Pages><BookPage><PageTitle/><PageNo>1</PageNo><BackgroundImage/>"
    "<BackgroundColor>16777215</BackgroundColor><ExStrAttr1/><ExStrAttr2/><ExStrAttr3/>"
    "<Photos/><Texts><PText><X>0</X><Y>0</Y><Width>0</Width><Height>0</Height>"
    "<Rotation>0</Rotation><Scale>0</Scale><LayerIndex>0</LayerIndex><Alpha>0</Alpha>"
    "<isLocked>False</isLocked><Text>Hi</Text><FontFamily/><FontSize/>"
    "<FontBold>False</FontBold><FontAlign/><FontColor>0</FontColor>"
    "<HasBGColor>False</HasBGColor><Background_Color>0</Background_Color>"
    "<HasBorder>False</HasBorder><BorderColor>0</BorderColor>"
    "<DirectionVertical>False</DirectionVertical></PText></Texts><Stamps/>"
    "</BookPage></Pages></Book>\r\n";

// Only these fields are set. Every other field keeps its default and appears in kWorkedExample as
// an empty element or 0.
void FillExample(TBook& book) {
  book.BookTitle = "Album";
  book.BookType = 17;
  book.PageCount = 2;
  book.SizeId = 5;
  book.EditWidth = 800;
  book.EditHeight = 600;
  book.Scale = 0.5;
  BookPage& page = book.Pages.Add();
  page.PageNo = 1;
  page.BackgroundColor = 16777215;
  page.Texts.Add().Text = "Hi";
}

TEST(WorkedExample, WritesByteForByte) {
  TBook book;
  FillExample(book);
  EXPECT_EQ(albumist::test::StoredXml("Book", book), kWorkedExample);
}

// The same book is written through the tree entry point and saved raw without a declaration. That
// save adds no line end, so CR LF is appended before comparing.
TEST(WorkedExample, DomWriterGivesTheSameBytes) {
  TBook book;
  FillExample(book);
  pugi::xml_document doc;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::SaveObjToXML(doc.append_child("Book"), book, error)) << error;
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  EXPECT_EQ(out.str() + "\r\n", kWorkedExample);
}

// Reads the expected text, checks a few fields, then writes again. BackgroundColor is compared
// with an unsigned literal, and the empty Photos element gives an empty list.
TEST(WorkedExample, ReadsBackAndWritesTheSameBytes) {
  TBook book;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLText(kWorkedExample, book, error)) << error;
  EXPECT_EQ(book.BookTitle, "Album");
  EXPECT_EQ(book.Scale, 0.5);
  ASSERT_EQ(book.Pages.size(), 1u);
  EXPECT_EQ(book.Pages[0].BackgroundColor, 16777215u);
  ASSERT_EQ(book.Pages[0].Texts.size(), 1u);
  EXPECT_EQ(book.Pages[0].Texts[0].Text, "Hi");
  EXPECT_TRUE(book.Pages[0].Photos.empty());
  EXPECT_EQ(albumist::test::StoredXml("Book", book), kWorkedExample);
}

}  // namespace

}  // namespace albumist
