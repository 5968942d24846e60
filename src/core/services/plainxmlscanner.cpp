#include "services/plainxmlscanner.h"

#include <array>
#include <cstring>

namespace albumist::soap {
namespace {

enum CharClass : uint8_t {
  kNameStart = 1,  // A-Z a-z _
  kNameChar = 2,   // the above, digits, '.', '-', ':'
  kBlank = 4,      // space, tab, line feed, carriage return (between tags)
  kTextStop = 8,   // '<', '&', CR, NUL: where plain text needs a second look
  kValueStop = 16  // '<', '&', tab, LF, CR, NUL: what an attribute value may not hold here
};

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kNameStart | kNameChar;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kNameStart | kNameChar;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kNameChar;
  classes['_'] = kNameStart | kNameChar;
  classes['.'] = classes['-'] = classes[':'] = kNameChar;
  classes[' '] = kBlank;
  classes['\t'] = kBlank | kValueStop;
  classes['\n'] = kBlank | kValueStop;
  classes['\r'] = kBlank | kTextStop | kValueStop;
  classes['<'] = classes['&'] = classes['\0'] = kTextStop | kValueStop;
  return classes;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

inline bool Is(char c, uint8_t charClass) { return kClasses[static_cast<unsigned char>(c)] & charClass; }

bool IsNilAttribute(std::string_view name) {
  return name == "nil" || (name.size() > 4 && name.substr(name.size() - 4) == ":nil");
}

}  // namespace

void PlainXmlScanner::SkipBlanks() {
  while (Is(*p, kBlank)) ++p;
}

bool PlainXmlScanner::ReadName(std::string_view& name) {
  const char* start = p;
  if (!Is(*p, kNameStart)) return false;
  ++p;
  while (Is(*p, kNameChar)) ++p;
  name = std::string_view(start, size_t(p - start));
  // A name must end at a blank or the tag's end; pugixml would take other bytes (UTF-8 lead
  // bytes among them) into the name.
  return Is(*p, kBlank) || *p == '>' || *p == '/' || *p == '=';
}

bool PlainXmlScanner::ReadStartTag(StartTag& tag) {
  ++p;  // '<'
  if (!ReadName(tag.name)) return false;
  tag.nil = false;
  bool nilSeen = false;
  for (;;) {
    SkipBlanks();
    if (*p == '>') {
      ++p;
      tag.empty = false;
      return true;
    }
    if (*p == '/') {
      if (p[1] != '>') return false;
      p += 2;
      tag.empty = true;
      return true;
    }
    // An attribute must follow a blank.
    if (!Is(p[-1], kBlank)) return false;
    std::string_view attribute;
    if (!ReadName(attribute)) return false;
    SkipBlanks();
    if (*p != '=') return false;
    ++p;
    SkipBlanks();
    if (*p != '"' && *p != '\'') return false;
    const char quote = *p++;
    const char* value = p;
    for (; *p != quote; ++p)
      if (Is(*p, kValueStop)) return false;
    const std::string_view text(value, size_t(p - value));
    ++p;
    if (!nilSeen && IsNilAttribute(attribute)) {
      nilSeen = true;
      tag.nil = text == "true" || text == "1";
    }
  }
}

bool PlainXmlScanner::ReadEndTag(std::string_view name) {
  // At "</": the name exactly, blanks, '>'.
  p += 2;
  if (size_t(end - p) < name.size() || std::memcmp(p, name.data(), name.size()) != 0) return false;
  p += name.size();
  if (Is(*p, kNameChar) || static_cast<unsigned char>(*p) >= 0x80) return false;
  SkipBlanks();
  if (*p != '>') return false;
  ++p;
  return true;
}

bool PlainXmlScanner::Root(StartTag& root) {
  SkipBlanks();
  constexpr std::string_view kDeclaration = "<?xml";
  if (size_t(end - p) > kDeclaration.size() && std::string_view(p, kDeclaration.size()) == kDeclaration &&
      Is(p[kDeclaration.size()], kBlank)) {
    for (p += kDeclaration.size(); p[0] != '?' || p[1] != '>'; ++p)
      if (*p == '\0') return false;
    p += 2;
    SkipBlanks();
  }
  if (*p != '<') return false;
  return ReadStartTag(root);
}

PlainXmlScanner::Next PlainXmlScanner::NextChild(std::string_view parent, StartTag& child) {
  if (*p != '<') {
    const void* open = std::memchr(p, '<', size_t(end - p));
    if (!open) return Next::NotPlain;
    const char* tag = static_cast<const char*>(open);
    // Text among children is never read, but a NUL in it ends the text for pugixml.
    if (std::memchr(p, '\0', size_t(tag - p))) return Next::NotPlain;
    p = tag;
  }
  if (p[1] == '/') return ReadEndTag(parent) ? Next::End : Next::NotPlain;
  return ReadStartTag(child) ? Next::Child : Next::NotPlain;
}

bool PlainXmlScanner::TextContent(const StartTag& element, std::string_view& raw, bool& escaped) {
  escaped = false;
  if (element.empty) {
    raw = {};
    return true;
  }
  const char* start = p;
  for (;;) {
    // Four at a time: the test stops at the first stop byte, so nothing past the NUL is read.
    while (!Is(p[0], kTextStop) && !Is(p[1], kTextStop) && !Is(p[2], kTextStop) && !Is(p[3], kTextStop)) p += 4;
    while (!Is(*p, kTextStop)) ++p;
    if (*p != '&') break;
    escaped = true;
    ++p;
  }
  if (p[0] != '<' || p[1] != '/') return false;
  raw = std::string_view(start, size_t(p - start));
  return ReadEndTag(element.name);
}

bool PlainXmlScanner::Skip(const StartTag& element, int depth) {
  if (element.empty) return true;
  if (depth > kMaxDepth) return false;
  return EachChild(element, [&](const StartTag& child) { return Skip(child, depth + 1); });
}

bool PlainXmlScanner::AtEnd() {
  SkipBlanks();
  return p == end;
}

bool PlainXmlScanner::Unescape(std::string_view raw, std::string& text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  text.clear();
  text.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    const size_t amp = raw.find('&', i);
    text.append(raw.substr(i, amp - i));
    if (amp == std::string_view::npos) break;
    bool known = false;
    for (const auto& [entity, replacement] : kEntities) {
      if (raw.compare(amp, entity.size(), entity) == 0) {
        text += replacement;
        i = amp + entity.size();
        known = true;
        break;
      }
    }
    if (!known) return false;
  }
  return true;
}

}  // namespace albumist::soap
