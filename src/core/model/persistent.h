#pragma once
// The persistent base of every stored object: an ordered table of named, typed properties per
// class (base-class properties first), a process-wide registry that creates objects by class
// name, and the generic walk over both (TMPropList). TMXMLPersistent and the service messages
// read and write objects only through these tables.
//
// Declaring a class:
//
//   // header
//   class BookPage : public TMPersistent {
//     ALB_PERSISTENT(BookPage, TMPersistent)
//    public:
//     std::string PageTitle;
//     int32_t PageNo = 0;
//     TMObjectList<Photo> Photos;
//   };
//   // source file
//   ALB_PROPERTIES(BookPage, ALB_PROP(PageTitle), ALB_PROP(PageNo), ALB_PROP(Photos))
//   // classes created by name are listed in RegisterModelClasses() (model/modelclasses.cpp)
//
// Member types and their kinds: int32_t Integer, uint32_t Unsigned, double Double, bool Boolean,
// std::string Text (UTF-8), an enum with ALB_ENUM_PROP(Name, Symbols) Enumeration,
// TMObjectList<T> ObjectList, std::vector<int32_t> IntegerList, std::vector<std::string>
// TextList, std::unique_ptr<T> Object. A member may come from a plain struct the class derives
// from besides TMPersistent, for fields that a non-persistent type shares (ProductModel).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace albumist {

class TMPersistent;
class TMClassInfo;
class TMObjectListBase;

enum class TMPropKind {
  Integer,      // int32_t
  Unsigned,     // uint32_t
  Double,       // double
  Boolean,      // bool, written "True"/"False"
  Text,         // std::string
  Enumeration,  // an enum with contiguous values from 0, written by symbol name
  ObjectList,   // TMObjectList<T>
  IntegerList,  // std::vector<int32_t>
  TextList,     // std::vector<std::string>
  Object,       // std::unique_ptr<T>, may be empty
};

const char* PropKindName(TMPropKind kind);

// How a property travels in the shop's SOAP messages.
enum class TMWireRule : uint8_t {
  Always,    // always written
  Optional,  // may be left out (minOccurs 0): see TMPersistent::wireOmitted
  Never,     // kept only here, not part of the message
};

// One property of a class. Plain data, built once per class; the typed accessors check nothing
// beyond what their kind promises, so callers switch on Kind first.
struct TMPropInfo {
  const char* name = nullptr;
  TMPropKind kind = TMPropKind::Integer;
  // Address of the member inside an object of the declaring class (all kinds but Enumeration).
  void* (*field)(TMPersistent&) = nullptr;
  // Enumeration: symbol names by ordinal, and the value as ordinal.
  std::span<const char* const> enumNames;
  int (*getOrdinal)(const TMPersistent&) = nullptr;
  void (*setOrdinal)(TMPersistent&, int) = nullptr;
  // ObjectList and Object: the declared item class (entries may be of a derived class).
  const TMClassInfo& (*itemClass)() = nullptr;
  // Object: the held object (nullptr when empty) and replacing it; setObject refuses an object
  // that is not of the item class.
  TMPersistent* (*getObject)(const TMPersistent&) = nullptr;
  bool (*setObject)(TMPersistent&, std::unique_ptr<TMPersistent>) = nullptr;
  // The SOAP form: whether the element is written, and its name when it differs from name.
  TMWireRule wire = TMWireRule::Always;
  const char* wireName = nullptr;

  const char* WireElement() const { return wireName ? wireName : name; }
  // Variants for the property tables: ALB_PROP(name).NotOnWire(), .OnWireAs("name").
  TMPropInfo OptionalOnWire() const { return WithWire(TMWireRule::Optional, wireName); }
  TMPropInfo NotOnWire() const { return WithWire(TMWireRule::Never, wireName); }
  TMPropInfo OnWireAs(const char* wireName) const { return WithWire(wire, wireName); }

