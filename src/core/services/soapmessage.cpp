/*
 * Writes and reads SOAP 1.2 messages for the persistent model classes. FieldWriter emits one
 * element per value, walking an object's property table in order and skipping properties marked
 * Never or left out; FieldReader does the reverse, finding each property's element by local name
 * with a cursor that reads an in-order answer in one pass, and keeping the first conversion
 * failure in a shared error string instead of throwing. SoapEnvelope parses an answer and points
 * at the first element of its Body, which OpenSoapResponse checks for a fault and for the expected
 * response name. Omission marks live in a 64-bit mask per object.
 */
#include "services/soapmessage.h"

#include <memory>
#include <stdexcept>

#include "foundation/numbertext.h"
#include "foundation/xmlutils.h"
#include "services/plainxmlscanner.h"

namespace albumist::soap {
namespace {

// Element text stays in its element rather than in a node of its own (parse_embed_pcdata): half
// the nodes to build and to walk. Every reader here takes text through child_value() or text().
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// Matches by local name so any prefix works, skipping nodes that are not elements; an empty node,
// which tests false, when none matches.
pugi::xml_node ChildByLocalName(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  return {};
}

// The first element child, past any declaration, comment or whitespace text.
pugi::xml_node FirstElement(const pugi::xml_node& parent) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) return child;
  return {};
}

}  // namespace

void FieldWriter::operator()(std::string_view name, int32_t value) {
  out.Start(name);
  out.Integer(value);
  out.End(name);
}

void FieldWriter::operator()(std::string_view name, uint32_t value) {
  out.Start(name);
  out.Integer(value);
  out.End(name);
}

// Doubles and booleans are written in their xsd lexical forms through Raw; only strings go through
// Text.
void FieldWriter::operator()(std::string_view name, double value) {
  out.Start(name);
  out.Raw(FormatXsdDouble(value));
  out.End(name);
}

void FieldWriter::operator()(std::string_view name, bool value) {
  out.Start(name);
  out.Raw(FormatXsdBoolean(value));
  out.End(name);
}

void FieldWriter::operator()(std::string_view name, const std::string& value) {
  out.Start(name);
  out.Text(value);
  out.End(name);
}

namespace {

// An optional property left out of a message: marked, and still without a value.
bool LeftOut(const TMPersistent& object, size_t index, const TMPropInfo& prop) {
  // Properties at index 64 and above cannot be marked, so they are never left out. A marked
  // property is still written once it holds something: non-empty text, a list with items, or a
  // held object.
  if (index >= 64 || !(object.wireOmitted & (uint64_t{1} << index))) return false;
  switch (prop.kind) {
    case TMPropKind::Text: return prop.Text(object).empty();
    case TMPropKind::ObjectList: return prop.ObjectList(object).Count() == 0;
    case TMPropKind::Object: return prop.getObject(object) == nullptr;
    // Numbers and booleans have no empty value, so they are written even when marked.
    default: return false;
  }
}

// A logic error rather than a reading failure: the property's kind has no case in the writer or
// reader.
[[noreturn]] void NoWireForm(const TMPersistent& object, const TMPropInfo& prop) {
  throw std::logic_error(std::string(object.ClassName()) + "." + prop.name + ": a " + PropKindName(prop.kind) +
                         " has no SOAP form");
}

}  // namespace

// Finds the property whose field is at the given member address and sets its bit; enumerations are
// not compared. Throws when the member is not an optional property, lies past index 63, or belongs
// to no property.
void OmitMemberOnWire(TMPersistent& object, const void* member) {
  const auto& props = object.ClassInfo().Props();
  for (size_t i = 0; i < props.size(); ++i) {
    const TMPropInfo& prop = *props[i];
    if (prop.kind == TMPropKind::Enumeration || prop.field(object) != member) continue;
    if (prop.wire != TMWireRule::Optional || i >= 64)
      throw std::logic_error(std::string(object.ClassName()) + "." + prop.name + " is not an optional wire element");
    object.wireOmitted |= uint64_t{1} << i;
    return;
  }
  throw std::logic_error("OmitOnWire: not a property of " + std::string(object.ClassName()));
}

