/*
 * CopyToModel and CopyFromModel each build a visitor over the model and pass it, with the wire
 * object, to W::Fields. W::Fields calls the visitor once per wire element with the element's name
 * and a reference to its value. Each visitor looks that name up in the model's class information
 * and acts only when a property of that name has the matching kind, so a property of another kind
 * is skipped just like a missing one. Object lists recurse through the two function templates, one
 * wire item per model entry.
 */
#pragma once
// Copies between a service message object and the model class of the same property names,
// property by property, nothing computed. Wire elements the model lacks are skipped, as are
// model properties the wire lacks. Copying into the wire assigns every optional element the
// model has, so each counts as present in a request.
#include <string>
#include <string_view>

#include "model/persistent.h"
#include "services/soapmessage.h"

namespace albumist::wireconvert {

// Declared ahead of the visitors so that their list overloads can recurse into nested wire types
// before the definitions below.
template <soap::WireType W>
void CopyToModel(const W& wire, TMPersistent& model);
template <soap::WireType W>
void CopyFromModel(const TMPersistent& model, W& wire);

class ToModel {
 public:
  explicit ToModel(TMPersistent& model) : model_(model), class_(model.ClassInfo()) {}

  void operator()(std::string_view name, int32_t value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Integer)) p->Integer(model_) = value;
  }
  void operator()(std::string_view name, uint32_t value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Unsigned)) p->Unsigned(model_) = value;
  }
  void operator()(std::string_view name, double value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Double)) p->Double(model_) = value;
  }
  void operator()(std::string_view name, bool value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Boolean)) p->Boolean(model_) = value;
  }
  void operator()(std::string_view name, const std::string& value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Text)) p->Text(model_) = value;
  }
  template <class T>
  void operator()(std::string_view name, const soap::Assignable<T>& value) {
    (*this)(name, value.value());
  }
  template <soap::WireType T>
  void operator()(std::string_view name, const soap::WireList<T>& list) {
    const TMPropInfo* p = prop(name, TMPropKind::ObjectList);
    if (!p) return;
    TMObjectListBase& entries = p->ObjectList(model_);
    // Existing entries are dropped first, so the model list ends with exactly the wire items in
    // wire order; an empty wire list empties it.
    entries.Clear();
    for (const T& item : list) {
      // Each entry is created from the list property's item class and then filled by a nested
      // CopyToModel.
      std::unique_ptr<TMPersistent> entry = p->ItemClass().Create();
      CopyToModel(item, *entry);
      entries.Append(std::move(entry));
    }
  }

 private:
  // Null both when the class has no property of that name and when it has one of another kind, for
  // example a Text property met by an int32_t element.
  const TMPropInfo* prop(std::string_view name, TMPropKind kind) const {
    const TMPropInfo* p = class_.FindProp(name);
    return p && p->Kind == kind ? p : nullptr;
  }

  TMPersistent& model_;
  const TMClassInfo& class_;
};

class FromModel {
 public:
  explicit FromModel(const TMPersistent& model) : model_(model), class_(model.ClassInfo()) {}

  void operator()(std::string_view name, int32_t& value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Integer)) value = p->Integer(model_);
  }
  void operator()(std::string_view name, uint32_t& value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Unsigned)) value = p->Unsigned(model_);
  }
  void operator()(std::string_view name, double& value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Double)) value = p->Double(model_);
  }
  void operator()(std::string_view name, bool& value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Boolean)) value = p->Boolean(model_);
  }
  void operator()(std::string_view name, std::string& value) {
    if (const TMPropInfo* p = prop(name, TMPropKind::Text)) value = p->Text(model_);
  }
  template <class T>
  void operator()(std::string_view name, soap::Assignable<T>& value) {
    // Marks the element assigned whenever the model has a property of that name, before the inner
    // overload checks the kind, so a property of another kind still yields an assigned element
    // whose value was not copied.
    if (class_.FindProp(name)) (*this)(name, value.assign());
  }
  template <soap::WireType T>
  void operator()(std::string_view name, soap::WireList<T>& list) {
    const TMPropInfo* p = prop(name, TMPropKind::ObjectList);
    if (!p) return;
    const TMObjectListBase& entries = p->ObjectList(model_);
    // The wire list is rebuilt from scratch, with one new element per model entry, each filled by
    // a nested CopyFromModel.
    list.clear();
    list.reserve(entries.Count());
    for (size_t i = 0; i < entries.Count(); ++i) CopyFromModel(entries.Item(i), list.emplace_back());
  }

 private:
  const TMPropInfo* prop(std::string_view name, TMPropKind kind) const {
    const TMPropInfo* p = class_.FindProp(name);
    return p && p->Kind == kind ? p : nullptr;
  }

  const TMPersistent& model_;
  const TMClassInfo& class_;
};

template <soap::WireType W>
void CopyToModel(const W& wire, TMPersistent& model) {
  ToModel visit(model);
  W::Fields(wire, visit);
}

template <soap::WireType W>
void CopyFromModel(const TMPersistent& model, W& wire) {
  FromModel visit(model);
  W::Fields(wire, visit);
}

}  // namespace albumist::wireconvert