  int32_t& Integer(TMPersistent& obj) const { return *static_cast<int32_t*>(field(obj)); }
  int32_t Integer(const TMPersistent& obj) const { return *static_cast<int32_t*>(field(Mut(obj))); }
  uint32_t& Unsigned(TMPersistent& obj) const { return *static_cast<uint32_t*>(field(obj)); }
  uint32_t Unsigned(const TMPersistent& obj) const { return *static_cast<uint32_t*>(field(Mut(obj))); }
  double& Double(TMPersistent& obj) const { return *static_cast<double*>(field(obj)); }
  double Double(const TMPersistent& obj) const { return *static_cast<double*>(field(Mut(obj))); }
  bool& Boolean(TMPersistent& obj) const { return *static_cast<bool*>(field(obj)); }
  bool Boolean(const TMPersistent& obj) const { return *static_cast<bool*>(field(Mut(obj))); }
  std::string& Text(TMPersistent& obj) const { return *static_cast<std::string*>(field(obj)); }
  const std::string& Text(const TMPersistent& obj) const { return *static_cast<std::string*>(field(Mut(obj))); }
  TMObjectListBase& ObjectList(TMPersistent& obj) const { return *static_cast<TMObjectListBase*>(field(obj)); }
  const TMObjectListBase& ObjectList(const TMPersistent& obj) const {
    return *static_cast<TMObjectListBase*>(field(Mut(obj)));
  }
  std::vector<int32_t>& IntegerList(TMPersistent& obj) const { return *static_cast<std::vector<int32_t>*>(field(obj)); }
  const std::vector<int32_t>& IntegerList(const TMPersistent& obj) const {
    return *static_cast<std::vector<int32_t>*>(field(Mut(obj)));
  }
  std::vector<std::string>& TextList(TMPersistent& obj) const {
    return *static_cast<std::vector<std::string>*>(field(obj));
  }
  const std::vector<std::string>& TextList(const TMPersistent& obj) const {
    return *static_cast<std::vector<std::string>*>(field(Mut(obj)));
  }
  // Enumeration symbol of the current value ("" when the ordinal is outside the table).
  std::string_view EnumName(const TMPersistent& obj) const;
  // Sets the value from a symbol name in any letter case; false when no symbol matches.
  bool SetEnumByName(TMPersistent& obj, std::string_view name) const;

 private:
  static TMPersistent& Mut(const TMPersistent& obj) { return const_cast<TMPersistent&>(obj); }
  TMPropInfo WithWire(TMWireRule rule, const char* wireName) const {
    TMPropInfo p = *this;
    p.wire = rule;
    p.wireName = wireName;
    return p;
  }
};

// The description of one class: its name, base, properties and how to create it.
class TMClassInfo {
 public:
  using CreateFn = std::unique_ptr<TMPersistent> (*)();
  TMClassInfo(const char* name, const TMClassInfo* parent, std::span<const TMPropInfo> ownProps, CreateFn create);
  TMClassInfo(const TMClassInfo&) = delete;
  TMClassInfo& operator=(const TMClassInfo&) = delete;

  std::string_view Name() const { return name; }
  const TMClassInfo* Parent() const { return parent; }
  // Every property, base-class properties first, each class's in declaration order.
  const std::vector<const TMPropInfo*>& Props() const { return props; }
  // Position in Props() of the first property of that name; -1 when there is none.
  int PropIndex(std::string_view name) const;
  // The names of Props() and their SOAP element names, by position, with their lengths known.
  const std::vector<std::string_view>& PropNames() const { return names; }
  const std::vector<std::string_view>& WireNames() const { return wireNames; }
  // Whether no two properties that travel in messages share an element name.
  bool WireNamesUnique() const { return wireNamesUnique; }
  bool InheritsFrom(const TMClassInfo& other) const;
  // A new object with every value at its default (nullptr for the abstract root).
  std::unique_ptr<TMPersistent> Create() const { return create ? create() : nullptr; }

 private:
  const char* name;
  const TMClassInfo* parent;
  CreateFn create;
  std::vector<const TMPropInfo*> props;
  std::vector<std::string_view> names;
  std::vector<std::string_view> wireNames;
  bool wireNamesUnique = true;
  std::unordered_map<std::string_view, int> index;
};

// Root of every persistent class. Objects own what their lists and object properties hold, so
// they are not copyable; CloneObject and AssignObject copy them property by property.
class TMPersistent {
 public:
  TMPersistent() = default;
  TMPersistent(const TMPersistent&) = delete;
  TMPersistent& operator=(const TMPersistent&) = delete;
  virtual ~TMPersistent() = default;

  static const TMClassInfo& StaticClassInfo();
  virtual const TMClassInfo& ClassInfo() const { return StaticClassInfo(); }
  std::string_view ClassName() const { return ClassInfo().Name(); }

  // Optional wire properties this object leaves out of a message, one bit per position in
  // ClassInfo().Props(). A marked property is still written once it holds a value, so plain
  // assignments are never lost; copies keep the marks.
  uint64_t wireOmitted = 0;
};

// An ordered list of owned objects; entries are of the item class or a class derived from it.
class TMObjectListBase {
 public:
  explicit TMObjectListBase(const TMClassInfo& (*classOfItems)()) : itemClass(classOfItems) {}
  TMObjectListBase(const TMObjectListBase&) = delete;
  TMObjectListBase& operator=(const TMObjectListBase&) = delete;
  TMObjectListBase(TMObjectListBase&&) = default;
  TMObjectListBase& operator=(TMObjectListBase&&) = default;

