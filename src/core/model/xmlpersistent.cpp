#include "model/xmlpersistent.h"

#include <vector>

#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "foundation/xmlutils.h"
#include "foundation/xmlwriter.h"

namespace albumist {

namespace {

constexpr const char* kTrue = "True";
constexpr const char* kFalse = "False";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool Fail(std::string& errorMsg, const TMPersistent& obj, const TMPropInfo& prop, const std::string& what) {
  errorMsg = std::string(obj.ClassName()) + "." + prop.name + ": " + what;
  return false;
}

// ---- writing text -------------------------------------------------------------------------

bool AppendObject(XmlWriter& xml, std::string_view name, const TMPersistent& obj, std::string& errorMsg);

bool AppendProp(XmlWriter& xml, std::string_view name, const TMPropInfo& prop, const TMPersistent& obj,
                std::string& errorMsg) {
  switch (prop.kind) {
    case TMPropKind::Integer:
      xml.Start(name);
      xml.Integer(prop.Integer(obj));
      xml.End(name);
      break;
    case TMPropKind::Unsigned:
      xml.Start(name);
      xml.Integer(prop.Unsigned(obj));
      xml.End(name);
      break;
    case TMPropKind::Double:
      xml.Start(name);
      // No reader takes INF or NAN, so such a value is not written at all.
      if (!albumist::AppendDoubleText(xml.Content(), prop.Double(obj)))
        return Fail(errorMsg, obj, prop, "the value is not a finite number and cannot be written");
      xml.End(name);
      break;
    case TMPropKind::Boolean:
      xml.Element(name, prop.Boolean(obj) ? kTrue : kFalse);
      break;
    case TMPropKind::Enumeration:
      xml.Element(name, prop.EnumName(obj));
      break;
    case TMPropKind::Text:
      xml.Element(name, prop.Text(obj));
      break;
    case TMPropKind::ObjectList: {
      const TMObjectListBase& list = prop.ObjectList(obj);
      xml.Start(name);
      for (size_t i = 0; i < list.Count(); ++i)
        if (!AppendObject(xml, list.Item(i).ClassName(), list.Item(i), errorMsg)) return false;
      xml.End(name);
      break;
    }
    case TMPropKind::IntegerList:
      xml.Start(name);
      for (int32_t value : prop.IntegerList(obj)) {
        xml.Start("Element");
        xml.Integer(value);
        xml.End("Element");
      }
      xml.End(name);
      break;
    case TMPropKind::TextList:
      xml.Start(name);
      for (const std::string& value : prop.TextList(obj)) xml.Element("Element", value);
      xml.End(name);
      break;
    case TMPropKind::Object:
      if (const TMPersistent* held = prop.getObject(obj)) return AppendObject(xml, name, *held, errorMsg);
      break;
  }
  return true;
}

bool AppendObject(XmlWriter& xml, std::string_view name, const TMPersistent& obj, std::string& errorMsg) {
  const TMClassInfo& info = obj.ClassInfo();
  const std::vector<const TMPropInfo*>& props = info.Props();
  const std::vector<std::string_view>& names = info.PropNames();
  xml.Start(name);
  for (size_t i = 0; i < props.size(); ++i)
    if (!AppendProp(xml, names[i], *props[i], obj, errorMsg)) return false;
  xml.End(name);
  return true;
}

// ---- reading ------------------------------------------------------------------------------

// The text content of an element: its text and CDATA children joined (usually exactly one),
// after the text the element holds itself when the parser put it there (parse_embed_pcdata).
std::string_view NodeText(pugi::xml_node node, std::string& scratch) {
  const char* own = node.value();
  pugi::xml_node first = node.first_child();
  if (!first) return own;
  if (!*own && !first.next_sibling()) {
    const pugi::xml_node_type type = first.type();
    return type == pugi::node_pcdata || type == pugi::node_cdata ? first.value() : "";
  }
  scratch = own;
  for (pugi::xml_node child = first; child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) scratch += child.value();
  return scratch;
}

// An element name against a name of known length, without measuring the element name first.
bool SameName(const char* elementName, std::string_view name) {
  for (char c : name)
    if (*elementName++ != c) return false;  // also stops at the end of a shorter element name
  return *elementName == '\0';
}

bool LoadObject(pugi::xml_node node, TMPersistent& obj, std::string& errorMsg);

bool LoadObjectList(pugi::xml_node node, const TMPropInfo& prop, TMPersistent& obj, std::string& errorMsg) {
  TMObjectListBase& list = prop.ObjectList(obj);
  list.Clear();
  // Entries are mostly of one class: the registry is asked again only when the name changes.
  const TMClassInfo* cls = nullptr;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* className = child.name();
    if (!cls || !SameName(className, cls->Name())) {
      cls = TMClassRegistry::Find(className);
      if (!cls) return Fail(errorMsg, obj, prop, "class " + Quoted(className) + " is not registered");
      // A foreign class would break every reader of the list, which relies on its item class.
      if (!cls->InheritsFrom(list.ItemClass()))
        return Fail(errorMsg, obj, prop,
                    "class " + Quoted(className) + " cannot be an entry of a list of " +
                        std::string(list.ItemClass().Name()));
    }
    std::unique_ptr<TMPersistent> entry = cls->Create();
    TMPersistent* raw = entry.get();
    list.Append(std::move(entry));
    if (!LoadObject(child, *raw, errorMsg)) return false;
  }
  return true;
}

bool LoadProp(pugi::xml_node node, const TMPropInfo& prop, TMPersistent& obj, std::string& scratch,
              std::string& errorMsg) {
  switch (prop.kind) {
    case TMPropKind::Integer: {
      std::string_view text = NodeText(node, scratch);
      const auto value = albumist::ParseInt32(text, albumist::IntegerForm::CutFraction);
      if (!value) return Fail(errorMsg, obj, prop, Quoted(text) + " is not a valid integer in its range");
      prop.Integer(obj) = *value;
      return true;
    }
    case TMPropKind::Unsigned: {
      std::string_view text = NodeText(node, scratch);
      const auto value = albumist::ParseUInt32(text, albumist::IntegerForm::CutFraction);
      if (!value) return Fail(errorMsg, obj, prop, Quoted(text) + " is not a valid unsigned integer in its range");
      prop.Unsigned(obj) = *value;
      return true;
    }
    case TMPropKind::Double: {
      std::string_view text = NodeText(node, scratch);
      if (!albumist::TextToDouble(text, prop.Double(obj)))
        return Fail(errorMsg, obj, prop, Quoted(text) + " is not a valid number");
      return true;
    }
    case TMPropKind::Boolean: {
      std::string_view text = NodeText(node, scratch);
      if (albumist::EqualsIgnoreCaseAscii(text, kTrue)) {
        prop.Boolean(obj) = true;
      } else if (albumist::EqualsIgnoreCaseAscii(text, kFalse)) {
        prop.Boolean(obj) = false;
      } else {
        return Fail(errorMsg, obj, prop, Quoted(text) + " is not True or False");
      }
      return true;
    }
    case TMPropKind::Enumeration: {
      std::string_view text = NodeText(node, scratch);
      if (!prop.SetEnumByName(obj, text)) return Fail(errorMsg, obj, prop, Quoted(text) + " is not one of its names");
      return true;
    }
    case TMPropKind::Text:
      prop.Text(obj) = NodeText(node, scratch);
      return true;
    case TMPropKind::ObjectList:
      return LoadObjectList(node, prop, obj, errorMsg);
    case TMPropKind::IntegerList: {
      std::vector<int32_t>& list = prop.IntegerList(obj);
      list.clear();
      for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view text = NodeText(child, scratch);
        const auto value = albumist::ParseInt32(text, albumist::IntegerForm::CutFraction);
        if (!value) return Fail(errorMsg, obj, prop, Quoted(text) + " is not a valid integer in its range");
        list.push_back(*value);
      }
      return true;
    }
    case TMPropKind::TextList: {
      std::vector<std::string>& list = prop.TextList(obj);
      list.clear();
      for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) list.emplace_back(NodeText(child, scratch));
      return true;
    }
    case TMPropKind::Object:
      if (TMPersistent* held = prop.getObject(obj)) return LoadObject(node, *held, errorMsg);
      return true;
  }
  return true;
}

