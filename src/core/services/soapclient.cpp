#include "services/soapclient.h"

#include "app/shopdefaults.h"
#include "services/httpclient.h"

namespace albumist::soap {
namespace {

// No time-out was ever set by the shop's clients; a stalled server must still not hold a
// worker for ever.
constexpr long kSoapReadTimeoutMs = 120000;
constexpr const char* kSoapUserAgent = "Albumist SOAP client";

HttpOptions soapHttpOptions() {
  HttpOptions options;
  options.readTimeoutMs = kSoapReadTimeoutMs;
  options.userAgent = kSoapUserAgent;
  return options;
}

std::string defaultAddress(const ServiceDescription& service, bool useWsdl) {
  std::string url = std::string("http://") + kDemoShopHost + service.defaultPath;
  if (!useWsdl) {
    size_t query = url.find('?');
    if (query != std::string::npos) url.erase(query);
  }
  return url;
}

std::string describeStatus(const HttpResponse& response) {
  return "HTTP status " + std::to_string(response.status);
}

}  // namespace

bool EndpointFromWsdl(const std::string& wsdlText, const std::string& serviceName, const std::string& portName,
                      std::string& endpoint, std::string& errorMsg) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(wsdlText.data(), wsdlText.size());
  if (!parsed) {
    errorMsg = std::string("the service description is not XML: ") + parsed.description();
    return false;
  }
  pugi::xml_node definitions = document.document_element();
  for (pugi::xml_node service = definitions.first_child(); service; service = service.next_sibling()) {
    if (LocalName(service) != "service" || serviceName != service.attribute("name").value()) continue;
    for (pugi::xml_node port = service.first_child(); port; port = port.next_sibling()) {
      if (LocalName(port) != "port" || portName != port.attribute("name").value()) continue;
      for (pugi::xml_node address = port.first_child(); address; address = address.next_sibling()) {
        if (LocalName(address) != "address") continue;
        endpoint = address.attribute("location").value();
        if (endpoint.empty()) break;
        return true;
      }
      errorMsg = "port " + portName + " of service " + serviceName + " has no address";
      return false;
    }
  }
  errorMsg = "the service description has no port " + portName + " of service " + serviceName;
  return false;
}

std::string MakeServiceWsdl(const ServiceDescription& service, const std::string& endpoint) {
  std::string text;
  XmlOut out(text);
  out.raw("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  out.raw("<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
          "xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" targetNamespace=\"");
  out.text(service.ns);
  out.raw("\"><wsdl:service name=\"");
  out.text(service.serviceName);
  out.raw("\"><wsdl:port name=\"");
  out.text(service.portName);
  out.raw("\"><soap12:address location=\"");
  out.text(endpoint);
  out.raw("\"/></wsdl:port></wsdl:service></wsdl:definitions>");
  return text;
}

std::string SoapAction(const ServiceDescription& service, const std::string& operation) {
  return std::string(service.ns) + operation;
}

SoapClient::SoapClient(const ServiceDescription& service, bool useWsdl, std::string address)
    : service_(service), useWsdl_(useWsdl), address_(std::move(address)) {
  if (address_.empty()) address_ = defaultAddress(service_, useWsdl_);
}

bool SoapClient::resolveEndpoint(std::string& errorMsg) {
  if (!endpoint_.empty()) return true;
  if (!useWsdl_) {
    endpoint_ = address_;
    return true;
  }
  HttpResponse response = HttpGet(address_, soapHttpOptions());
  if (!response.answered()) {
    errorMsg = response.errorMsg;
    return false;
  }
  if (response.status != 200) {
    errorMsg = "service description " + address_ + ": " + describeStatus(response);
    return false;
  }
  return EndpointFromWsdl(response.body, service_.serviceName, service_.portName, endpoint_, errorMsg);
}

bool SoapClient::exchange(const std::string& operation, const std::string& envelope, std::string& answer,
                          std::string& errorMsg) {
  if (!resolveEndpoint(errorMsg)) return false;
  const std::string contentType =
      std::string(kSoap12ContentType) + "; action=\"" + SoapAction(service_, operation) + "\"";
  HttpResponse response = HttpPost(endpoint_, envelope, contentType, soapHttpOptions());
  if (!response.answered()) {
    errorMsg = response.errorMsg;
    return false;
  }
  if (response.status != 200) {
    // A fault travels with status 500; its reason says more than the status.
    SoapEnvelope fault;
    std::string ignored;
    if (fault.parse(response.body, ignored) && fault.isFault()) errorMsg = fault.faultReason();
    else errorMsg = describeStatus(response);
    return false;
  }
  answer = std::move(response.body);
  return true;
}

}  // namespace albumist::soap
