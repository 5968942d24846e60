#pragma once
// Service descriptions (WSDL 1.1 with a SOAP 1.2 binding) written from the services' own wire
// types and the model's property tables, so that the schema always says what the shop really
// sends and reads.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "services/soapmessage.h"

namespace shopd {

class WsdlBuilder {
 public:
  explicit WsdlBuilder(const albumist::soap::ServiceDescription& service) : service_(service) {}

  // One operation: the request wrapper type and the result type.
  template <class Request, class Result>
  void operation() {
    const std::string name = Request::kTypeName;
    std::string request = "<s:element name=\"" + name + "\"><s:complexType><s:sequence>";
    Request sample{};
    ElementVisitor visitor{*this, request};
    Request::Fields(sample, visitor);
    request += "</s:sequence></s:complexType></s:element>";
    elements_ += request;
    elements_ += "<s:element name=\"" + name + "Response\"><s:complexType><s:sequence><s:element minOccurs=\"0\" name=\"" +
                 name + "Result\" type=\"" + typeRef(static_cast<Result*>(nullptr)) +
                 "\"/></s:sequence></s:complexType></s:element>";
    operations_.push_back(name);
  }

  // The whole description, its soap12:address at `endpoint`.
  std::string build(const std::string& endpoint) const;

 private:
  struct ElementVisitor {
    WsdlBuilder& builder;
    std::string& out;
    template <class T>
    void operator()(std::string_view name, const T&) {
      out += "<s:element minOccurs=\"1\" maxOccurs=\"1\" name=\"" + std::string(name) + "\" type=\"" +
             builder.typeRef(static_cast<T*>(nullptr)) + "\"/>";
    }
    template <class T>
    void operator()(std::string_view name, const albumist::soap::Assignable<T>&) {
      out += "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"" + std::string(name) + "\" type=\"" +
             builder.typeRef(static_cast<T*>(nullptr)) + "\"/>";
    }
  };

  std::string typeRef(int32_t*) { return "s:int"; }
  std::string typeRef(uint32_t*) { return "s:unsignedInt"; }
  std::string typeRef(double*) { return "s:double"; }
  std::string typeRef(bool*) { return "s:boolean"; }
  std::string typeRef(std::string*) { return "s:string"; }

  template <albumist::soap::WireType T>
  std::string typeRef(std::vector<T>*) {
    const std::string item = T::kTypeName;
    const std::string name = "ArrayOf" + item;
    if (known_.insert(name).second) {
      const std::string itemRef = typeRef(static_cast<T*>(nullptr));
      types_ += "<s:complexType name=\"" + name + "\"><s:sequence><s:element minOccurs=\"0\" maxOccurs=\"unbounded\" name=\"" +
                item + "\" nillable=\"true\" type=\"" + itemRef + "\"/></s:sequence></s:complexType>";
    }
    return "tns:" + name;
  }

  template <albumist::soap::WireType T>
  std::string typeRef(T*) {
    const std::string name = T::kTypeName;
    if (known_.insert(name).second) {
      std::string body = "<s:complexType name=\"" + name + "\"><s:sequence>";
      T sample{};
      ElementVisitor visitor{*this, body};
      T::Fields(sample, visitor);
      body += "</s:sequence></s:complexType>";
      types_ += body;
    }
    return "tns:" + name;
  }

  // Model classes, from their property tables: `name` is the schema type's name.
  template <albumist::soap::ModelType T>
  std::string typeRef(T*) {
    return classRef(T::StaticClassInfo(), albumist::soap::WireTypeName<T>());
  }
  template <class T>
  std::string typeRef(TMObjectList<T>*) {
    return listRef(T::StaticClassInfo());
  }
  std::string classRef(const TMClassInfo& info, const std::string& name);
  std::string listRef(const TMClassInfo& item);
  std::string propTypeRef(const TMPropInfo& prop);

  albumist::soap::ServiceDescription service_;
  std::set<std::string> known_;
  std::string types_;
  std::string elements_;
  std::vector<std::string> operations_;
};

}  // namespace shopd