  const TMClassInfo& ItemClass() const { return itemClass(); }
  size_t Count() const { return items.size(); }
  TMPersistent& Item(size_t index) { return *items[index]; }
  const TMPersistent& Item(size_t index) const { return *items[index]; }
  // Takes the object; false (and the object is destroyed) when it is not of the item class.
  bool Append(std::unique_ptr<TMPersistent> obj);
  // Destroys every entry.
  void Clear() { items.clear(); }

 protected:
  const TMClassInfo& (*itemClass)();
  std::vector<std::unique_ptr<TMPersistent>> items;
};

template <class T>
class TMObjectList : public TMObjectListBase {
 public:
  TMObjectList() : TMObjectListBase(&T::StaticClassInfo) {}

  // A random-access iterator over the entries as T (the list owns them through pointers).
  // Entries cannot be swapped through it, as objects are not movable; algorithms that only read
  // (binary search, distance, reverse walks) take it as any random-access iterator.
  template <class Ptr, class Ref>
  class Iter {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::remove_reference_t<Ref>*;
    using reference = Ref;
    Iter() = default;
    explicit Iter(Ptr at) : p(at) {}
    Ref operator*() const { return static_cast<Ref>(**p); }
    pointer operator->() const { return &static_cast<Ref>(**p); }
    Ref operator[](difference_type n) const { return static_cast<Ref>(*p[n]); }
    Iter& operator++() { ++p; return *this; }
    Iter operator++(int) { Iter old = *this; ++p; return old; }
    Iter& operator--() { --p; return *this; }
    Iter operator--(int) { Iter old = *this; --p; return old; }
    Iter& operator+=(difference_type n) { p += n; return *this; }
    Iter& operator-=(difference_type n) { p -= n; return *this; }
    friend Iter operator+(Iter it, difference_type n) { return it += n; }
    friend Iter operator+(difference_type n, Iter it) { return it += n; }
    friend Iter operator-(Iter it, difference_type n) { return it -= n; }
    difference_type operator-(const Iter& o) const { return p - o.p; }
    bool operator==(const Iter& o) const { return p == o.p; }
    auto operator<=>(const Iter& o) const { return p <=> o.p; }

   private:
    Ptr p{};
  };
  using iterator = Iter<std::vector<std::unique_ptr<TMPersistent>>::const_iterator, T&>;
  using const_iterator = Iter<std::vector<std::unique_ptr<TMPersistent>>::const_iterator, const T&>;

  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  T& operator[](size_t index) { return static_cast<T&>(*items[index]); }
  const T& operator[](size_t index) const { return static_cast<const T&>(*items[index]); }
  T& back() { return static_cast<T&>(*items.back()); }
  // Appends a new object with default values and returns it.
  T& Add() {
    items.push_back(std::make_unique<T>());
    return static_cast<T&>(*items.back());
  }
  using TMObjectListBase::Append;
  void Append(std::unique_ptr<T> obj) { items.push_back(std::move(obj)); }
  iterator begin() { return iterator(items.cbegin()); }
  iterator end() { return iterator(items.cend()); }
  const_iterator begin() const { return const_iterator(items.cbegin()); }
  const_iterator end() const { return const_iterator(items.cend()); }
};

// The generic walk over an object's properties, in declaration order, base class first.
class TMPropList {
 public:
  explicit TMPropList(const TMPersistent& aObj) : props(&aObj.ClassInfo().Props()) {}
  int Count() const { return int(props->size()); }
  const TMPropInfo& Props(int index) const { return *(*props)[size_t(index)]; }
  const char* PropNames(int index) const { return Props(index).name; }

 private:
  const std::vector<const TMPropInfo*>* props;
};

// The process-wide registry of classes that can be created by name. Filled by
// RegisterModelClasses() at the start of main, read-only afterwards.
namespace TMClassRegistry {
void Register(const TMClassInfo& info);
// nullptr when no class of that exact name is registered.
const TMClassInfo* Find(std::string_view name);
std::unique_ptr<TMPersistent> Create(std::string_view name);
std::vector<const TMClassInfo*> All();
}  // namespace TMClassRegistry

// A deep copy: same class, every property copied (lists entry by entry).
std::unique_ptr<TMPersistent> CloneObject(const TMPersistent& source);
// Copies every property of `source` into `target`, which must be of the same class or a base of
// it (only target's properties are copied). Old list entries of target are destroyed.
void AssignObject(TMPersistent& target, const TMPersistent& source);

namespace detail {

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
  using Class = C;
  using Type = T;
};

template <class T>
struct ObjectListTraits : std::false_type {};
template <class U>
struct ObjectListTraits<TMObjectList<U>> : std::true_type {
  using Item = U;
};
template <class T>
struct UniquePtrTraits : std::false_type {};
template <class U>
struct UniquePtrTraits<std::unique_ptr<U>> : std::true_type {
  using Item = U;
};
template <class>
inline constexpr bool kUnsupported = false;

