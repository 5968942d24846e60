#pragma once
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace albumist {

// How every reader of stored and exchanged XML parses: the default rules, and text that is only
// white space kept where it is an element's whole content, since " " is a value like any other,
// while indentation between elements is still dropped.
inline constexpr unsigned kXmlReadOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// An element whose content is text only (or nothing).
bool IsPlainTextElement(const pugi::xml_node& node);

// For each child of `source`, in order, adds an element named `elementName` under `target` and
// copies into it every child of that source child that is a plain text element (name and text).
void CopyXmlChildren(const std::string& elementName, const pugi::xml_node& source, pugi::xml_node target);

// Where an escaped text goes, which decides how its line breaks and quotes are written.
enum class XmlTextForm {
  kStoredText,      // element content of stored documents: every line break (CR LF, CR, LF) as CR LF
  kExactText,       // element content read back exactly: LF and tab as they are, CR as "&#13;"
  kAttributeValue,  // a value in double quotes: '"', tab, LF and CR as character references
};

// Appends UTF-8 text as XML 1.0 character data: "&", "<" and ">" escaped, line breaks and
// quotes as the form says. What XML 1.0 cannot carry is dropped, never written as a character
// reference that strict parsers refuse: control characters other than tab, CR and LF, U+FFFE,
// U+FFFF, surrogates that are not a pair, and bytes that are not UTF-8. A surrogate pair encoded
// as two three-byte sequences is written as the one character it stands for.
void AppendXmlText(std::string& out, std::string_view text, XmlTextForm form = XmlTextForm::kStoredText);

// True when `name` can stand as an element name: a letter, "_" or a non-ASCII character first,
// then also digits, "-" and "."; no blanks, markup characters or colon.
bool IsXmlElementName(std::string_view name);

}  // namespace albumist