// Compares a property name with an element name, ASCII letters in either case alike.
bool SameNameIgnoringCase(const char* a, const char* b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == *b;
}

// Position of the property an element name stands for: the exact name first, then the name in
// another letter case; -1 when it names none.
int PropIndexOf(const TMClassInfo& info, const char* name) {
  int index = info.PropIndex(name);
  if (index >= 0) return index;
  const std::vector<const TMPropInfo*>& props = info.Props();
  for (size_t i = 0; i < props.size(); ++i)
    if (SameNameIgnoringCase(props[i]->name, name)) return int(i);
  return -1;
}

bool LoadObject(pugi::xml_node node, TMPersistent& obj, std::string& errorMsg) {
  const TMClassInfo& info = obj.ClassInfo();
  const std::vector<const TMPropInfo*>& props = info.Props();
  const std::vector<std::string_view>& names = info.PropNames();
  const size_t count = props.size();
  std::string scratch;
  // Each property reads from the first child of its name (in any letter case), properties in
  // declaration order. Children usually come in that order too: while they do, each property is
  // read as its child is met. From the first child out of order on, the first child of each
  // property still to read is noted, and those properties are read after the walk.
  size_t loaded = 0;  // properties [0, loaded) are read
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    int index = -1;
    if (loaded < count && (SameName(name, names[loaded]) || SameNameIgnoringCase(props[loaded]->name, name)))
      index = int(loaded);
    else
      index = PropIndexOf(info, name);
    if (index < 0 || size_t(index) < loaded) continue;  // unknown, or a later child of a name already read
    if (found.empty() && size_t(index) == loaded) {
      if (!LoadProp(child, *props[loaded], obj, scratch, errorMsg)) return false;
      ++loaded;
      continue;
    }
    if (found.empty()) found.resize(count);
    if (!found[size_t(index)]) found[size_t(index)] = child;
  }
  for (size_t i = loaded; i < count; ++i)
    if (!LoadProp(found.empty() ? pugi::xml_node() : found[i], *props[i], obj, scratch, errorMsg)) return false;
  return true;
}

}  // namespace

