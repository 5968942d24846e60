#pragma once
// A client of one SOAP 1.2 service: finds its endpoint (from the service description, or as
// given) and posts request envelopes to it. Lives for one client operation; not shared between
// threads.
#include <string>

#include "services/soapmessage.h"

namespace albumist::soap {

// The location of the soap12:address of the given service's port.
bool EndpointFromWsdl(const std::string& wsdlText, const std::string& serviceName, const std::string& portName,
                      std::string& endpoint, std::string& errorMsg);

// A minimal description naming one SOAP 1.2 port at `endpoint`; what a server needs to hand
// out so that this client finds it.
std::string MakeServiceWsdl(const ServiceDescription& service, const std::string& endpoint);

// "<ns><operation>", the SOAP 1.2 action parameter.
std::string SoapAction(const ServiceDescription& service, const std::string& operation);

class SoapClient {
 public:
  // With `useWsdl` the address is the service description, otherwise the endpoint itself. An
  // empty address means the built-in default on the demo shop's host.
  SoapClient(const ServiceDescription& description, bool viaWsdl, std::string givenAddress);

  // One call; any failure (network, HTTP status, fault, a value that does not convert) gives
  // false with its message. `result` is filled as far as the answer goes.
  template <WireType Request, class Result>
  bool Call(const Request& request, Result& result, std::string& errorMsg) {
    std::string answer;
    if (!Exchange(Request::kTypeName, WriteSoapRequest(service.ns, request), answer, errorMsg)) return false;
    return ReadSoapResponse(answer, Request::kTypeName, result, errorMsg);
  }

  // The endpoint after the first call (or after ResolveEndpoint).
  const std::string& Endpoint() const { return endpoint; }
  bool ResolveEndpoint(std::string& errorMsg);

 private:
  bool Exchange(const std::string& operation, const std::string& envelope, std::string& answer,
                std::string& errorMsg);

  ServiceDescription service;
  bool useWsdl;
  std::string address;
  std::string endpoint;
};

}  // namespace albumist::soap