// C is the persistent class; the member may be one of a plain struct it derives from.
template <class C, auto Member>
void* FieldOf(TMPersistent& obj) {
  return &(static_cast<C&>(obj).*Member);
}

}  // namespace detail

template <class T>
std::unique_ptr<TMPersistent> CreateInstance() {
  return std::make_unique<T>();
}

template <class C, auto Member>
TMPropInfo MakeProp(const char* name) {
  using T = typename detail::MemberTraits<decltype(Member)>::Type;
  TMPropInfo p;
  p.name = name;
  p.field = &detail::FieldOf<C, Member>;
  if constexpr (std::is_same_v<T, int32_t>) {
    p.kind = TMPropKind::Integer;
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    p.kind = TMPropKind::Unsigned;
  } else if constexpr (std::is_same_v<T, double>) {
    p.kind = TMPropKind::Double;
  } else if constexpr (std::is_same_v<T, bool>) {
    p.kind = TMPropKind::Boolean;
  } else if constexpr (std::is_same_v<T, std::string>) {
    p.kind = TMPropKind::Text;
  } else if constexpr (detail::ObjectListTraits<T>::value) {
    p.kind = TMPropKind::ObjectList;
    p.itemClass = &detail::ObjectListTraits<T>::Item::StaticClassInfo;
  } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
    p.kind = TMPropKind::IntegerList;
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    p.kind = TMPropKind::TextList;
  } else if constexpr (detail::UniquePtrTraits<T>::value) {
    using U = typename detail::UniquePtrTraits<T>::Item;
    p.kind = TMPropKind::Object;
    p.itemClass = &U::StaticClassInfo;
    p.getObject = [](const TMPersistent& obj) -> TMPersistent* {
      return (static_cast<const C&>(obj).*Member).get();
    };
    p.setObject = [](TMPersistent& obj, std::unique_ptr<TMPersistent> value) {
      if (value && !value->ClassInfo().InheritsFrom(U::StaticClassInfo())) return false;
      (static_cast<C&>(obj).*Member).reset(static_cast<U*>(value.release()));
      return true;
    };
  } else {
    static_assert(detail::kUnsupported<T>, "member type has no property kind; enums need ALB_ENUM_PROP");
  }
  return p;
}

template <class C, auto Member>
TMPropInfo MakeEnumProp(const char* name, std::span<const char* const> symbols) {
  using T = typename detail::MemberTraits<decltype(Member)>::Type;
  static_assert(std::is_enum_v<T>, "ALB_ENUM_PROP needs an enum member");
  TMPropInfo p;
  p.name = name;
  p.kind = TMPropKind::Enumeration;
  p.enumNames = symbols;
  p.getOrdinal = [](const TMPersistent& obj) { return int(static_cast<const C&>(obj).*Member); };
  p.setOrdinal = [](TMPersistent& obj, int ordinal) { static_cast<C&>(obj).*Member = T(ordinal); };
  return p;
}

// Inside the class body, first: names the class's base and declares its class description.
#define ALB_PERSISTENT(Class, Base)                                                                 \
 public:                                                                                            \
  using Inherited = Base;                                                                           \
  static const ::albumist::TMClassInfo& StaticClassInfo();                                          \
  const ::albumist::TMClassInfo& ClassInfo() const override { return StaticClassInfo(); }           \
                                                                                                    \
 private:

#define ALB_PROP(Name) ::albumist::MakeProp<Self, &Self::Name>(#Name)
// A property that may be left out of a SOAP message (written unless omitted and empty).
#define ALB_PROP_OPTIONAL(Name) ALB_PROP(Name).OptionalOnWire()
#define ALB_ENUM_PROP(Name, Symbols) ::albumist::MakeEnumProp<Self, &Self::Name>(#Name, Symbols)

// In one source file: the class's own properties in declaration order, stored under `Text`.
#define ALB_PROPERTIES_NAMED(Class, Text, ...)                                                      \
  const ::albumist::TMClassInfo& Class::StaticClassInfo() {                                         \
    using Self = Class;                                                                             \
    static const ::albumist::TMPropInfo props[] = {__VA_ARGS__};                                    \
    static const ::albumist::TMClassInfo info(Text, &Self::Inherited::StaticClassInfo(), props,     \
                                  &::albumist::CreateInstance<Self>);                               \
    return info;                                                                                    \
  }
#define ALB_PROPERTIES(Class, ...) ALB_PROPERTIES_NAMED(Class, #Class, __VA_ARGS__)
// A class that adds no property of its own.
#define ALB_NO_PROPERTIES(Class)                                                                    \
  const ::albumist::TMClassInfo& Class::StaticClassInfo() {                                         \
    static const ::albumist::TMClassInfo info(#Class, &Class::Inherited::StaticClassInfo(), {},     \
                                  &::albumist::CreateInstance<Class>);                              \
    return info;                                                                                    \
  }

}  // namespace albumist