void FieldWriter::operator()(std::string_view name, const TMPersistent& object) {
  out.Start(name);
  WriteProps(object);
  out.End(name);
}

// Each item is written under its item class's name; an empty list still writes its empty wrapper
// element.
void FieldWriter::operator()(std::string_view name, const TMObjectListBase& list) {
  out.Start(name);
  const std::string_view item = list.ItemClass().Name();
  for (size_t i = 0; i < list.Count(); ++i) (*this)(item, list.Item(i));
  out.End(name);
}

void FieldWriter::WriteProps(const TMPersistent& object) {
  const TMClassInfo& info = object.ClassInfo();
  const auto& props = info.Props();
  // WireNames is indexed like Props, so both tables must stay aligned entry for entry.
  const auto& names = info.WireNames();
  for (size_t i = 0; i < props.size(); ++i) {
    const TMPropInfo& prop = *props[i];
    if (prop.wire == TMWireRule::Never) continue;
    if (prop.wire == TMWireRule::Optional && LeftOut(object, i, prop)) continue;
    const std::string_view name = names[i];
    switch (prop.kind) {
      case TMPropKind::Integer: (*this)(name, prop.Integer(object)); break;
      case TMPropKind::Unsigned: (*this)(name, prop.Unsigned(object)); break;
      case TMPropKind::Double: (*this)(name, prop.Double(object)); break;
      case TMPropKind::Boolean: (*this)(name, prop.Boolean(object)); break;
      case TMPropKind::Text: (*this)(name, prop.Text(object)); break;
      case TMPropKind::ObjectList: (*this)(name, prop.ObjectList(object)); break;
      case TMPropKind::Object:
        // A null held object writes nothing, even for a property that is not optional.
        if (const TMPersistent* held = prop.getObject(object)) (*this)(name, *held);
        break;
      default: NoWireForm(object, prop);
    }
  }
}

// The part after the first colon: "soap:Body" gives "Body"; a name without a prefix comes back as
// is.
std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Takes an attribute named nil with any prefix or none; the first such attribute decides, and only
// "true" or "1" means nil.
bool IsNil(const pugi::xml_node& node) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    std::string_view name = attr.name();
    if (name == "nil" || (name.size() > 4 && name.substr(name.size() - 4) == ":nil")) {
      std::string_view value = attr.value();
      return value == "true" || value == "1";
    }
  }
  return false;
}

bool FieldReader::Find(std::string_view name, pugi::xml_node& found) {
  // Elements come in the order they are asked for, as a rule: the one after the last found is
  // tried first, so an answer in order is read in one walk over its children. Each node is asked
  // only for its name: text and CDATA have none.
  pugi::xml_node start = cursor ? cursor : parent.first_child();
  for (pugi::xml_node n = start; n; n = n.next_sibling()) {
    if (HasLocalName(n.name(), name)) {
      cursor = n.next_sibling();
      found = n;
      return true;
    }
  }
  // The second pass wraps round from the first child to where the first pass began, so an
  // out-of-order element is still found; with repeated names, the one after the cursor comes
  // first.
  for (pugi::xml_node n = parent.first_child(); n != start; n = n.next_sibling()) {
    if (HasLocalName(n.name(), name)) {
      cursor = n.next_sibling();
      found = n;
      return true;
    }
  }
  // When nothing matches, the cursor stays where it was.
  return false;
}

// Only the first failure is kept; the member being read keeps whatever value it held.
void FieldReader::Fail(const pugi::xml_node& node, const char* typeWord) {
  if (!error.empty()) return;
  error = "element " + std::string(LocalName(node)) + ": \"" + node.child_value() + "\" is not " + typeWord;
}

void FieldReader::ReadInto(const pugi::xml_node& node, int32_t& value) {
  if (auto v = ParseInt32(node.child_value())) value = *v;
  else Fail(node, "an int");
}

void FieldReader::ReadInto(const pugi::xml_node& node, uint32_t& value) {
  if (auto v = ParseUInt32(node.child_value())) value = *v;
  else Fail(node, "an unsignedInt");
}

