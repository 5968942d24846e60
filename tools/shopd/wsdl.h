#pragma once
// Service descriptions (WSDL 1.1 with a SOAP 1.2 binding) written from the services' own wire
// types and the model's property tables, so that the schema always says what the shop really
// sends and reads.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/xmlwriter.h"
#include "services/soapmessage.h"

namespace albumist::shopd {

class WsdlBuilder {
 public:
  explicit WsdlBuilder(const albumist::soap::ServiceDescription& description) : service(description) {}

  // One operation: the request wrapper type and the result type.
  template <class Request, class Result>
  void Operation() {
    const std::string name = Request::kTypeName;
    albumist::XmlWriter xml(elements);
    xml.Start("s:element");
    xml.Attribute("name", name);
    xml.Start("s:complexType");
    xml.Start("s:sequence");
    Request sample{};
    ElementVisitor visitor{*this, xml};
    Request::Fields(sample, visitor);
    xml.FullEnd("s:sequence");
    xml.End("s:complexType");
    xml.End("s:element");
    const std::string resultType = TypeRef(static_cast<Result*>(nullptr));
    xml.Start("s:element");
    xml.Attribute("name", name + "Response");
    xml.Start("s:complexType");
    xml.Start("s:sequence");
    xml.Start("s:element");
    xml.Attribute("minOccurs", "0");
    xml.Attribute("name", name + "Result");
    xml.Attribute("type", resultType);
    xml.End("s:element");
    xml.End("s:sequence");
    xml.End("s:complexType");
    xml.End("s:element");
    operations.push_back(name);
  }

  // The whole description, its soap12:address at `endpoint`.
  std::string Build(const std::string& endpoint) const;

 private:
  struct ElementVisitor {
    WsdlBuilder& builder;
    albumist::XmlWriter& out;
    template <class T>
    void operator()(std::string_view name, const T&) {
      Write(name, "1", builder.TypeRef(static_cast<T*>(nullptr)));
    }
    template <class T>
    void operator()(std::string_view name, const albumist::soap::Assignable<T>&) {
      Write(name, "0", builder.TypeRef(static_cast<T*>(nullptr)));
    }
    void Write(std::string_view name, std::string_view minOccurs, const std::string& type) {
      out.Start("s:element");
      out.Attribute("minOccurs", minOccurs);
      out.Attribute("maxOccurs", "1");
      out.Attribute("name", name);
      out.Attribute("type", type);
      out.End("s:element");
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
    if (known.insert(name).second) ArrayType(name, item, TypeRef(static_cast<T*>(nullptr)));
    return "tns:" + name;
  }

  template <albumist::soap::WireType T>
  std::string TypeRef(T*) {
    const std::string name = T::kTypeName;
    if (known.insert(name).second) {
      // Types the fields refer to are written first, each whole, so this one is built aside.
      std::string body;
      albumist::XmlWriter xml(body);
      xml.Start("s:complexType");
      xml.Attribute("name", name);
      xml.Start("s:sequence");
      T sample{};
      ElementVisitor visitor{*this, xml};
      T::Fields(sample, visitor);
      xml.FullEnd("s:sequence");
      xml.End("s:complexType");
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
  // A list type: any number of nillable `item` elements of type `itemRef`.
  void ArrayType(const std::string& name, const std::string& item, const std::string& itemRef);
  std::string PropTypeRef(const TMPropInfo& prop);

  albumist::soap::ServiceDescription service;
  std::set<std::string> known;
  std::string types;
  std::string elements;
  std::vector<std::string> operations;
};

}  // namespace albumist::shopd
