#pragma once
// SOAP 1.2 envelopes, document/literal wrapped, over a generic description of fields.
//
// A wire type is a plain struct with a static `kTypeName` (its element name inside lists, or the
// operation name for a request wrapper) and a static `Fields(self, visit)` that calls
// `visit("Element", self.member)` once per element, in wire order. One description serves both
// directions and both sides (client and demo shop):
//
//   int32_t, uint32_t, double, bool, std::string  always written
//   Assignable<T>                                 written only when assigned (optional elements)
//   WireList<T>                                   wrapper element, one child per item named T::kTypeName
//   a nested wire type                            element holding the type's own fields
//
// Request wrappers and the few answers without a model class keep this form rather than a
// property table: a wrapper is named after its operation, and operations share layouts (one
// template per layout, the name its argument), while a table belongs to one named class; a
// wrapper holds its model object by value, always present, where a table holds objects only as
// optional owners; wrappers are plain values made per call and never stored, where table classes
// are created by name from stored files; and an Assignable is written once assigned, even empty,
// where an optional table property is left out when marked and empty.
//
// Model classes (TMPersistent) are written and read straight from their property tables, in
// table order, under each property's wire name: TMWireRule::Never properties stay out, Optional
// ones are left out when marked in wireOmitted and still empty. TMObjectList<T> is a wrapper
// element with one child per entry, named after the declared item class.
//
// Reading is lenient the way document/literal readers are: element prefixes are ignored, unknown
// elements are skipped, missing elements keep the field's zero value, xsi:nil reads as zero. A
// value that does not convert makes the read fail with a message naming the element. Readers
// take trees parsed without processing instructions (as pugixml parses by default): only
// elements then have a name.
#include <pugixml.hpp>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/xmlwriter.h"
#include "model/persistent.h"
#include "services/plainanswer.h"
#include "services/xsdvalues.h"

namespace albumist::soap {

inline constexpr const char* kSoap12EnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kSoap12ContentType = "application/soap+xml; charset=utf-8";

// What distinguishes one of the shop's services.
struct ServiceDescription {
  const char* ns;           // the service namespace (operation elements, types, SOAP action)
  const char* serviceName;  // wsdl:service name
  const char* portName;     // its SOAP 1.2 port
  const char* defaultPath;  // path of the description below the default host, with "?WSDL"
};

// An optional element: its setter marks it as assigned, nothing clears the mark.
template <class T>
class Assignable {
 public:
  const T& Value() const { return value; }
  bool Assigned() const { return assigned; }
  void Set(T newValue) {
    value = std::move(newValue);
    assigned = true;
  }
  // Access for filling in place (a list being built); counts as assigning.
  T& Assign() {
    assigned = true;
    return value;
  }

 private:
  T value{};
  bool assigned = false;
};

// An owned list of owned message objects.
template <class T>
using WireList = std::vector<T>;

template <class T>
concept WireType = requires {
  { T::kTypeName } -> std::convertible_to<const char*>;
};

// The wrapper of an operation without request elements.
template <const char* Name>
struct EmptyRequest {
  static constexpr const char* kTypeName = Name;
  template <class S, class V>
  static void Fields(S&, V&) {}
};

template <class T>
concept ModelType = std::derived_from<T, TMPersistent>;

// The schema type name of a model class: its class name unless a service header names it
// otherwise (a specialisation of kWireTypeName).
template <ModelType T>
inline constexpr const char* kWireTypeName = nullptr;
template <ModelType T>
std::string WireTypeName() {
  return kWireTypeName<T> ? std::string(kWireTypeName<T>) : std::string(T::StaticClassInfo().Name());
}

// Marks optional wire properties of `object` as left out of its messages, by member; a
// member that is not an optional wire property of the object's class throws std::logic_error.
void OmitMemberOnWire(TMPersistent& object, const void* member);
template <ModelType C, class... Members>
void OmitOnWire(C& object, Members... members) {
  (OmitMemberOnWire(object, static_cast<const void*>(&(object.*members))), ...);
}

// How the messages are written: text read back exactly (CR as a reference), and an empty
// element as a start and an end tag.
inline constexpr XmlWriter::Style kWireStyle{.text = XmlTextForm::kExactText, .shortEmpty = false};

class FieldWriter {
 public:
  explicit FieldWriter(XmlWriter& xml) : out(xml) {}