void FieldReader::ReadInto(const pugi::xml_node& node, double& value) {
  if (auto v = ParseXsdDouble(node.child_value())) value = *v;
  else Fail(node, "a double");
}

void FieldReader::ReadInto(const pugi::xml_node& node, bool& value) {
  if (auto v = ParseXsdBoolean(node.child_value())) value = *v;
  else Fail(node, "a boolean");
}

// Text never fails: the element's own text, empty when it has none, is taken as is.
void FieldReader::ReadInto(const pugi::xml_node& node, std::string& value) { value = node.child_value(); }

// A missing or nil element, or an earlier error, leaves the object untouched.
void FieldReader::operator()(std::string_view name, TMPersistent& object) {
  pugi::xml_node node;
  if (!Find(name, node) || !error.empty() || IsNil(node)) return;
  ReadProps(node, object);
}

// A present element replaces the list's contents even when nil; a missing one leaves the list as
// it was.
void FieldReader::operator()(std::string_view name, TMObjectListBase& list) {
  pugi::xml_node node;
  if (!Find(name, node) || !error.empty()) return;
  list.Clear();
  if (!IsNil(node)) ReadList(node, list);
}

// Children with another name and nil items are skipped, not kept as empty entries; reading stops
// at the first error, but the entry that was being read is still appended.
void FieldReader::ReadList(const pugi::xml_node& node, TMObjectListBase& list) {
  const std::string_view item = list.ItemClass().Name();
  for (pugi::xml_node child = node.first_child(); child && error.empty(); child = child.next_sibling()) {
    if (!HasLocalName(child.name(), item) || IsNil(child)) continue;
    std::unique_ptr<TMPersistent> entry = list.ItemClass().Create();
    ReadProps(child, *entry);
    list.Append(std::move(entry));
  }
}

void FieldReader::ReadProps(const pugi::xml_node& node, TMPersistent& object) {
  // A new reader over node shares the error string and markOmitted, but has its own cursor, so the
  // caller's position among its own children is not moved.
  FieldReader reader(node, error, markOmitted);
  const TMClassInfo& info = object.ClassInfo();
  const auto& props = info.Props();
  const auto& names = info.WireNames();
  // Properties are looked up in table order, which matches a well-ordered answer and lets Find
  // walk the children once.
  for (size_t i = 0; i < props.size() && error.empty(); ++i) {
    const TMPropInfo& prop = *props[i];
    if (prop.wire == TMWireRule::Never) continue;
    pugi::xml_node element;
    const bool present = reader.Find(names[i], element);
    const bool optional = prop.wire == TMWireRule::Optional;
    const bool nil = present && IsNil(element);
    // Optional: a missing or nil element counts as left out. Otherwise nil reads as zero.
    if (!present || (optional && nil)) {
      // Only optional properties are marked, and only with markOmitted set, so writing the object
      // again leaves the same elements out while their values stay empty. A missing required
      // element is skipped without error, and its member keeps its current value.
      if (optional && markOmitted && i < 64) object.wireOmitted |= uint64_t{1} << i;
      continue;
    }
    // Each member is reached once: the value is zeroed when nil (or left zero when it does not
    // convert) and read otherwise.
    switch (prop.kind) {
      case TMPropKind::Integer: ReadValue(element, nil, prop.Integer(object)); break;
      case TMPropKind::Unsigned: ReadValue(element, nil, prop.Unsigned(object)); break;
      case TMPropKind::Double: ReadValue(element, nil, prop.Double(object)); break;
      case TMPropKind::Boolean: ReadValue(element, nil, prop.Boolean(object)); break;
      case TMPropKind::Text:
        if (nil) prop.Text(object).clear();
        else reader.ReadInto(element, prop.Text(object));
        break;
      case TMPropKind::ObjectList:
        // Cleared first, so a present element always replaces old items, and a nil one leaves the
        // list empty.
        prop.ObjectList(object).Clear();
        if (!nil) ReadList(element, prop.ObjectList(object));
        break;
      case TMPropKind::Object: {
        std::unique_ptr<TMPersistent> held;
        if (!nil) {
          held = prop.itemClass().Create();
          ReadProps(element, *held);
        }
        // Replaces whatever object was held; a nil element sets null.
        prop.setObject(object, std::move(held));
        break;
      }
      default: NoWireForm(object, prop);
    }
  }
}

