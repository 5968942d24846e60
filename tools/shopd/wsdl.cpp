#include "wsdl.h"

namespace shopd {

std::string WsdlBuilder::build(const std::string& endpoint) const {
  std::string out;
  albumist::soap::XmlOut xml(out);
  const std::string ns = service_.ns;
  const std::string service = service_.serviceName;
  // The port type is the service name followed by "Soap", as the port names say.
  const std::string portType = service + "Soap";
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  out += "<wsdl:definitions xmlns:s=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
         "xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:tns=\"" + ns + "\" targetNamespace=\"" + ns + "\">";
  out += "<wsdl:types><s:schema elementFormDefault=\"qualified\" targetNamespace=\"" + ns + "\">";
  out += elements_ + types_;
  out += "</s:schema></wsdl:types>";
  for (const auto& op : operations_) {
    out += "<wsdl:message name=\"" + op + "SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:" + op +
           "\"/></wsdl:message>";
    out += "<wsdl:message name=\"" + op + "SoapOut\"><wsdl:part name=\"parameters\" element=\"tns:" + op +
           "Response\"/></wsdl:message>";
  }
  out += "<wsdl:portType name=\"" + portType + "\">";
  for (const auto& op : operations_)
    out += "<wsdl:operation name=\"" + op + "\"><wsdl:input message=\"tns:" + op +
           "SoapIn\"/><wsdl:output message=\"tns:" + op + "SoapOut\"/></wsdl:operation>";
  out += "</wsdl:portType>";
  out += "<wsdl:binding name=\"" + std::string(service_.portName) + "\" type=\"tns:" + portType +
         "\"><soap12:binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>";
  for (const auto& op : operations_)
    out += "<wsdl:operation name=\"" + op + "\"><soap12:operation soapAction=\"" + ns + op +
           "\" style=\"document\"/><wsdl:input><soap12:body use=\"literal\"/></wsdl:input>"
           "<wsdl:output><soap12:body use=\"literal\"/></wsdl:output></wsdl:operation>";
  out += "</wsdl:binding>";
  out += "<wsdl:service name=\"" + service + "\"><wsdl:port name=\"" + std::string(service_.portName) +
         "\" binding=\"tns:" + std::string(service_.portName) + "\"><soap12:address location=\"";
  xml.text(endpoint);
  out += "\"/></wsdl:port></wsdl:service></wsdl:definitions>";
  return out;
}

}  // namespace shopd
