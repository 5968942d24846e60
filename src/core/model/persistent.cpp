/*
 * Runs the reflection behind stored model objects. Each TMClassInfo holds its parents' property
 * descriptors followed by its own. A process-wide registry maps class names to these descriptors
 * under a reader-writer lock. AssignObject and CloneObject copy objects property by property
 * through the descriptors: cloning creates a fresh object with the class's create function, then
 * assigns into it, deep-copying object lists and held objects.
 */
#include "model/persistent.h"

#include <cctype>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include "foundation/textutils.h"

namespace albumist {

namespace {

// The shared_mutex lets Find and All read concurrently while Register writes exclusively.
// std::less<> allows lookup by string_view.
struct Registry {
  std::shared_mutex mutex;
  std::map<std::string, const TMClassInfo*, std::less<>> classes;
};

Registry& RegistryInstance() {
  // A function-local static is built on first use, whatever order static initialisation takes.
  static Registry instance;
  return instance;
}

}  // namespace

const char* PropKindName(TMPropKind kind) {
  switch (kind) {
    case TMPropKind::Integer: return "Integer";
    case TMPropKind::Unsigned: return "Unsigned";
    case TMPropKind::Double: return "Double";
    case TMPropKind::Boolean: return "Boolean";
    case TMPropKind::Text: return "Text";
    case TMPropKind::Enumeration: return "Enumeration";
    case TMPropKind::ObjectList: return "ObjectList";
    case TMPropKind::IntegerList: return "IntegerList";
    case TMPropKind::TextList: return "TextList";
    case TMPropKind::Object: return "Object";
  }
  // This is reached only for a value outside the listed enumerators.
  return "?";
}

std::string_view TMPropInfo::EnumName(const TMPersistent& obj) const {
  int ordinal = getOrdinal(obj);
  // A negative or out-of-range ordinal yields an empty view.
  if (ordinal < 0 || size_t(ordinal) >= enumNames.size()) return {};
  return enumNames[size_t(ordinal)];
}

bool TMPropInfo::SetEnumByName(TMPersistent& obj, std::string_view name) const {
  for (size_t i = 0; i < enumNames.size(); ++i) {
    // The comparison ignores ASCII case, and the first match wins. An unknown name leaves the
    // object unchanged.
    if (albumist::EqualsIgnoreCaseAscii(enumNames[i], name)) {
      setOrdinal(obj, int(i));
      return true;
    }
  }
  return false;
}

TMClassInfo::TMClassInfo(const char* className, const TMClassInfo* parentClass, std::span<const TMPropInfo> ownProps,
                         CreateFn createFn)
    : name(className), parent(parentClass), create(createFn) {
  // Copying the parent's properties first keeps inherited properties at the same positions in
  // every subclass.
  if (parent) props = parent->props;
  for (const TMPropInfo& prop : ownProps) props.push_back(&prop);
  for (size_t i = 0; i < props.size(); ++i) {
    names.emplace_back(props[i]->name);
    wireNames.emplace_back(props[i]->WireElement());
    // emplace ignores a repeated name, so PropIndex finds the earliest property of that name.
    index.emplace(props[i]->name, int(i));  // first wins
  }
  // The pairwise check clears wireNamesUnique when two properties share a wire element name,
  // unless either has the Never wire rule.
  for (size_t i = 0; i < props.size(); ++i)
    for (size_t j = i + 1; j < props.size(); ++j)
      if (props[i]->wire != TMWireRule::Never && props[j]->wire != TMWireRule::Never && wireNames[i] == wireNames[j])
        wireNamesUnique = false;
}

int TMClassInfo::PropIndex(std::string_view propName) const {
  auto it = index.find(propName);
  return it == index.end() ? -1 : it->second;
}

bool TMClassInfo::InheritsFrom(const TMClassInfo& other) const {
  // Walks from this class up the parent chain, comparing descriptor identity rather than names.
  for (const TMClassInfo* c = this; c; c = c->parent)
    if (c == &other) return true;
  return false;
}

const TMClassInfo& TMPersistent::StaticClassInfo() {
  static const TMClassInfo info("TMPersistent", nullptr, {}, nullptr);
  return info;
}

bool TMObjectListBase::Append(std::unique_ptr<TMPersistent> obj) {
  // Null objects and objects of a class outside the item class's family are refused. The moved-in
  // object is then destroyed.
  if (!obj || !obj->ClassInfo().InheritsFrom(ItemClass())) return false;
  items.push_back(std::move(obj));
  return true;
}

namespace TMClassRegistry {

void Register(const TMClassInfo& info) {
  Registry& r = RegistryInstance();
  std::unique_lock lock(r.mutex);
  // A later registration under the same name replaces the earlier one.
  r.classes[std::string(info.Name())] = &info;
}

const TMClassInfo* Find(std::string_view name) {
  Registry& r = RegistryInstance();
  std::shared_lock lock(r.mutex);
  auto it = r.classes.find(name);
  return it == r.classes.end() ? nullptr : it->second;
}

std::unique_ptr<TMPersistent> Create(std::string_view name) {
  const TMClassInfo* info = Find(name);
  return info ? info->Create() : nullptr;
}

std::vector<const TMClassInfo*> All() {
  Registry& r = RegistryInstance();
  std::shared_lock lock(r.mutex);
  std::vector<const TMClassInfo*> list;
  // The map is ordered by name, so the list is sorted by class name.
  for (const auto& [name, info] : r.classes) list.push_back(info);
  return list;
}

}  // namespace TMClassRegistry

void AssignObject(TMPersistent& target, const TMPersistent& source) {
  // Because the source's class is the target's or a subclass, the target's properties index the
  // same leading positions in the source.
  if (!source.ClassInfo().InheritsFrom(target.ClassInfo()))
    throw std::invalid_argument("AssignObject: " + std::string(source.ClassName()) + " is not a " +
                                std::string(target.ClassName()));
  target.wireOmitted = source.wireOmitted;  // base-class properties come first: same positions
  for (const TMPropInfo* prop : target.ClassInfo().Props()) {
    switch (prop->kind) {
      case TMPropKind::Integer: prop->Integer(target) = prop->Integer(source); break;
      case TMPropKind::Unsigned: prop->Unsigned(target) = prop->Unsigned(source); break;
      case TMPropKind::Double: prop->Double(target) = prop->Double(source); break;
      case TMPropKind::Boolean: prop->Boolean(target) = prop->Boolean(source); break;
      case TMPropKind::Text: prop->Text(target) = prop->Text(source); break;
      case TMPropKind::Enumeration: prop->setOrdinal(target, prop->getOrdinal(source)); break;
      case TMPropKind::IntegerList: prop->IntegerList(target) = prop->IntegerList(source); break;
      case TMPropKind::TextList: prop->TextList(target) = prop->TextList(source); break;
      case TMPropKind::ObjectList: {
        TMObjectListBase& to = prop->ObjectList(target);
        const TMObjectListBase& from = prop->ObjectList(source);
        // The target list is emptied first, and each item is cloned, so the target owns
        // independent copies.
        to.Clear();
        for (size_t i = 0; i < from.Count(); ++i) to.Append(CloneObject(from.Item(i)));
        break;
      }
      case TMPropKind::Object: {
        const TMPersistent* held = prop->getObject(source);
        // A source holding no object clears the target's object.
        prop->setObject(target, held ? CloneObject(*held) : nullptr);
        break;
      }
    }
  }
}

std::unique_ptr<TMPersistent> CloneObject(const TMPersistent& source) {
  std::unique_ptr<TMPersistent> copy = source.ClassInfo().Create();
  // Throws when the class's create function gives no object.
  if (!copy) throw std::invalid_argument("CloneObject: class " + std::string(source.ClassName()) + " cannot be created");
  AssignObject(*copy, source);
  return copy;
}

}  // namespace albumist