bool TMXMLPersistent::AppendObjElement(std::string& out, std::string_view name, const TMPersistent& aObj,
                                       std::string& errorMsg) {
  XmlWriter xml(out);
  return AppendObject(xml, name, aObj, errorMsg);
}

bool TMXMLPersistent::SaveObjToXML(pugi::xml_node aNode, const TMPersistent& aObj, std::string& errorMsg) {
  std::string text;
  if (!AppendObjElement(text, "Object", aObj, errorMsg)) return false;
  // The tree gets exactly what the text writer wrote: line breaks stay CR LF and white-space
  // values stay, so saving the tree gives the same bytes.
  const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!parsed) {
    errorMsg = std::string("the written XML does not parse: ") + parsed.description();
    return false;
  }
  for (pugi::xml_node child : doc.document_element().children()) aNode.append_copy(child);
  return true;
}

bool TMXMLPersistent::LoadObjFromXML(pugi::xml_node aNode, TMPersistent& aObj, std::string& errorMsg) {
  return LoadObject(aNode, aObj, errorMsg);
}

namespace {

// Declarations, comments and the like are kept so that a document starting with one is refused,
// as every reader of these files expects the root element first.
constexpr unsigned kDocumentOptions =
    albumist::kXmlReadOptions | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

bool ParseWith(unsigned options, std::string_view xmlText, pugi::xml_document& doc, pugi::xml_node& root,
               std::string& errorMsg) {
  std::string_view bom = albumist::kUtf8Bom;
  if (xmlText.substr(0, bom.size()) == bom) xmlText.remove_prefix(bom.size());
  pugi::xml_parse_result result = doc.load_buffer(xmlText.data(), xmlText.size(), options, pugi::encoding_utf8);
  if (!result) {
    errorMsg = std::string("XML is not well-formed: ") + result.description() + " at offset " +
               std::to_string(result.offset);
    return false;
  }
  root = doc.first_child();
  if (!root || root.type() != pugi::node_element) {
    errorMsg = "the XML document does not start with an element";
    return false;
  }
  return true;
}

}  // namespace

bool TMXMLPersistent::ParseDocument(std::string_view xmlText, pugi::xml_document& doc, pugi::xml_node& root,
                                    std::string& errorMsg) {
  return ParseWith(kDocumentOptions, xmlText, doc, root, errorMsg);
}

bool TMXMLPersistent::LoadObjFromXMLText(std::string_view xmlText, TMPersistent& aObj, std::string& errorMsg) {
  pugi::xml_document doc;
  pugi::xml_node root;
  // The tree is read only here, so element text may stay in its element instead of a node of
  // its own: half the nodes to build and to walk.
  if (!ParseWith(kDocumentOptions | pugi::parse_embed_pcdata, xmlText, doc, root, errorMsg)) return false;
  return LoadObjFromXML(root, aObj, errorMsg);
}

bool TMXMLPersistent::LoadObjFromXMLFile(TMPersistent& aObj, const std::string& path, std::string& errorMsg) {
  if (!albumist::FileExists(path)) {
    errorMsg = "file not found: " + path;
    return false;
  }
  std::string text;
  if (!albumist::ReadTextFile(path, text)) {
    errorMsg = "cannot read file: " + path;
    return false;
  }
  return LoadObjFromXMLText(text, aObj, errorMsg);
}

bool TMXMLPersistent::LoadObjFromXMLFile(TMPersistent& aObj, const std::string& path) {
  std::string ignored;
  return LoadObjFromXMLFile(aObj, path, ignored);
}

bool TMXMLPersistent::ObjToXMLText(std::string_view rootName, const TMPersistent& aObj, std::string& xmlText,
                                   std::string& errorMsg) {
  xmlText.clear();
  if (!albumist::IsXmlElementName(rootName)) {
    errorMsg = Quoted(rootName) + " is not an XML element name";
    return false;
  }
  std::string text;
  try {
    if (!AppendObjElement(text, rootName, aObj, errorMsg)) return false;
  } catch (const std::exception& e) {
    errorMsg = std::string("cannot write the XML text: ") + e.what();
    return false;
  }
  text += "\r\n";
  xmlText = std::move(text);
  return true;
}

bool TMXMLPersistent::SaveObjToXMLFile(const TMPersistent& aObj, const std::string& path, std::string& errorMsg) {
  const std::string normalized = albumist::NormalizeSeparators(path);
  if (normalized.empty() || normalized.back() == '/') {
    errorMsg = "the path " + Quoted(path) + " names no file";
    return false;
  }
  if (albumist::FolderExists(normalized)) {
    errorMsg = "the path " + Quoted(path) + " names a folder";
    return false;
  }
  std::string text;
  if (!ObjToXMLText(aObj.ClassName(), aObj, text, errorMsg)) return false;
  return albumist::WriteFileAtomically(normalized, albumist::kUtf8Bom + text, errorMsg);
}

}  // namespace albumist
