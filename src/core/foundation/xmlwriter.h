#pragma once
// The one writer of XML elements: start tags with their attributes, escaped text and end tags,
// appended straight to a string without a document tree in between. Text and attribute values
// go through AppendXmlText, so what is written is XML 1.0 that strict parsers take; names and
// raw markup are the caller's and are written as given.
//
//   XmlWriter xml(text);
//   xml.Start("book");
//   xml.Attribute("typename", name);
//   xml.Element("title", title);  // <title>...</title>, or <title/> when empty
//   xml.End("book");
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/xmlutils.h"

namespace albumist {

class XmlWriter {
 public:
  // How a family of documents spells what XML leaves open.
  struct Style {
    XmlTextForm text = XmlTextForm::kStoredText;  // how element content is escaped
    bool shortEmpty = true;                       // "<a/>" rather than "<a></a>" for an empty element
    std::string_view emptyEnd = "/>";             // the short form's end
    std::string_view attributeGap = " ";          // before every attribute after the first
  };

  explicit XmlWriter(std::string& target) : out(target) {}
  XmlWriter(std::string& target, const Style& documentStyle) : out(target), style(documentStyle) {}

  // "<name"; attributes may follow until the element's first content or its end.
  void Start(std::string_view name) {
    CloseStart();
    out += '<';
    out += name;
    open = true;
    attributes = 0;
  }
  void Attribute(std::string_view name, std::string_view value);
  // Escaped character data. A text of which nothing remains leaves the element as it was, so an
  // element is written alike whether it got such a text or none.
  void Text(std::string_view text) {
    const bool startOpen = open;
    CloseStart();
    const size_t contentStart = out.size();
    AppendXmlText(out, text, style.text);
    if (startOpen && out.size() == contentStart) {
      out.pop_back();  // the start tag's ">"
      open = true;
    }
  }
  // Markup the caller vouches for: a declaration, fixed envelope parts, a formatted number.
  void Raw(std::string_view markup) {
    CloseStart();
    out += markup;
  }
  void Integer(int64_t value);
  // The element's end tag, or the short form when nothing was written since its start.
  void End(std::string_view name) {
    if (open && style.shortEmpty) {
      out += style.emptyEnd;
      open = false;
      return;
    }
    FullEnd(name);
  }
  // The element's end tag, with a start and an end tag even when it is empty.
  void FullEnd(std::string_view name) {
    CloseStart();
    out += "</";
    out += name;
    out += '>';
  }
  // A whole text element; with shortEmpty, one whose text escapes to nothing is written short.
  void Element(std::string_view name, std::string_view text);
  // The target with any start tag closed, for number formatters that append in place.
  std::string& Content() {
    CloseStart();
    return out;
  }

 private:
  void CloseStart() {
    if (open) {
      out += '>';
      open = false;
    }
  }

  std::string& out;
  Style style;
  bool open = false;  // a start tag waits for its ">"
  int attributes = 0;
};

}  // namespace albumist
