#pragma once
// Service descriptions (WSDL 1.1 with a SOAP 1.2 binding) written from the services' own wire
// types and the model's property tables, so that the schema always says what the shop really
// sends and reads.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "services/soapmessage.h"

namespace albumist::shopd {

class WsdlBuilder {
 public:
  explicit WsdlBuilder(const albumist::soap::ServiceDescription& description) : service(description) {}

  // One operation: the request wrapper type and the result type.
  template <class Request, class Result>
  void Operation() {
    const std::string name = Request::kTypeName;
    std::string request = "<s:element name=\"" + name + "\"><s:complexType><s:sequence>";
    Request sample{};
    ElementVisitor visitor{*this, request};
    Request::Fields(sample, visitor);
    request += "</s:sequence></s:complexType></s:element>";
    elements += request;
    elements += "<s:element name=\"" + name + "Response\"><s:complexType><s:sequence><s:element minOccurs=\"0\" name=\"" +
                 name + "Result\" type=\"" + TypeRef(static_cast<Result*>(nullptr)) +
                 "\"/></s:sequence></s:complexType></s:element>";
    operations.push_back(name);
  }

  // The whole description, its soap12:address at `endpoint`.
  std::string Build(const std::string& endpoint) const;

 private:
  struct ElementVisitor {
    WsdlBuilder& builder;
    std::string& out;
    template <class T>
    void operator()(std::string_view name, const T&) {
      out += "<s:element minOccurs=\"1\" maxOccurs=\"1\" name=\"" + std::string(name) + "\" type=\"" +
             builder.TypeRef(static_cast<T*>(nullptr)) + "\"/>";
    }
    template <class T>
    void operator()(std::string_view name, const albumist::soap::Assignable<T>&) {
      out += "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"" + std::string(name) + "\" type=\"" +
             builder.TypeRef(static_cast<T*>(nullptr)) + "\"/>";
    }
  };

  std::string TypeRef(int32_t*) { return "s:int"; }
  std::string TypeRef(uint32_t*) { return "s:unsignedInt"; }
  std::string TypeRef(double*) { return "s:double"; }
  std::string TypeRef(bool*) { return "s:boolean"; }
  std::string TypeRef(std::string*) { return "s:string"; }

  template <albumist::soap::WireType T>
  std::string TypeRef(std::vector<T>*) {
    const std::string item = T::kTypeName;
    const std::string name = "ArrayOf" + item;
    if (known.insert(name).second) {
      const std::string itemRef = typeRef(static_cast<T*>(nullptr));
      types += "<s:complexType name=\"" + name + "\"><s:sequence><s:element minOccurs=\"0\" maxOccurs=\"unbounded\" name=\"" +
                item + "\" nillable=\"true\" type=\"" + itemRef + "\"/></s:sequence></s:complexType>";
    }
    return "tns:" + name;
  }

  template <albumist::soap::WireType T>
  std::string TypeRef(T*) {
    const std::string name = T::kTypeName;
    if (known.insert(name).second) {
      std::string body = "<s:complexType name=\"" + name + "\"><s:sequence>";
      T sample{};
      ElementVisitor visitor{*this, body};
      T::Fields(sample, visitor);
      body += "</s:sequence></s:complexType>";
      types += body;
    }
    return "tns:" + name;
  }

  // Model classes, from their property tables: `name` is the schema type's name.
  template <albumist::soap::ModelType T>
  std::string TypeRef(T*) {
    return ClassRef(T::StaticClassInfo(), albumist::soap::WireTypeName<T>());
  }
  template <class T>
  std::string TypeRef(TMObjectList<T>*) {
    return ListRef(T::StaticClassInfo());
  }
  std::string ClassRef(const TMClassInfo& info, const std::string& name);
  std::string ListRef(const TMClassInfo& item);
  std::string PropTypeRef(const TMPropInfo& prop);

  albumist::soap::ServiceDescription service;
  std::set<std::string> known;
  std::string types;
  std::string elements;
  std::vector<std::string> operations;
};

}  // namespace albumist::shopd
