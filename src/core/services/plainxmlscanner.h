#pragma once
// A reader of the plain XML the shop's answers are written in, straight from the text, building
// nothing: an optional XML declaration, elements and attributes with ASCII names, attribute
// values without references or line breaks, text with the five named entities. Anything else
// (comments, CDATA, processing instructions, character references, carriage returns, a
// byte-order mark, NUL, other names, unclosed or mismatched tags) makes it give up: it answers
// only where a full parser would read the same, so its caller then hands the text to pugixml.
// Where it reads, it reads what pugixml does with the SOAP reader's options (whitespace-only
// text kept only as an element's whole content, text not trimmed).
#include <cstdint>
#include <string>
#include <string_view>

namespace albumist::soap {

class PlainXmlScanner {
 public:
  struct StartTag {
    std::string_view name;  // as written, prefix and all
    bool nil = false;       // its first attribute named nil (any prefix) says "true" or "1"
    bool empty = false;     // <name/>
  };

  enum class Next { Child, End, NotPlain };

  // The string's terminating NUL ends every scan, so the loops test no bound; a NUL before it is
  // not plain.
  explicit PlainXmlScanner(const std::string& text) : p(text.c_str()), end(text.c_str() + text.size()) {}

  // Over the declaration and blanks, the root's start tag.
  bool Root(StartTag& root);
  // Inside the open element `parent`: the next child's start tag, or past the parent's end tag.
  // Text between children is passed over.
  Next NextChild(std::string_view parent, StartTag& child);
  // The whole content of the element whose start tag was just read, through its end tag, when it
  // is text only; `escaped` tells that it holds entities (see Unescape).
  bool TextContent(const StartTag& element, std::string_view& raw, bool& escaped);
  // Each child of the element whose start tag was just read, through its end tag: `onChild`
  // takes the child's start tag, must read the child through its end tag, and says whether to go
  // on. False when it stopped or the content is not plain.
  template <class OnChild>
  bool EachChild(const StartTag& element, OnChild&& onChild) {
    if (element.empty) return true;
    StartTag child;
    for (;;) {
      switch (NextChild(element.name, child)) {
        case Next::Child:
          if (!onChild(static_cast<const StartTag&>(child))) return false;
          break;
        case Next::End: return true;
        case Next::NotPlain: return false;
      }
    }
  }
  // Past the element whose start tag was just read, with everything it holds.
  bool Skip(const StartTag& element, int depth);
  // Only blanks remain.
  bool AtEnd();

  // `raw` with its five named entities replaced; false on any other reference.
  static bool Unescape(std::string_view raw, std::string& text);

  // How deep Skip follows elements before it gives up (it recurses).
  static constexpr int kMaxDepth = 64;

 private:
  bool ReadStartTag(StartTag& tag);
  bool ReadName(std::string_view& name);
  bool ReadEndTag(std::string_view name);
  void SkipBlanks();

  const char* p;
  const char* end;
};

// Whether an element's name (prefix and all) is `name` once its prefix is taken off.
inline bool HasLocalName(std::string_view elementName, std::string_view name) {
  if (name.empty()) return false;
  if (elementName == name) return true;
  const size_t colon = elementName.find(':');
  return colon != std::string_view::npos && elementName.substr(colon + 1) == name;
}

}  // namespace albumist::soap