  void operator()(std::string_view name, int32_t value);
  void operator()(std::string_view name, uint32_t value);
  void operator()(std::string_view name, double value);
  void operator()(std::string_view name, bool value);
  void operator()(std::string_view name, const std::string& value);

  template <class T>
  void operator()(std::string_view name, const Assignable<T>& value) {
    if (value.Assigned()) (*this)(name, value.Value());
  }

  template <WireType T>
  void operator()(std::string_view name, const WireList<T>& list) {
    out.Start(name);
    for (const T& item : list) (*this)(T::kTypeName, item);
    out.End(name);
  }

  template <WireType T>
  void operator()(std::string_view name, const T& object) {
    out.Start(name);
    T::Fields(object, *this);
    out.End(name);
  }

  void operator()(std::string_view name, const TMPersistent& object);
  void operator()(std::string_view name, const TMObjectListBase& list);

 private:
  void WriteProps(const TMPersistent& object);

  XmlWriter& out;
};

// The element's name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node);
bool IsNil(const pugi::xml_node& node);

class FieldReader {
 public:
  // `error` receives the first failure; reading goes on but changes nothing after it. With
  // `markOmitted`, optional model properties missing from the message are marked in the
  // object's wireOmitted, so writing the object again leaves them out as well (a server
  // answering with what it stored); without it they are simply empty.
  FieldReader(pugi::xml_node node, std::string& errorSink, bool markOmittedFields = false)
      : parent(node), error(errorSink), markOmitted(markOmittedFields) {}

  template <class T>
    requires(!std::derived_from<T, TMPersistent> && !std::derived_from<T, TMObjectListBase>)
  void operator()(std::string_view name, T& field) {
    pugi::xml_node node;
    if (!Find(name, node) || !error.empty()) return;
    if (IsNil(node)) {
      field = T{};
      return;
    }
    ReadInto(node, field);
  }

  void operator()(std::string_view name, TMPersistent& object);
  void operator()(std::string_view name, TMObjectListBase& list);

  template <class T>
  void operator()(std::string_view name, Assignable<T>& field) {
    pugi::xml_node node;
    if (!Find(name, node) || !error.empty() || IsNil(node)) return;
    ReadInto(node, field.Assign());
  }

 private:
  // The first child element of that local name, searched from the one after the last found.
  bool Find(std::string_view name, pugi::xml_node& found);

  void ReadInto(const pugi::xml_node& node, int32_t& value);
  void ReadInto(const pugi::xml_node& node, uint32_t& value);
  void ReadInto(const pugi::xml_node& node, double& value);
  void ReadInto(const pugi::xml_node& node, bool& value);
  void ReadInto(const pugi::xml_node& node, std::string& value);
  // A number or flag of a model property: zero when nil, and left zero when it does not convert.
  template <class T>
  void ReadValue(const pugi::xml_node& node, bool nil, T& value) {
    value = T{};
    if (!nil) ReadInto(node, value);
  }

  template <WireType T>
  void ReadInto(const pugi::xml_node& node, WireList<T>& list) {
    list.clear();
    for (pugi::xml_node item = node.first_child(); item && error.empty(); item = item.next_sibling()) {
      if (item.type() != pugi::node_element || LocalName(item) != T::kTypeName || IsNil(item)) continue;
      FieldReader itemReader(item, error);
      T::Fields(list.emplace_back(), itemReader);
    }
  }

  template <WireType T>
  void ReadInto(const pugi::xml_node& node, T& object) {
    FieldReader reader(node, error);
    T::Fields(object, reader);
  }

  void ReadProps(const pugi::xml_node& node, TMPersistent& object);
  void ReadList(const pugi::xml_node& node, TMObjectListBase& list);
  void Fail(const pugi::xml_node& node, const char* typeWord);

