// Escaping text for XML: what strict parsers refuse is never written, and what is written reads
// back as the text that was meant.
#include "foundation/xmlutils.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "support/strictxml.h"

namespace albumist {

namespace {

std::string Escaped(std::string_view text, XmlTextForm form) {
  std::string out;
  AppendXmlText(out, text, form);
  return out;
}

// Every character XML 1.0 cannot carry, between letters that must survive.
std::string UnwritableCharacters() {
  std::string text = "a";
  for (char c = 0; c < 0x20; ++c)
    if (c != '\t' && c != '\n' && c != '\r') text += c;
  text += "b\xEF\xBF\xBE" "c\xEF\xBF\xBF" "d";               // U+FFFE, U+FFFF
  text += "\xED\xA0\x80" "e\xED\xBF\xBF" "f";                // lone high and low surrogate
  text += "\xED\xB0\x80\xED\xA0\x80" "g";                    // low before high: no pair
  text += "\x80" "h\xFF" "i\xC0\x80" "j\xE4\xB8" "k\xF5\x80\x80\x80" "l\xF4\x90\x80\x80" "m";  // not UTF-8
  return text + "\xED\xA0\x80";                              // and a surrogate at the very end
}

TEST(XmlText, EscapesMarkupAndLineBreaksByForm) {
  struct Case {
    const char* text;
    XmlTextForm form;
    const char* written;
  };
  const Case cases[] = {
      {"a<b>&c \"q\" 'x'", XmlTextForm::kStoredText, "a&lt;b&gt;&amp;c \"q\" 'x'"},
      {"1\n2\r\n3\r4\t5", XmlTextForm::kStoredText, "1\r\n2\r\n3\r\n4\t5"},
      {"1\n2\r\n3\r4\t5", XmlTextForm::kExactText, "1\n2&#13;\n3&#13;4\t5"},
      {"1\n2\r3\t\"<", XmlTextForm::kAttributeValue, "1&#10;2&#13;3&#9;&quot;&lt;"},
      {"相册 \xEF\xBF\xBD \xF4\x8F\xBF\xBF \xF0\x9F\x93\xB7", XmlTextForm::kStoredText,
       "相册 \xEF\xBF\xBD \xF4\x8F\xBF\xBF \xF0\x9F\x93\xB7"},  // U+FFFD, U+10FFFF and an emoji stay
      {"x\x01y\x1Fz\x7F", XmlTextForm::kStoredText, "xyz\x7F"},
      {"\xED\xA0\xBD\xED\xB3\xB7", XmlTextForm::kStoredText, "\xF0\x9F\x93\xB7"},  // a pair in two halves
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.text, c.form), c.written) << c.text;
  EXPECT_EQ(Escaped(UnwritableCharacters(), XmlTextForm::kStoredText), "abcdefghijklm");
}

TEST(XmlText, EveryFormParsesStrictlyAndReadsBackAsMeant) {
  const std::string text = UnwritableCharacters() + " <&> \"q\" 1\t2\r\n3 相册 \xF0\x9F\x93\xB7";
  // Stored text reads its line breaks as a parser gives them (LF); the other forms exactly.
  const std::string stored = "abcdefghijklm <&> \"q\" 1\t2\n3 相册 \xF0\x9F\x93\xB7";
  const std::string exact = "abcdefghijklm <&> \"q\" 1\t2\r\n3 相册 \xF0\x9F\x93\xB7";
  std::vector<std::string> documents;
  for (XmlTextForm form : {XmlTextForm::kStoredText, XmlTextForm::kExactText}) {
    std::string document = "<r a=\"";
    AppendXmlText(document, text, XmlTextForm::kAttributeValue);
    document += "\">";
    AppendXmlText(document, text, form);
    document += "</r>";
    documents.push_back(document);

    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_string(document.c_str()));
    EXPECT_EQ(std::string(parsed.child("r").text().get()), form == XmlTextForm::kStoredText ? stored : exact);
    EXPECT_EQ(std::string(parsed.child("r").attribute("a").value()), exact);
  }
  EXPECT_EQ(albumist::test::StrictXmlProblems(documents), "");
  // The check itself refuses what the old writer produced.
  EXPECT_NE(albumist::test::StrictXmlProblems({"<r>a&#1;b</r>"}), "");
}

TEST(XmlText, ElementNames) {
  for (const char* name : {"Book", "_x", "ImagesList", "p_supFonts", "a-b.c1", "相册"})
    EXPECT_TRUE(albumist::IsXmlElementName(name)) << name;
  for (const char* name : {"", "1a", "-a", ".a", "a b", "a<b", "a/b", "a&b", "x:y", "a\x01", "\xFF"})
    EXPECT_FALSE(albumist::IsXmlElementName(name)) << name;
}

}  // namespace

}  // namespace albumist
