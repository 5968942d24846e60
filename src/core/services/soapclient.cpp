/*
 * The client resolves its endpoint lazily: the first Exchange calls ResolveEndpoint, which either
 * takes the address as the endpoint or fetches the service description with HTTP GET and pulls the
 * soap12:address out with EndpointFromWsdl. The endpoint is then cached in the object, so each
 * later call only posts its envelope. Both requests share one set of HTTP options with a read
 * time-out and a user agent. Nothing here throws: each step writes errorMsg and returns false, and
 * a non-200 answer is checked for a SOAP fault before falling back to the status.
 */
#include "services/soapclient.h"

#include "foundation/shopdefaults.h"
#include "services/httpclient.h"

namespace albumist::soap {
namespace {

// No time-out was ever set by the shop's clients; a stalled server must still not hold a
// worker for ever.
constexpr long kSoapReadTimeoutMs = 120000;
constexpr const char* kSoapUserAgent = "Albumist SOAP client";

HttpOptions SoapHttpOptions() {
  HttpOptions options;
  options.readTimeoutMs = kSoapReadTimeoutMs;
  options.userAgent = kSoapUserAgent;
  return options;
}

// Built from the shop host and the service's default path; when the endpoint is posted to
// directly, the query is cut off, so a path such as /x.asmx?wsdl becomes /x.asmx.
std::string DefaultAddress(const ServiceDescription& service, bool useWsdl) {
  std::string url = std::string("http://") + kDemoShopHost + service.defaultPath;
  if (!useWsdl) {
    size_t query = url.find('?');
    if (query != std::string::npos) url.erase(query);
  }
  return url;
}

std::string DescribeStatus(const HttpResponse& response) {
  return "HTTP status " + std::to_string(response.status);
}

}  // namespace

// Looks only at the root's direct children for the service and at the service's direct children
// for the port, matching local names so any prefix is accepted; service and port names must match
// exactly.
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
        // An empty location counts as no address: the loop stops and the no-address message
        // follows, without trying a later address element.
        if (endpoint.empty()) break;
        return true;
      }
      // Only the first port with a matching name is tried; another port of the same name is never
      // reached.
      errorMsg = "port " + portName + " of service " + serviceName + " has no address";
      return false;
    }
  }
  errorMsg = "the service description has no port " + portName + " of service " + serviceName;
  return false;
}

// Uses the same element and attribute names EndpointFromWsdl looks for, so reading this text with
// the service's own names gives back endpoint.
std::string MakeServiceWsdl(const ServiceDescription& service, const std::string& endpoint) {
  std::string text;
  XmlWriter out(text);
  out.Raw("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  out.Start("wsdl:definitions");
  out.Attribute("xmlns:wsdl", "http://schemas.xmlsoap.org/wsdl/");
  out.Attribute("xmlns:soap12", "http://schemas.xmlsoap.org/wsdl/soap12/");
  out.Attribute("targetNamespace", service.ns);
  out.Start("wsdl:service");
  out.Attribute("name", service.serviceName);
  out.Start("wsdl:port");
  out.Attribute("name", service.portName);
  out.Start("soap12:address");
  out.Attribute("location", endpoint);
  out.End("soap12:address");
  out.End("wsdl:port");
  out.End("wsdl:service");
  out.End("wsdl:definitions");
  return text;
}

// Plain concatenation with no separator, so the namespace has to end in its own separator: a
// namespace ending in '/' and GetTemplate give that namespace followed directly by GetTemplate.
std::string SoapAction(const ServiceDescription& service, const std::string& operation) {
  return std::string(service.ns) + operation;
}

// Only fills the default address; nothing is fetched before the first call.
SoapClient::SoapClient(const ServiceDescription& description, bool viaWsdl, std::string givenAddress)
    : service(description), useWsdl(viaWsdl), address(std::move(givenAddress)) {
  if (address.empty()) address = DefaultAddress(service, useWsdl);
}

bool SoapClient::ResolveEndpoint(std::string& errorMsg) {
  // A resolved endpoint is kept for the client's life; after a failure it stays empty, so the next
  // call tries again.
  if (!endpoint.empty()) return true;
  if (!useWsdl) {
    endpoint = address;
    return true;
  }
  HttpResponse response = HttpGet(address, SoapHttpOptions());
  // Answered() false means no HTTP answer at all; that response's own message is passed on.
  if (!response.Answered()) {
    errorMsg = response.errorMsg;
    return false;
  }
  if (response.status != 200) {
    errorMsg = "service description " + address + ": " + DescribeStatus(response);
    return false;
  }
  return EndpointFromWsdl(response.body, service.serviceName, service.portName, endpoint, errorMsg);
}

bool SoapClient::Exchange(const std::string& operation, const std::string& envelope, std::string& answer,
                          std::string& errorMsg) {
  if (!ResolveEndpoint(errorMsg)) return false;
  // SOAP 1.2 carries the action as a parameter of the content type, e.g. the content type followed
  // by action="<ns>GetTemplate".
  const std::string contentType =
      std::string(kSoap12ContentType) + "; action=\"" + SoapAction(service, operation) + "\"";
  HttpResponse response = HttpPost(endpoint, envelope, contentType, SoapHttpOptions());
  if (!response.Answered()) {
    errorMsg = response.errorMsg;
    return false;
  }
  if (response.status != 200) {
    // A fault travels with status 500; its reason says more than the status.
    SoapEnvelope fault;
    std::string ignored;
    // The parse error is discarded: a body that is not a fault envelope falls back to the status
    // text, such as "HTTP status 404".
    if (fault.Parse(response.body, ignored) && fault.IsFault()) errorMsg = fault.FaultReason();
    else errorMsg = DescribeStatus(response);
    return false;
  }
  // The body is moved out rather than copied; Call parses it afterwards with ReadSoapResponse.
  answer = std::move(response.body);
  return true;
}

}  // namespace albumist::soap