  pugi::xml_node parent;
  pugi::xml_node cursor;  // where the next element is most likely (elements come in order)
  std::string& error;
  bool markOmitted;
};

// ---- Envelopes ----

void BeginEnvelope(XmlWriter& out);
void EndEnvelope(XmlWriter& out);

// The request: the operation element (Request::kTypeName) in the service namespace, holding the
// request elements in their declared order.
template <WireType Request>
std::string WriteSoapRequest(const std::string& ns, const Request& request) {
  std::string text;
  XmlWriter out(text, kWireStyle);
  BeginEnvelope(out);
  out.Start(Request::kTypeName);
  out.Attribute("xmlns", ns);
  FieldWriter writer(out);
  Request::Fields(request, writer);
  out.End(Request::kTypeName);
  EndEnvelope(out);
  return text;
}

// The answer: <OpResponse xmlns=ns><OpResult>result</OpResult></OpResponse>.
template <class Result>
std::string WriteSoapResponse(const std::string& ns, const std::string& operation, const Result& result) {
  std::string text;
  XmlWriter out(text, kWireStyle);
  BeginEnvelope(out);
  const std::string wrapper = operation + "Response";
  out.Start(wrapper);
  out.Attribute("xmlns", ns);
  FieldWriter writer(out);
  writer(operation + "Result", result);
  out.End(wrapper);
  EndEnvelope(out);
  return text;
}

// A SOAP 1.2 fault; `code` is "soap:Sender" or "soap:Receiver".
std::string WriteSoapFault(const std::string& reason, const std::string& code = "soap:Receiver");

// A parsed envelope: the body's first element (the payload), or the fault it holds.
class SoapEnvelope {
 public:
  // False, with a message, when the text is not an XML document with an Envelope and a Body.
  bool Parse(const std::string& text, std::string& errorMsg);
  pugi::xml_node Payload() const { return payload; }
  // Local name of the payload element: the operation of a request.
  std::string Operation() const { return std::string(LocalName(payload)); }
  bool IsFault() const;
  // The fault's reason text (SOAP 1.2 Reason/Text or SOAP 1.1 faultstring).
  std::string FaultReason() const;

 private:
  pugi::xml_document document;
  pugi::xml_node payload;
};

// Reads a request body into its wrapper type (for servers).
template <WireType Request>
bool ReadSoapRequest(const std::string& body, Request& request, std::string& errorMsg) {
  SoapEnvelope envelope;
  if (!envelope.Parse(body, errorMsg)) return false;
  if (envelope.Operation() != Request::kTypeName) {
    errorMsg = "the request is not " + std::string(Request::kTypeName) + " but " + envelope.Operation();
    return false;
  }
  std::string fieldError;
  FieldReader reader(envelope.Payload(), fieldError, true);
  Request::Fields(request, reader);
  if (!fieldError.empty()) {
    errorMsg = fieldError;
    return false;
  }
  return true;
}

// Checks an answer's envelope and hands back its <OpResponse> element; a fault becomes the error.
bool OpenSoapResponse(SoapEnvelope& envelope, const std::string& text, const std::string& operation,
                      std::string& errorMsg);

// Reads an answer through its parsed tree: every form of XML, and the messages of what is wrong.
template <class Result>
bool ReadSoapResponseFromTree(const std::string& text, const std::string& operation, Result& result,
                              std::string& errorMsg) {
  SoapEnvelope envelope;
  if (!OpenSoapResponse(envelope, text, operation, errorMsg)) return false;
  std::string fieldError;
  FieldReader reader(envelope.Payload(), fieldError);
  reader(operation + "Result", result);
  if (!fieldError.empty()) {
    errorMsg = fieldError;
    return false;
  }
  return true;
}

// Reads an answer: a model object in the shop's plain form straight from the text, anything else
// (and every failure, for its message) through the tree.
template <class Result>
bool ReadSoapResponse(const std::string& text, const std::string& operation, Result& result, std::string& errorMsg) {
  if constexpr (ModelType<Result>) {
    if (ReadPlainAnswer(text, operation, result)) return true;
  }
  return ReadSoapResponseFromTree(text, operation, result, errorMsg);
}

}  // namespace albumist::soap
