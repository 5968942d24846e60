#include "wsdl.h"

#include <stdexcept>

namespace albumist::shopd {

std::string WsdlBuilder::Build(const std::string& endpoint) const {
  std::string out;
  albumist::soap::XmlOut xml(out);
  const std::string ns = service.ns;
  const std::string serviceName = service.serviceName;
  // The port type is the service name followed by "Soap", as the port names say.
  const std::string portType = serviceName + "Soap";
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  out += "<wsdl:definitions xmlns:s=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
         "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:tns=\"" + ns + "\" targetNamespace=\"" + ns + "\">";
  out += "<wsdl:types><s:schema elementFormDefault=\"qualified\" targetNamespace=\"" + ns + "\">";
  out += elements + types;
  out += "</s:schema></wsdl:types>";
  for (const auto& op : operations) {
    out += "<wsdl:message name=\"" + op + "SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:" + op +
           "\"/></wsdl:message>";
    out += "<wsdl:message name=\"" + op + "SoapOut\"><wsdl:part name=\"parameters\" element=\"tns:" + op +
           "Response\"/></wsdl:message>";
  }
  out += "<wsdl:portType name=\"" + portType + "\">";
  for (const auto& op : operations)
    out += "<wsdl:operation name=\"" + op + "\"><wsdl:input message=\"tns:" + op +
           "SoapIn\"/><wsdl:output message=\"tns:" + op + "SoapOut\"/></wsdl:operation>";
  out += "</wsdl:portType>";
  out += "<wsdl:binding name=\"" + std::string(service.portName) + "\" type=\"tns:" + portType +
         "\"><soap12:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>";
  for (const auto& op : operations)
    out += "<wsdl:operation name=\"" + op + "\"><soap12:operation soapAction=\"" + ns + op +
           "\" style=\"document\"/><wsdl:input><soap12:body use=\"literal\"/></wsdl:input>"
           "<wsdl:output><soap12:body use=\"literal\"/></wsdl:output></wsdl:operation>";
  out += "</wsdl:binding>";
  out += "<wsdl:service name=\"" + serviceName + "\"><wsdl:port name=\"" + std::string(service.portName) +
         "\" binding=\"tns:" + std::string(service.portName) + "\"><soap12:address location=\"";
  xml.Text(endpoint);
  out += "\"/></wsdl:port></wsdl:service></wsdl:definitions>";
  return out;
}

std::string WsdlBuilder::ClassRef(const TMClassInfo& info, const std::string& name) {
  if (known.insert(name).second) {
    std::string body = "<s:complexType name=\"" + name + "\"><s:sequence>";
    for (const TMPropInfo* prop : info.Props()) {
      if (prop->Wire == TMWireRule::Never) continue;
      const char* minOccurs = prop->Wire == TMWireRule::Optional ? "0" : "1";
      body += std::string("<s:element minOccurs=\"") + minOccurs + "\" maxOccurs=\"1\" name=\"" + prop->WireElement() +
              "\" type=\"" + PropTypeRef(*prop) + "\"/>";
    }
    body += "</s:sequence></s:complexType>";
    types += body;
  }
  return "tns:" + name;
}

std::string WsdlBuilder::ListRef(const TMClassInfo& item) {
  const std::string itemName(item.Name());
  const std::string name = "ArrayOf" + itemName;
  if (known.insert(name).second) {
    const std::string itemRef = ClassRef(item, itemName);
    types += "<s:complexType name=\"" + name + "\"><s:sequence><s:element minOccurs=\"0\" maxOccurs=\"unbounded\" name=\"" +
              itemName + "\" nillable=\"true\" type=\"" + itemRef + "\"/></s:sequence></s:complexType>";
  }
  return "tns:" + name;
}

std::string WsdlBuilder::PropTypeRef(const TMPropInfo& prop) {
  switch (prop.Kind) {
    case TMPropKind::Integer: return "s:int";
    case TMPropKind::Unsigned: return "s:unsignedInt";
    case TMPropKind::Double: return "s:double";
    case TMPropKind::Boolean: return "s:boolean";
    case TMPropKind::Text: return "s:string";
    case TMPropKind::ObjectList: return ListRef(prop.ItemClass());
    default: throw std::logic_error(std::string("no schema type for ") + prop.Name);
  }
}

}  // namespace albumist::shopd
