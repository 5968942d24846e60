#include "services/plainanswer.h"

#include <memory>
#include <string>

#include "foundation/numbertext.h"
#include "services/plainxmlscanner.h"
#include "services/xsdvalues.h"

namespace albumist::soap {
namespace {

using StartTag = PlainXmlScanner::StartTag;

constexpr size_t kNone = size_t(-1);

// The first property in [from, to) that travels in messages under this element's name.
size_t PropertyOf(const TMClassInfo& info, std::string_view element, size_t from, size_t to) {
  const auto& props = info.Props();
  const auto& names = info.WireNames();
  for (size_t i = from; i < to; ++i)
    if (props[i]->wire != TMWireRule::Never && HasLocalName(element, names[i])) return i;
  return kNone;
}

class PlainAnswerReader {
 public:
  explicit PlainAnswerReader(const std::string& text) : xml(text) {}

  bool Read(std::string_view operation, TMPersistent& result) {
    StartTag envelope, body, payload;
    if (!xml.Root(envelope) || envelope.empty || !HasLocalName(envelope.name, "Envelope")) return false;
    // The first Body among the envelope's children (a Header before it is passed over).
    for (;;) {
      if (xml.NextChild(envelope.name, body) != PlainXmlScanner::Next::Child) return false;
      if (HasLocalName(body.name, "Body")) break;
      if (!xml.Skip(body, 1)) return false;
    }
    if (body.empty || xml.NextChild(body.name, payload) != PlainXmlScanner::Next::Child) return false;
    const std::string response = std::string(operation) + "Response";
    const std::string resultName = std::string(operation) + "Result";
    if (!HasLocalName(payload.name, response)) return false;
    // The payload's first <OpResult>; a missing or nil one leaves the result as it is.
    bool found = false;
    const bool payloadRead = xml.EachChild(payload, [&](const StartTag& child) {
      const bool first = !found && HasLocalName(child.name, resultName);
      found = found || first;
      return first && !child.nil ? ReadProps(child, result, 2) : xml.Skip(child, 2);
    });
    return payloadRead && SkipRest(body) && SkipRest(envelope) && xml.AtEnd();
  }

 private:
  // The rest of an open element's children, through its end tag.
  bool SkipRest(const StartTag& element) {
    return xml.EachChild(element, [&](const StartTag& child) { return xml.Skip(child, 1); });
  }

  // The object's properties from the element's children, which must come in table order: an
  // element that belongs to a property before the last one read (repeated or out of order)
  // would be found differently by the tree reader's search, so the answer is declined.
  bool ReadProps(const StartTag& element, TMPersistent& object, int depth) {
    if (depth > PlainXmlScanner::kMaxDepth) return false;
    const TMClassInfo& info = object.ClassInfo();
    if (!info.WireNamesUnique()) return false;
    const size_t count = info.Props().size();
    size_t next = 0;
    return xml.EachChild(element, [&](const StartTag& child) {
      const size_t at = PropertyOf(info, child.name, next, count);
      // Unknown elements are passed over, as the tree reader does.
      if (at == kNone) return PropertyOf(info, child.name, 0, next) == kNone && xml.Skip(child, depth + 1);
      next = at + 1;
      return ReadProperty(*info.Props()[at], child, object, depth);
    });
  }

  bool ReadProperty(const TMPropInfo& prop, const StartTag& element, TMPersistent& object, int depth) {
    // An optional property given as nil counts as left out; otherwise nil reads as zero.
    if (element.nil && prop.wire == TMWireRule::Optional) return xml.Skip(element, depth + 1);
    switch (prop.kind) {
      case TMPropKind::Integer:
        return ReadNumber(element, prop.Integer(object), depth, [](std::string_view t) { return ParseInt32(t); });
      case TMPropKind::Unsigned:
        return ReadNumber(element, prop.Unsigned(object), depth, [](std::string_view t) { return ParseUInt32(t); });
      case TMPropKind::Double: return ReadNumber(element, prop.Double(object), depth, ParseXsdDouble);
      case TMPropKind::Boolean: return ReadNumber(element, prop.Boolean(object), depth, ParseXsdBoolean);
      case TMPropKind::Text: {
        std::string& text = prop.Text(object);
        if (element.nil) {
          text.clear();
          return xml.Skip(element, depth + 1);
        }
        std::string_view raw;
        bool escaped = false;
        if (!xml.TextContent(element, raw, escaped)) return false;
        if (escaped) return PlainXmlScanner::Unescape(raw, text);
        text.assign(raw);
        return true;
      }
      case TMPropKind::ObjectList: {
        TMObjectListBase& list = prop.ObjectList(object);
        list.Clear();
        return element.nil ? xml.Skip(element, depth + 1) : ReadList(element, list, depth + 1);
      }
      case TMPropKind::Object: {
        std::unique_ptr<TMPersistent> held;
        if (element.nil) {
          if (!xml.Skip(element, depth + 1)) return false;
        } else {
          held = prop.itemClass().Create();
          if (!held || !ReadProps(element, *held, depth + 1)) return false;
        }
        prop.setObject(object, std::move(held));
        return true;
      }
      default: return false;  // no SOAP form: the tree reader says so
    }
  }

  // A number or flag: zero when nil; a value that does not convert is the tree reader's to report.
  template <class T, class Parse>
  bool ReadNumber(const StartTag& element, T& value, int depth, Parse parse) {
    if (element.nil) {
      value = T{};
      return xml.Skip(element, depth + 1);
    }
    std::string_view raw;
    bool escaped = false;
    if (!xml.TextContent(element, raw, escaped)) return false;
    if (escaped) {
      if (!PlainXmlScanner::Unescape(raw, scratch)) return false;
      raw = scratch;
    }
    const auto parsed = parse(raw);
    if (!parsed) return false;
    value = *parsed;
    return true;
  }

  // A list's entries: children named after its item class, nil ones left out, others passed over.
  bool ReadList(const StartTag& element, TMObjectListBase& list, int depth) {
    const TMClassInfo& itemClass = list.ItemClass();
    return xml.EachChild(element, [&](const StartTag& child) {
      if (child.nil || !HasLocalName(child.name, itemClass.Name())) return xml.Skip(child, depth + 1);
      std::unique_ptr<TMPersistent> entry = itemClass.Create();
      if (!entry || !ReadProps(child, *entry, depth + 1)) return false;
      list.Append(std::move(entry));
      return true;
    });
  }

  PlainXmlScanner xml;
  std::string scratch;
};

}  // namespace

bool ReadPlainAnswer(const std::string& text, std::string_view operation, TMPersistent& result) {
  return PlainAnswerReader(text).Read(operation, result);
}

}  // namespace albumist::soap
