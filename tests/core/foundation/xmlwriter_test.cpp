// The element writer: start tags stay open for their attributes until the first content, empty
// elements take the form their document family uses, and every value reads back as written.
#include "foundation/xmlwriter.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <string>

#include "support/strictxml.h"

namespace albumist {
namespace {

TEST(XmlWriter, EmptyElementsAndAttributesTakeTheDocumentsForm) {
  const auto document = [](std::string& out, const XmlWriter::Style& style) {
    XmlWriter xml(out, style);
    xml.Start("a");
    xml.Attribute("x", "1");
    xml.Attribute("y", "2");
    xml.Start("empty");
    xml.End("empty");
    xml.Element("none", "");
    xml.Element("dropped", "\x01");  // nothing of it can be written
    xml.Start("t");
    xml.Text("\x02");  // nothing remains of it: the element is written as one that got no text
    xml.End("t");
    xml.Start("n");
    xml.Integer(-2147483648LL);
    xml.End("n");
    xml.Start("seq");
    xml.FullEnd("seq");
    xml.End("a");
  };
  struct Case {
    XmlWriter::Style style;
    const char* written;
  };
  const Case cases[] = {
      {{}, R"(<a x="1" y="2"><empty/><none/><dropped/><t/><n>-2147483648</n><seq></seq></a>)"},
      {{.shortEmpty = false},
       R"(<a x="1" y="2"><empty></empty><none></none><dropped></dropped><t></t><n>-2147483648</n><seq></seq></a>)"},
      {{.emptyEnd = " />", .attributeGap = "  "},
       R"(<a x="1"  y="2"><empty /><none /><dropped /><t /><n>-2147483648</n><seq></seq></a>)"},
  };
  for (const Case& c : cases) {
    std::string out;
    document(out, c.style);
    EXPECT_EQ(out, c.written);
  }
  std::string empty;
  XmlWriter xml(empty);
  xml.Start("a");
  xml.Attribute("only", "");
  xml.End("a");
  EXPECT_EQ(empty, R"(<a only=""/>)");
}

// Whatever a value holds, the document parses with a strict parser and gives the value back:
// attribute values exactly, element text in the form's own way.
TEST(XmlWriter, ValuesReadBackAsWritten) {
  const std::string values[] = {"plain",        "\"quoted\" & 'single'", "<b>&amp;</b>", "tab\there",
                                "line\nbreak",   "cr\rlf\r\n",           "相册 & 照片",   "]]>",
                                " padded  "};
  std::vector<std::string> documents;
  for (const std::string& value : values) {
    for (XmlTextForm form : {XmlTextForm::kStoredText, XmlTextForm::kExactText}) {
      std::string out;
      XmlWriter xml(out, {.text = form});
      xml.Start("e");
      xml.Attribute("v", value);
      xml.Attribute("w", value);
      xml.Text(value);
      xml.End("e");
      documents.push_back(out);

      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_buffer(out.data(), out.size(), pugi::parse_default | pugi::parse_ws_pcdata)) << out;
      EXPECT_EQ(doc.child("e").attribute("v").value(), value) << out;
      EXPECT_EQ(doc.child("e").attribute("w").value(), value) << out;
      if (form == XmlTextForm::kExactText) {
        EXPECT_EQ(doc.child("e").text().get(), value) << out;
      }
    }
  }
  EXPECT_EQ(test::StrictXmlProblems(documents), "");
}

}  // namespace
}  // namespace albumist