// Opens Envelope and Body with the soap, xsi and xsd prefixes bound; EndEnvelope must follow the
// body's content to close both.
void BeginEnvelope(XmlWriter& out) {
  out.Raw("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  out.Start("soap:Envelope");
  out.Attribute("xmlns:soap", kSoap12EnvelopeNamespace);
  out.Attribute("xmlns:xsi", kSchemaInstanceNamespace);
  out.Attribute("xmlns:xsd", "http://www.w3.org/2001/XMLSchema");
  out.Start("soap:Body");
}

void EndEnvelope(XmlWriter& out) {
  out.End("soap:Body");
  out.End("soap:Envelope");
}

// A complete fault envelope, code before reason, in the shape FaultReason reads back: its
// Reason/Text gives reason.
std::string WriteSoapFault(const std::string& reason, const std::string& code) {
  std::string text;
  XmlWriter out(text, kWireStyle);
  BeginEnvelope(out);
  out.Start("soap:Fault");
  out.Start("soap:Code");
  out.Start("soap:Value");
  out.Text(code);
  out.End("soap:Value");
  out.End("soap:Code");
  out.Start("soap:Reason");
  out.Start("soap:Text");
  out.Attribute("xml:lang", "en");
  out.Text(reason);
  out.End("soap:Text");
  out.End("soap:Reason");
  out.End("soap:Fault");
  EndEnvelope(out);
  return text;
}

bool SoapEnvelope::Parse(const std::string& text, std::string& errorMsg) {
  // The payload is reset first, so after a failed parse IsFault is false and FaultReason gives the
  // unspecified text. The input is read as UTF-8 whatever its declaration says.
  payload = {};
  pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    errorMsg = std::string("the answer is not XML: ") + parsed.description() + " at offset " +
               std::to_string(parsed.offset);
    return false;
  }
  // Only the root's local name is checked, not its namespace.
  pugi::xml_node envelope = FirstElement(document);
  if (!envelope || LocalName(envelope) != "Envelope") {
    errorMsg = "the answer is not a SOAP envelope";
    return false;
  }
  pugi::xml_node body = ChildByLocalName(envelope, "Body");
  if (!body) {
    errorMsg = "the SOAP envelope has no Body";
    return false;
  }
  // Only the first element of Body is kept; any later siblings are ignored.
  payload = FirstElement(body);
  if (!payload) {
    errorMsg = "the SOAP Body is empty";
    return false;
  }
  return true;
}

bool SoapEnvelope::IsFault() const { return LocalName(payload) == "Fault"; }

std::string SoapEnvelope::FaultReason() const {
  if (pugi::xml_node reason = ChildByLocalName(payload, "Reason")) {
    if (pugi::xml_node text = ChildByLocalName(reason, "Text")) return text.text().get();
  }
  // Without Reason/Text, a SOAP 1.1 faultstring child is accepted.
  if (pugi::xml_node legacy = ChildByLocalName(payload, "faultstring")) return legacy.text().get();
  return "unspecified SOAP fault";
}

bool OpenSoapResponse(SoapEnvelope& envelope, const std::string& text, const std::string& operation,
                      std::string& errorMsg) {
  if (!envelope.Parse(text, errorMsg)) return false;
  if (envelope.IsFault()) {
    errorMsg = envelope.FaultReason();
    return false;
  }
  // envelope.Operation() must equal the operation with "Response" appended: for GetTemplate only
  // GetTemplateResponse passes.
  if (envelope.Operation() != operation + "Response") {
    errorMsg = "the answer holds " + envelope.Operation() + " instead of " + operation + "Response";
    return false;
  }
  return true;
}

}  // namespace albumist::soap
