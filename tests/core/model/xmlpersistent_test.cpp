// Writing and reading objects through their property tables: layout, document form, and the
// reading rules that decide whether a stored file is accepted.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <memory>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "model/catalogue.h"
#include "model/persistent.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "support/storedxml.h"
#include "support/strictxml.h"
#include "support/tempdir.h"

namespace albumist {

namespace {

// Tests how TMXMLPersistent writes and reads objects through their registered property tables. A
// probe class pair covers the kinds the model classes lack: an enum written by name, lists of
// numbers and of text, and one owned child object. ReadInto, BookWith and PageWith build short
// documents that carry the number elements a book or page needs, so a read fails only on what a
// test adds. The tests cover the layout of written text, the reading rules (order, letter case,
// refused preambles, number ranges, list replacement), and files on disk, where a failed write
// must leave the old file untouched.
enum ProbeShade { psLight, psDark, psMixed };
// Indexed by enumerator value. Shade is written with these names, a name is matched on reading
// without regard to letter case (PSDARK gives psDark), and a name not in the table fails the read.
constexpr const char* kProbeShadeNames[] = {"psLight", "psDark", "psMixed"};

// Every kind the model classes do not use themselves.
class ProbeInner : public TMPersistent {
  ALB_PERSISTENT(ProbeInner, TMPersistent)
 public:
  int32_t Value = 0;
};

class Probe : public TMPersistent {
  ALB_PERSISTENT(Probe, TMPersistent)
 public:
  ProbeShade Shade = psLight;
  std::vector<int32_t> Numbers;
  std::vector<std::string> Words;
  // Null by default. A null Inner writes no element at all, while an empty list still writes an
  // empty element, as the expected "<Numbers/><Words/>" shows.
  std::unique_ptr<ProbeInner> Inner;
};

// The order of entries here is the order of the written elements: Shade, Numbers, Words, then
// Inner.
ALB_PROPERTIES(ProbeInner, ALB_PROP(Value))
ALB_PROPERTIES(Probe, ALB_ENUM_PROP(Shade, kProbeShadeNames), ALB_PROP(Numbers), ALB_PROP(Words), ALB_PROP(Inner))
// Created by name like the model classes.
struct ProbeRegistration : ::testing::Environment {
  // Runs before any test. ProbeInner is therefore in the registry, so the registry-wide checks
  // below (letter-case clashes, the strict-parser write) also cover it.
  void SetUp() override { TMClassRegistry::Register(ProbeInner::StaticClassInfo()); }
};
// The namespace-scope initializer exists only to add the environment; Google Test takes ownership
// of the pointer.
const ::testing::Environment* const kProbeRegistration = ::testing::AddGlobalTestEnvironment(new ProbeRegistration);

// Uses EXPECT rather than ASSERT, so the calling test goes on after a mismatch. A failed read must
// always leave a message. The message is returned so callers can check which property it names.
std::string ReadInto(TMPersistent& obj, const std::string& xml, bool expectOk = true) {
  std::string error;
  bool ok = TMXMLPersistent::LoadObjFromXMLText(xml, obj, error);
  EXPECT_EQ(ok, expectOk) << xml << "\n" << error;
  if (!ok) {
    EXPECT_FALSE(error.empty());
  }
  return error;
}

// The extra text goes between Scale and Pages. For example, BookWith("") yields a complete book
// whose Pages element is empty.
std::string BookWith(const std::string& pagesContent, const std::string& extra = "") {
  return "<Book><BookType>17</BookType><PageCount>1</PageCount><SizeId>1</SizeId><EditWidth>1</EditWidth>"
         "<EditHeight>1</EditHeight><Scale>1</Scale>" + extra + "<Pages>" + pagesContent + "</Pages></Book>";
}

std::string PageWith(const std::string& content) {
  return "<BookPage><PageNo>1</PageNo><BackgroundColor>0</BackgroundColor>" + content + "</BookPage>";
}

// A new book writes every property in table order: empty texts become self-closed elements,
// numbers become 0, and the empty page list becomes <Pages/>.
TEST(XmlWrite, NewBookHasEveryElementAndAnEmptyPagesElement) {
  TBook book;
  EXPECT_EQ(albumist::test::StoredXml("TBook", book),
            "<TBook><BookTitle/><CreateDate/><LastEditDate/><Author/><BookType>0</BookType>"
            "<PageCount>0</PageCount><SizeId>0</SizeId><EditWidth>0</EditWidth><EditHeight>0</EditHeight>"
            "<Scale>0</Scale><ExStrAttr1/><ExStrAttr2/><ExStrAttr3/><Pages/></TBook>\r\n");
}

TEST(XmlWrite, TextIsEscapedAndLineBreaksBecomeCrLf) {
  TBook book;
  // The title holds an LF, a CR LF, a lone CR and the control character 1.
  book.BookTitle = "a<b>&c \"q\" 'x'\nline2\r\nline3\rend\x01";
  std::string xml = albumist::test::StoredXml("Book", book);
  // Each of the three line-break forms becomes CR LF. <, > and & are escaped, quotes and
  // apostrophes stay literal, and character 1 is dropped.
  EXPECT_NE(xml.find("<BookTitle>a&lt;b&gt;&amp;c \"q\" 'x'\r\nline2\r\nline3\r\nend</BookTitle>"),
            std::string::npos)
      << xml;
  // Only text values carry line breaks; the document ends in one CR LF.
  EXPECT_EQ(xml.find('\n'), xml.find("line2") - 1);
  TBook back;
  ReadInto(back, xml);
  // Reading turns every CR LF back into LF, so all three original break forms come back as a
  // single LF.
  EXPECT_EQ(back.BookTitle, "a<b>&c \"q\" 'x'\nline2\nline3\nend");
}

TEST(XmlWrite, ScalarListsUseElementEntriesAndEnumsTheirNames) {
  Probe probe;
  probe.Shade = psMixed;
  probe.Numbers = {3, -4};
  // An empty text entry is written as a self-closed <Element/>.
  probe.Words = {"one", ""};
  probe.Inner = std::make_unique<ProbeInner>();
  probe.Inner->Value = 9;
  const std::string expected =
      "<P><Shade>psMixed</Shade><Numbers><Element>3</Element><Element>-4</Element></Numbers>"
      "<Words><Element>one</Element><Element/></Words><Inner><Value>9</Value></Inner></P>\r\n";
  EXPECT_EQ(albumist::test::StoredXml("P", probe), expected);

  Probe back;
  // The presets show that reading replaces the list rather than appending to it: {1} becomes {7}.
  back.Numbers = {1};
  back.Inner = std::make_unique<ProbeInner>();
  // 7.8 is read into an int32 entry by truncation, giving 7.
  ReadInto(back, "<P><Shade>PSDARK</Shade><Numbers><Element>7.8</Element></Numbers>"
                 "<Words><Element>x</Element><Element>y</Element></Words><Inner><Value>5</Value></Inner></P>");
  EXPECT_EQ(back.Shade, psDark);
  EXPECT_EQ(back.Numbers, std::vector<int32_t>{7});
  EXPECT_EQ(back.Words, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(back.Inner->Value, 5);
}

TEST(XmlWrite, EmptySingleObjectWritesNothingAndUnknownEnumNameFails) {
  Probe probe;
  // The null Inner leaves no element, and the empty lists still appear.
  EXPECT_EQ(albumist::test::StoredXml("P", probe), "<P><Shade>psLight</Shade><Numbers/><Words/></P>\r\n");
  Probe back;
  // The message must name the property whose value failed.
  std::string error = ReadInto(back, "<P><Shade>psPurple</Shade></P>", false);
  EXPECT_NE(error.find("Shade"), std::string::npos);
}

// The root's name is not checked and unknown children are skipped. Of two BookTitle children only
// the first is read.
TEST(XmlRead, ChildrenInAnyOrderWithExtrasAndAnyRootName) {
  const std::string reordered =
      "<Anything><Unknown>1</Unknown><Scale>0.5</Scale><Pages/><EditHeight>600</EditHeight>"
      "<EditWidth>800</EditWidth><SizeId>5</SizeId><PageCount>2</PageCount><BookType>17</BookType>"
      "<BookTitle>Album</BookTitle><BookTitle>second one is ignored</BookTitle></Anything>";
  TBook book;
  ReadInto(book, reordered);
  EXPECT_EQ(book.BookTitle, "Album");
  EXPECT_EQ(book.BookType, 17);
  EXPECT_EQ(book.PageCount, 2);
  EXPECT_EQ(book.EditWidth, 800);
  EXPECT_EQ(book.Scale, 0.5);
}

// Nothing may come before the root element: no declaration, comment, processing instruction or
// doctype. Empty text, non-XML text and an unclosed element also fail.
TEST(XmlRead, DocumentsThatDoNotStartWithTheirElementAreRefused) {
  const std::string body = BookWith("");
  for (const std::string& xml : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, "<!-- saved -->" + body,
                                 "<?designer v2?>" + body, "<!DOCTYPE Book>" + body, std::string(""),
                                 std::string("not xml"), std::string("<Book><Pages></Book>")}) {
    TBook book;
    ReadInto(book, xml, false);
  }
  // A UTF-8 byte-order mark is the one prefix that is accepted.
  TBook withBom;
  ReadInto(withBom, std::string(albumist::kUtf8Bom) + body);
}

TEST(XmlRead, BooleansInAnyLetterCase) {
  for (const char* text : {"True", "true", "TRUE", "tRuE"}) {
    Photo photo;
    std::string xml = "<Photo><X>0</X><Y>0</Y><Width>0</Width><Height>0</Height><Rotation>0</Rotation>"
                      "<Scale>0</Scale><LayerIndex>0</LayerIndex><Alpha>0</Alpha><isLocked>" +
                      std::string(text) +
                      "</isLocked><cutX>0</cutX><cutY>0</cutY><cutW>0</cutW><cutH>0</cutH>"
                      "<ContentWidth>0</ContentWidth><ContentHeight>0</ContentHeight>"
                      "<photoStyleIndex>0</photoStyleIndex><HorizontalTurn>FALSE</HorizontalTurn>"
                      "<VerticalTurn>false</VerticalTurn><Brightness>0</Brightness><Contrast>0</Contrast>"
                      "<Saturation>0</Saturation><Hue>0</Hue><R>0</R><G>0</G><B>0</B><XXXX>0</XXXX>"
                      "<YYYY>0</YYYY></Photo>";
    // The preset true shows that a stored "false" overwrites the value instead of leaving it.
    photo.VerticalTurn = true;
    ReadInto(photo, xml);
    EXPECT_TRUE(photo.isLocked) << text;
    EXPECT_FALSE(photo.HorizontalTurn);
    EXPECT_FALSE(photo.VerticalTurn);
  }
}

TEST(XmlRead, NumbersThatDoNotFitOrAreMissingFailTheRead) {
  struct Case {
    std::string extra;  // replaces the page's number elements
    bool ok;
    const char* mentions;
  };
  // Trace of the cases: 3.9 truncates to PageNo 3, and 16777215 fits the unsigned BackgroundColor.
  // 2147483648 is one past the int32 maximum; -1 and 4294967296 (2^32) fall outside an unsigned
  // 32-bit range. A missing BackgroundColor, an empty PageNo and a non-numeric PageNo all fail
  // too. Every failure names its property.
  const Case cases[] = {
      {"<PageNo>3.9</PageNo><BackgroundColor>16777215</BackgroundColor>", true, ""},
      {"<PageNo>2147483648</PageNo><BackgroundColor>0</BackgroundColor>", false, "PageNo"},
      {"<PageNo>1</PageNo><BackgroundColor>-1</BackgroundColor>", false, "BackgroundColor"},
      {"<PageNo>1</PageNo><BackgroundColor>4294967296</BackgroundColor>", false, "BackgroundColor"},
      {"<PageNo>1</PageNo>", false, "BackgroundColor"},
      {"<PageNo/><BackgroundColor>0</BackgroundColor>", false, "PageNo"},
      {"<PageNo>one</PageNo><BackgroundColor>0</BackgroundColor>", false, "PageNo"},
  };
  for (const Case& c : cases) {
    TBook book;
    std::string error = ReadInto(book, BookWith("<BookPage>" + c.extra + "</BookPage>"), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(book.Pages.size(), 1u);
    EXPECT_EQ(book.Pages[0].PageNo, 3);
    EXPECT_EQ(book.Pages[0].BackgroundColor, 16777215u);
  }
}

// A text split by comments, CDATA sections or stray elements reads as its pieces joined, from a
// document's text and from a tree alike.
TEST(XmlRead, TextInPiecesReadsWhole) {
  struct Case {
    const char* content;
    const char* text;
  };
  // Comments and processing instructions vanish, CDATA text joins the surrounding text, and a
  // stray element's own text is left out. The entity and numeric references decode to their
  // characters.
  const Case cases[] = {{"x<!--c-->y", "xy"},
                        {"<![CDATA[a]]>b", "ab"},
                        {"b<![CDATA[a<&]]>", "ba<&"},
                        {"a<Stray/>b<?pi x?>c", "abc"},
                        {"<Stray>no</Stray>", ""},
                        {"&lt;&#x76F8;&gt;", "<相>"}};
  for (const Case& c : cases) {
    const std::string xml = "<Book><BookTitle>" + std::string(c.content) +
                            "</BookTitle><BookType>1</BookType><PageCount>1</PageCount><SizeId>1</SizeId>"
                            "<EditWidth>1</EditWidth><EditHeight>1</EditHeight><Scale>1</Scale></Book>";
    TBook fromText;
    ReadInto(fromText, xml);
    EXPECT_EQ(fromText.BookTitle, c.text) << c.content;

    // ParseDocument gives the tree and its root element. LoadObjFromXML then reads from that node,
    // and both paths must yield the same title.
    pugi::xml_document doc;
    pugi::xml_node root;
    std::string error;
    ASSERT_TRUE(TMXMLPersistent::ParseDocument(xml, doc, root, error)) << error;
    TBook fromTree;
    ASSERT_TRUE(TMXMLPersistent::LoadObjFromXML(root, fromTree, error)) << error;
    EXPECT_EQ(fromTree.BookTitle, c.text) << c.content;
  }
}

// Unlike numbers, which fail when missing, a missing text resets to empty and a missing list is
// cleared. The old title and page are set first to show this.
TEST(XmlRead, MissingTextsAndListsReadEmpty) {
  TBook book;
  book.BookTitle = "old";
  book.Pages.Add();
  ReadInto(book, "<Book><BookType>1</BookType><PageCount>1</PageCount><SizeId>1</SizeId><EditWidth>1</EditWidth>"
                 "<EditHeight>1</EditHeight><Scale>1</Scale></Book>");
  EXPECT_EQ(book.BookTitle, "");
  EXPECT_TRUE(book.Pages.empty());
}

// A value of white space alone is kept like any other, read from a document's text and from a
// tree alike; line breaks are stored as CR LF and read back as LF, as in any text.
TEST(XmlRead, TextsOfWhiteSpaceAloneReadBackAsWritten) {
  struct Case {
    std::string value, readBack;
  } cases[] = {{" ", " "}, {"   ", "   "}, {"\t", "\t"}, {"\n", "\n"}, {"\r\n", "\n"}, {" \r\n ", " \n "}};
  for (const Case& c : cases) {
    TBook written;
    written.BookTitle = c.value;
    written.PageCount = 1;
    std::string xml, error;
    ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", written, xml, error)) << error;
    TBook fromText;
    ReadInto(fromText, xml);
    EXPECT_EQ(fromText.BookTitle, c.readBack) << xml;

    pugi::xml_document doc;
    pugi::xml_node root;
    ASSERT_TRUE(TMXMLPersistent::ParseDocument(xml, doc, root, error)) << error;
    TBook fromTree;
    ASSERT_TRUE(TMXMLPersistent::LoadObjFromXML(root, fromTree, error)) << error;
    EXPECT_EQ(fromTree.BookTitle, c.readBack) << xml;

    // Writing what was read and reading it again must give the same value, so the form is stable
    // after one round trip.
    std::string again;
    ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", fromText, again, error)) << error;
    TBook twice;
    ReadInto(twice, again);
    EXPECT_EQ(twice.BookTitle, c.readBack) << "read, written and read again: " << again;
  }
  // Indentation inside a list that holds no entry is layout, not an entry.
  TBook book;
  book.Pages.Add();
  // Pages holds only the text "\r\n  ". The page added above is still removed, and no entry is
  // made from the spaces.
  ReadInto(book, BookWith("\r\n  "));
  EXPECT_TRUE(book.Pages.empty());
}

TEST(XmlRead, ListEntriesMustBeRegisteredClassesOfTheList) {
  TBook book;
  // Picture is not a registered class, and the message names it.
  std::string error = ReadInto(book, BookWith(PageWith("<Photos><Picture/></Photos>")), false);
  EXPECT_NE(error.find("Picture"), std::string::npos) << error;

  // A registered class that cannot stand in a page's photo list would break every reader.
  TBook foreign;
  // TFontsClass is registered but is not the item class of the photo list, so the read still
  // fails.
  ReadInto(foreign, BookWith(PageWith("<Photos><TFontsClass/></Photos>")), false);
}

TEST(XmlRead, ReadingReplacesTheOldListEntries) {
  TBook book;
  // Three pages, each with a photo, are set up before reading a document that has one page with
  // one stamp and no Photos element.
  for (int i = 0; i < 3; ++i) book.Pages.Add().Photos.Add().PhotoSrc = "old.jpg";
  ReadInto(book, BookWith(PageWith("<Stamps><Stamp><X>1</X><Y>2</Y><Width>3</Width><Height>4</Height>"
                                   "<Rotation>5</Rotation><Scale>6</Scale><LayerIndex>7</LayerIndex>"
                                   "<Alpha>8</Alpha><isLocked>true</isLocked><StampSource>s.png</StampSource>"
                                   "</Stamp></Stamps>")));
  ASSERT_EQ(book.Pages.size(), 1u);
  // The missing Photos element clears the list instead of keeping the old photos.
  EXPECT_TRUE(book.Pages[0].Photos.empty());
  ASSERT_EQ(book.Pages[0].Stamps.size(), 1u);
  const Stamp& stamp = book.Pages[0].Stamps[0];
  EXPECT_EQ(stamp.StampSource, "s.png");
  EXPECT_EQ(stamp.LayerIndex, 7);
  EXPECT_EQ(stamp.Alpha, 8);
  EXPECT_TRUE(stamp.isLocked);
}

TEST(XmlRead, AFailedReadKeepsWhatWasAlreadyAssigned) {
  TBook book;
  // PageCount fails, so BookTitle and BookType, which were assigned before it, stay assigned, and
  // SizeId, which comes after it, keeps its default of 0.
  ReadInto(book,
           "<Book><BookTitle>kept</BookTitle><BookType>17</BookType><PageCount>x</PageCount>"
           "<SizeId>9</SizeId></Book>",
           false);
  EXPECT_EQ(book.BookTitle, "kept");
  EXPECT_EQ(book.BookType, 17);
  EXPECT_EQ(book.SizeId, 0);

  TBook nested;
  // The first page reads fully. The second page is appended before its bad PageNo fails, so the
  // list holds two entries.
  ReadInto(nested, BookWith(PageWith("") + "<BookPage><PageNo>bad</PageNo></BookPage>"), false);
  EXPECT_EQ(nested.Pages.size(), 2u);  // the failing entry was already in the list
  EXPECT_EQ(nested.Pages[0].PageNo, 1);
}

TEST(XmlFile, WrittenWithBomAndOneLineAndReadBack) {
  albumist::test::TempDir dir;
  TBook book;
  book.BookTitle = "相册";
  book.Scale = 0.25;
  book.Pages.Add().Photos.Add().PhotoSrc = "a.jpgRFLIP2";
  std::string error;
  const std::string path = dir.File("works/1/book.xml");
  // The saved file must be the byte-order mark followed by exactly the text StoredXml gives for
  // the same object.
  ASSERT_TRUE(TMXMLPersistent::SaveObjToXMLFile(book, path, error)) << error;
  std::string bytes = dir.Read("works/1/book.xml");
  EXPECT_EQ(bytes, std::string(albumist::kUtf8Bom) + albumist::test::StoredXml("TBook", book));
  EXPECT_TRUE(bytes.starts_with(std::string(albumist::kUtf8Bom) + "<TBook><BookTitle>相册</BookTitle>"));

  TBook back;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(back, path, error)) << error;
  EXPECT_EQ(back.BookTitle, "相册");
  EXPECT_EQ(back.Pages[0].Photos[0].PhotoSrc, "a.jpgRFLIP2");
  // A file that does not exist fails the read; this overload takes no error argument.
  EXPECT_FALSE(TMXMLPersistent::LoadObjFromXMLFile(back, dir.File("missing.xml")));
}

TEST(XmlFile, PathsThatNameNoFileFailAndWriteNothing) {
  albumist::test::TempDir dir;
  dir.Write("folder/keep.txt", "x");
  TBook book;
  // Cases: a trailing slash, a trailing backslash, an empty path, an existing folder, and that
  // folder with a slash.
  for (const std::string& path : {dir.File("sub/"), dir.File("sub\\"), std::string(), dir.File("folder"),
                                  dir.File("folder/")}) {
    std::string error;
    EXPECT_FALSE(TMXMLPersistent::SaveObjToXMLFile(book, path, error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  // The failed writes must create no folder. The existing folder and the file inside it must stay
  // as they were.
  EXPECT_FALSE(albumist::FolderExists(dir.File("sub")));
  EXPECT_TRUE(albumist::FolderExists(dir.File("folder")));
  EXPECT_EQ(dir.Read("folder/keep.txt"), "x");
}

// A value no reader would take fails the write: the caller hears of it and the user's file
// keeps its old content instead of becoming a bare byte-order mark.
TEST(XmlFile, AFailedWriteKeepsTheOldFile) {
  albumist::test::TempDir dir;
  const std::string path = dir.File("book.xml");
  TBook book;
  book.BookTitle = "saved";
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::SaveObjToXMLFile(book, path, error)) << error;
  const std::string saved = dir.Read("book.xml");

  // Each case sets a value that cannot be written as a number (NaN, +infinity, or -infinity in a
  // nested photo). The message must name the property as Class.Property.
  struct Case {
    void (*spoil)(TBook&);
    const char* mentions;
  };
  const Case cases[] = {
      {[](TBook& b) { b.Scale = std::numeric_limits<double>::quiet_NaN(); }, "TBook.Scale"},
      {[](TBook& b) { b.Scale = std::numeric_limits<double>::infinity(); }, "TBook.Scale"},
      {[](TBook& b) { b.Pages.Add().Photos.Add().Rotation = -std::numeric_limits<double>::infinity(); },
       "Photo.Rotation"},
  };
  for (const Case& c : cases) {
    TBook spoiled;
    spoiled.BookTitle = "changed";
    c.spoil(spoiled);
    error.clear();
    EXPECT_FALSE(TMXMLPersistent::SaveObjToXMLFile(spoiled, path, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The file written above keeps its bytes after every failed save.
    EXPECT_EQ(dir.Read("book.xml"), saved);

    // The output is preset so the test can see that a failed ObjToXMLText empties it rather than
    // leaving old or partial text.
    std::string text = "stale";
    EXPECT_FALSE(TMXMLPersistent::ObjToXMLText("Book", spoiled, text, error));
    EXPECT_EQ(text, "");
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Book");
    EXPECT_FALSE(TMXMLPersistent::SaveObjToXML(node, spoiled, error));
    // A failed SaveObjToXML leaves the given element without any child, so no partial output
    // remains.
    EXPECT_FALSE(node.first_child());
  }
  std::string text;
  // "a b" is not a valid element name, so the write fails and the message names it.
  EXPECT_FALSE(TMXMLPersistent::ObjToXMLText("a b", book, text, error));
  EXPECT_NE(error.find("a b"), std::string::npos);
}

TEST(XmlDom, SaveObjToXmlFillsTheGivenElement) {
  pugi::xml_document doc;
  // The target is a nested element, which shows that SaveObjToXML fills the node it is given
  // rather than a document root.
  pugi::xml_node root = doc.append_child("Wrapper").append_child("Fonts");
  TFontsClass fonts;
  p_supFonts& font = fonts.fonts.Add();
  font.ID = 3;
  font.FontName = "Kai\nTi";
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::SaveObjToXML(root, fonts, error)) << error;
  // A list property writes its entries as elements named after their class (p_supFonts) inside the
  // property's element.
  EXPECT_STREQ(root.child("fonts").child("p_supFonts").child_value("ID"), "3");
  // The LF in the font name is stored as CR LF in the tree as well as in text.
  EXPECT_STREQ(root.child("fonts").child("p_supFonts").child_value("FontName"), "Kai\r\nTi");
  TFontsClass back;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXML(root, back, error)) << error;
  EXPECT_EQ(back.fonts[0].ID, 3);
}

// Property elements in another letter case are the same property: a list written "pages" or
// "printings" must never read as an empty list.
TEST(XmlRead, PropertyElementsMatchInAnyLetterCase) {
  struct Case {
    std::string xml;
    const char* title;
    size_t pages;
    size_t photos;
  };
  const std::string page = "<BookPage><pageno>1</pageno><BACKGROUNDCOLOR>0</BACKGROUNDCOLOR>"
                           "<photos><Photo><photosrc>a.jpg</photosrc><x>1</x><Y>0</Y><Width>0</Width>"
                           "<Height>0</Height><Rotation>0</Rotation><Scale>0</Scale><LayerIndex>0</LayerIndex>"
                           "<Alpha>0</Alpha><ISLOCKED>true</ISLOCKED><cutX>0</cutX><cutY>0</cutY><cutW>0</cutW>"
                           "<cutH>0</cutH><ContentWidth>0</ContentWidth><ContentHeight>0</ContentHeight>"
                           "<photoStyleIndex>0</photoStyleIndex><HorizontalTurn>False</HorizontalTurn>"
                           "<VerticalTurn>False</VerticalTurn><Brightness>0</Brightness><Contrast>0</Contrast>"
                           "<Saturation>0</Saturation><Hue>0</Hue><R>0</R><G>0</G><B>0</B><XXXX>0</XXXX>"
                           "<YYYY>0</YYYY></Photo></photos></BookPage>";
  const std::string numbers = "<booktype>17</booktype><PAGECOUNT>1</PAGECOUNT><sizeId>1</sizeId>"
                              "<editwidth>1</editwidth><EditHeight>1</EditHeight><scale>1</scale>";
  // Case one uses lower-case names throughout. Case two has two pages and a title placed after
  // them. In case three the first title and the first, empty, pages element are the ones read, so
  // 0 pages result.
  const Case cases[] = {
      {"<Book>" + numbers + "<pages>" + page + "</pages></Book>", "", 1, 1},
      {"<Book>" + numbers + "<PAGES>" + page + page + "</PAGES><booktitle>t</booktitle></Book>", "t", 2, 1},
      // The first child of the name wins, whatever the case of either.
      {"<Book>" + numbers + "<bookTitle>first</bookTitle><BookTitle>second</BookTitle><pages/><Pages>" + page +
           "</Pages></Book>",
       "first", 0, 0},
  };
  for (const Case& c : cases) {
    TBook book;
    ReadInto(book, c.xml);
    EXPECT_EQ(book.BookTitle, c.title);
    EXPECT_EQ(book.BookType, 17);
    ASSERT_EQ(book.Pages.size(), c.pages) << c.xml;
    if (c.pages == 0) continue;
    ASSERT_EQ(book.Pages[0].Photos.size(), c.photos);
    EXPECT_EQ(book.Pages[0].Photos[0].PhotoSrc, "a.jpg");
    EXPECT_EQ(book.Pages[0].Photos[0].X, 1);
    EXPECT_TRUE(book.Pages[0].Photos[0].isLocked);
    // Writing keeps the model's names.
    EXPECT_NE(albumist::test::StoredXml("Book", book).find("<Pages><BookPage><PageTitle/><PageNo>1</PageNo>"),
              std::string::npos);
  }
}

// Matching without letter case is only sound while no class has two such names.
TEST(XmlRead, NoClassHasTwoPropertiesThatDifferOnlyInLetterCase) {
  // A check over the whole registry: every pair of property names in each class is compared
  // without letter case.
  for (const TMClassInfo* info : TMClassRegistry::All()) {
    const auto& props = info->Props();
    for (size_t i = 0; i < props.size(); ++i)
      for (size_t j = i + 1; j < props.size(); ++j)
        EXPECT_FALSE(albumist::EqualsIgnoreCaseAscii(props[i]->name, props[j]->name))
            << info->Name() << ": " << props[i]->name << " and " << props[j]->name;
  }
}

TEST(XmlRead, AFailedNumberLeavesThePropertyAsItWas) {
  // Bad number texts: an exponent with no digits, an exponent that overflows either way, INF, NAN,
  // a decimal comma, and empty text.
  for (const char* text : {"1e", "1e400", "-1e400", "INF", "NAN", "0,5", ""}) {
    TBook book;
    book.Scale = 0.25;
    book.EditWidth = 7;
    std::string error = ReadInto(book,
                                 "<Book><BookType>1</BookType><PageCount>1</PageCount><SizeId>1</SizeId>"
                                 "<EditWidth>" + std::string(text) + "</EditWidth><EditHeight>1</EditHeight>"
                                 "<Scale>" + std::string(text) + "</Scale></Book>",
                                 false);
    // EditWidth is the first failing property, so the message names it; Scale, which also holds
    // the bad text, keeps 0.25.
    EXPECT_NE(error.find("EditWidth"), std::string::npos) << text << ": " << error;
    EXPECT_EQ(book.EditWidth, 7) << text;
    EXPECT_EQ(book.Scale, 0.25) << text;

    Photo photo;
    photo.Scale = 0.25;
    // The photo document stops after Scale. The check is only that Scale keeps its preset value
    // when the read fails.
    ReadInto(photo, "<Photo><X>0</X><Y>0</Y><Width>0</Width><Height>0</Height><Rotation>0</Rotation><Scale>" +
                        std::string(text) + "</Scale></Photo>",
             false);
    EXPECT_EQ(photo.Scale, 0.25) << text;
  }
}

// Every text property of every class holds what XML 1.0 cannot carry; each written document
// must still parse with a strict parser, and read back into the same stored form.
TEST(XmlWrite, EveryWrittenDocumentParsesWithAStrictParser) {
  std::string hostile = "<&>\"'\tA\r\nB\rC\nD";
  // Every control character from 1 to 31 is appended, so tab, LF and CR appear again among
  // characters XML 1.0 cannot carry.
  for (char c = 1; c < 0x20; ++c) hostile += c;
  hostile += "\xEF\xBF\xBE\xEF\xBF\xBF\xED\xBF\xBF\xED\xA0\x80\x80\xFF 相册 \xF0\x9F\x93\xB7";  // low, high: no pair
  // Of the control characters only tab, LF and CR survive: the LF stays and the lone CR becomes
  // LF, giving "\t\n\n".
  const std::string clean = "<&>\"'\tA\nB\nC\nD\t\n\n 相册 \xF0\x9F\x93\xB7";  // as a reader sees it

  // Fills every text, text list and double of an object. Each object list gets one new entry
  // filled the same way, down to depth 3, which bounds the recursion over classes that contain
  // each other.
  std::function<void(TMPersistent&, int)> fill = [&](TMPersistent& obj, int depth) {
    for (const TMPropInfo* prop : obj.ClassInfo().Props()) {
      switch (prop->kind) {
        case TMPropKind::Text: prop->Text(obj) = hostile; break;
        case TMPropKind::TextList: prop->TextList(obj) = {hostile, ""}; break;
        // A small negative value checks that the exponent form is written and read back.
        case TMPropKind::Double: prop->Double(obj) = -1.5E-7; break;
        case TMPropKind::ObjectList:
          if (depth < 3) {
            std::unique_ptr<TMPersistent> entry = prop->itemClass().Create();
            fill(*entry, depth + 1);
            prop->ObjectList(obj).Append(std::move(entry));
          }
          break;
        default: break;
      }
    }
  };
  // These two classes are not in the registry, so they are added to the list by hand.
  std::vector<const TMClassInfo*> classes = TMClassRegistry::All();
  for (const TMClassInfo* extra : {&TClientConfig::StaticClassInfo(), &TImagesList::StaticClassInfo()})
    classes.push_back(extra);

  albumist::test::TempDir dir;
  std::vector<std::string> documents;
  for (const TMClassInfo* info : classes) {
    std::unique_ptr<TMPersistent> obj = info->Create();
    fill(*obj, 0);
    std::string error;
    const std::string path = dir.File(std::string(info->Name()) + ".xml");
    ASSERT_TRUE(TMXMLPersistent::SaveObjToXMLFile(*obj, path, error)) << info->Name() << ": " << error;
    documents.push_back(dir.Read(std::string(info->Name()) + ".xml"));

    std::unique_ptr<TMPersistent> back = info->Create();
    // TImagesList is still written and parsed strictly but is never read back.
    if (info == &TImagesList::StaticClassInfo()) continue;  // its entries are only ever written
    ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(*back, path, error)) << info->Name() << ": " << error;
    // Reading the file and writing it again must reproduce the file byte for byte.
    EXPECT_EQ(documents.back(), std::string(albumist::kUtf8Bom) + albumist::test::StoredXml(info->Name(), *back))
        << info->Name();
    for (const TMPropInfo* prop : back->ClassInfo().Props()) {
      if (prop->kind != TMPropKind::Text) continue;
      EXPECT_EQ(prop->Text(*back), clean) << info->Name() << "." << prop->name;
    }
  }
  // Guards against a registry that is nearly empty, which would make this test pass while checking
  // almost nothing.
  ASSERT_GT(documents.size(), 20u);
  // StrictXmlProblems returns empty text only when every document parses.
  EXPECT_EQ(albumist::test::StrictXmlProblems(documents), "");
}

// The client runs under the user's locale; a decimal comma there must not reach a stored file.
TEST(XmlFile, NumbersDoNotFollowTheProcessLocale) {
  // The old locale is restored before any ASSERT, so a failing check cannot return early and leave
  // later tests under a German locale.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  TBook book;
  book.Scale = 0.5;
  book.Pages.Add().Photos.Add().Rotation = -12.75;
  std::string text, error;
  const bool written = TMXMLPersistent::ObjToXMLText("Book", book, text, error);
  TBook back;
  const bool read = TMXMLPersistent::LoadObjFromXMLText(text, back, error);
  Photo tiny;
  // 1e-400 underflows to 0 and is accepted, unlike 1e400 above. 2.5 read into the integer
  // LayerIndex truncates to 2.
  const bool readTiny = TMXMLPersistent::LoadObjFromXMLText(
      "<Photo><X>1e-400</X><Y>0.25</Y><Width>0</Width><Height>0</Height><Rotation>0</Rotation><Scale>0</Scale>"
      "<LayerIndex>2.5</LayerIndex><Alpha>0</Alpha><isLocked>False</isLocked><cutX>0</cutX><cutY>0</cutY>"
      "<cutW>0</cutW><cutH>0</cutH><ContentWidth>0</ContentWidth><ContentHeight>0</ContentHeight>"
      "<photoStyleIndex>0</photoStyleIndex><HorizontalTurn>False</HorizontalTurn><VerticalTurn>False</VerticalTurn>"
      "<Brightness>0</Brightness><Contrast>0</Contrast><Saturation>0</Saturation><Hue>0</Hue><R>0</R><G>0</G>"
      "<B>0</B><XXXX>0</XXXX><YYYY>0</YYYY></Photo>",
      tiny, error);
  // Restored here, after all three calls, so every call above ran under the decimal-comma locale.
  std::setlocale(LC_ALL, previous.c_str());

  ASSERT_TRUE(written) << error;
  EXPECT_NE(text.find("<Scale>0.5</Scale>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Rotation>-12.75</Rotation>"), std::string::npos) << text;
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(back.Scale, 0.5);
  EXPECT_EQ(back.Pages[0].Photos[0].Rotation, -12.75);
  ASSERT_TRUE(readTiny) << error;
  EXPECT_EQ(tiny.X, 0);
  EXPECT_EQ(tiny.Y, 0.25);
  EXPECT_EQ(tiny.LayerIndex, 2);
}

}  // namespace

}  // namespace albumist
