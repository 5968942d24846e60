/*
 * Assembles a WSDL document from the schema pieces the builder gathers. Operation appends request
 * and response elements to `elements` and records each operation name, while the TypeRef
 * overloads, ClassRef, ListRef and ArrayType append each complex type to `types` once, with the
 * `known` set preventing repeats. Build then wraps these strings in the schema, messages, port
 * type, binding and service, so it should run only after every Operation call.
 */
#include "wsdl.h"

#include <stdexcept>

namespace albumist::shopd {

std::string WsdlBuilder::Build(const std::string& endpoint) const {
  std::string out;
  albumist::XmlWriter xml(out);
  const std::string ns = service.ns;
  const std::string serviceName = service.serviceName;
  const std::string portName = service.portName;
  // The port type is the service name followed by "Soap", as the port names say.
  const std::string portType = serviceName + "Soap";
  xml.Raw("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  xml.Start("wsdl:definitions");
  xml.Attribute("xmlns:s", "http://www.w3.org/2001/XMLSchema");
  xml.Attribute("xmlns:soap12", "http://schemas.xmlsoap.org/wsdl/soap12/");
  xml.Attribute("xmlns:wsdl", "http://schemas.xmlsoap.org/wsdl/");
  xml.Attribute("xmlns:tns", ns);
  xml.Attribute("targetNamespace", ns);
  xml.Start("wsdl:types");
  xml.Start("s:schema");
  xml.Attribute("elementFormDefault", "qualified");
  xml.Attribute("targetNamespace", ns);
  xml.Raw(elements);  // whole elements written by this builder's own writers
  xml.Raw(types);
  xml.FullEnd("s:schema");
  xml.End("wsdl:types");
  // Each message has a single part, "parameters", that points at a wrapper element. For an
  // operation "Order", this produces OrderSoapIn pointing at tns:Order and OrderSoapOut pointing
  // at tns:OrderResponse, both of which Operation defined.
  const auto message = [&](const std::string& name, const std::string& element) {
    xml.Start("wsdl:message");
    xml.Attribute("name", name);
    xml.Start("wsdl:part");
    xml.Attribute("name", "parameters");
    xml.Attribute("element", "tns:" + element);
    xml.End("wsdl:part");
    xml.End("wsdl:message");
  };
  for (const auto& op : operations) {
    message(op + "SoapIn", op);
    message(op + "SoapOut", op + "Response");
  }
  xml.Start("wsdl:portType");
  xml.Attribute("name", portType);
  for (const auto& op : operations) {
    xml.Start("wsdl:operation");
    xml.Attribute("name", op);
    xml.Start("wsdl:input");
    xml.Attribute("message", "tns:" + op + "SoapIn");
    xml.End("wsdl:input");
    xml.Start("wsdl:output");
    xml.Attribute("message", "tns:" + op + "SoapOut");
    xml.End("wsdl:output");
    xml.End("wsdl:operation");
  }
  xml.FullEnd("wsdl:portType");
  xml.Start("wsdl:binding");
  xml.Attribute("name", portName);
  xml.Attribute("type", "tns:" + portType);
  xml.Start("soap12:binding");
  xml.Attribute("transport", "http://schemas.xmlsoap.org/soap/http");
  xml.End("soap12:binding");
  const auto literalBody = [&](const char* direction) {
    xml.Start(direction);
    xml.Start("soap12:body");
    xml.Attribute("use", "literal");
    xml.End("soap12:body");
    xml.End(direction);
  };
  for (const auto& op : operations) {
    xml.Start("wsdl:operation");
    xml.Attribute("name", op);
    xml.Start("soap12:operation");
    // The action is the namespace and the operation name joined with no separator, so the
    // namespace's own last character decides how the action reads.
    xml.Attribute("soapAction", ns + op);
    xml.Attribute("style", "document");
    xml.End("soap12:operation");
    literalBody("wsdl:input");
    literalBody("wsdl:output");
    xml.End("wsdl:operation");
  }
  xml.End("wsdl:binding");
  xml.Start("wsdl:service");
  xml.Attribute("name", serviceName);
  xml.Start("wsdl:port");
  xml.Attribute("name", portName);
  xml.Attribute("binding", "tns:" + portName);
  xml.Start("soap12:address");
  xml.Attribute("location", endpoint);
  xml.End("soap12:address");
  xml.End("wsdl:port");
  xml.End("wsdl:service");
  xml.End("wsdl:definitions");
  return out;
}

std::string WsdlBuilder::ClassRef(const TMClassInfo& info, const std::string& name) {
  // The name is inserted before the body is built, so a class whose properties refer back to it
  // returns the reference instead of recursing. Later calls write nothing and just return the
  // reference.
  if (known.insert(name).second) {
    // Types the properties refer to are written first, each whole, so this one is built aside.
    std::string body;
    albumist::XmlWriter xml(body);
    xml.Start("s:complexType");
    xml.Attribute("name", name);
    xml.Start("s:sequence");
    for (const TMPropInfo* prop : info.Props()) {
      // Never properties are left out of the schema. Optional ones get minOccurs 0 and every other
      // rule gets 1.
      if (prop->wire == TMWireRule::Never) continue;
      const std::string type = PropTypeRef(*prop);
      xml.Start("s:element");
      xml.Attribute("minOccurs", prop->wire == TMWireRule::Optional ? "0" : "1");
      xml.Attribute("maxOccurs", "1");
      xml.Attribute("name", prop->WireElement());
      xml.Attribute("type", type);
      xml.End("s:element");
    }
    xml.FullEnd("s:sequence");
    xml.End("s:complexType");
    // The body is appended after any nested types that PropTypeRef wrote during the loop, so a
    // type always follows the types it uses.
    types += body;
  }
  return "tns:" + name;
}

std::string WsdlBuilder::ListRef(const TMClassInfo& item) {
  const std::string itemName(item.Name());
  const std::string name = "ArrayOf" + itemName;
  // For an item class "Track", this gives "ArrayOfTrack", whose elements are named Track and typed
  // tns:Track. The array name is registered before ClassRef runs.
  if (known.insert(name).second) ArrayType(name, itemName, ClassRef(item, itemName));
  return "tns:" + name;
}

void WsdlBuilder::ArrayType(const std::string& name, const std::string& item, const std::string& itemRef) {
  // The array is written straight into `types`, because callers resolve itemRef before this call,
  // so the item type is already there.
  albumist::XmlWriter xml(types);
  xml.Start("s:complexType");
  xml.Attribute("name", name);
  xml.Start("s:sequence");
  xml.Start("s:element");
  xml.Attribute("minOccurs", "0");
  xml.Attribute("maxOccurs", "unbounded");
  xml.Attribute("name", item);
  xml.Attribute("nillable", "true");
  xml.Attribute("type", itemRef);
  xml.End("s:element");
  xml.End("s:sequence");
  xml.End("s:complexType");
}

std::string WsdlBuilder::PropTypeRef(const TMPropInfo& prop) {
  // Unlisted kinds throw with the property's name, which stops the description from being built.
  switch (prop.kind) {
    case TMPropKind::Integer: return "s:int";
    case TMPropKind::Unsigned: return "s:unsignedInt";
    case TMPropKind::Double: return "s:double";
    case TMPropKind::Boolean: return "s:boolean";
    case TMPropKind::Text: return "s:string";
    case TMPropKind::ObjectList: return ListRef(prop.itemClass());
    default: throw std::logic_error(std::string("no schema type for ") + prop.name);
  }
}

}  // namespace albumist::shopd
