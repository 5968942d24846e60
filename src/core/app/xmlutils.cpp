/*
 * Appends, under target, one element named elementName for each child of source. Into it go copies
 * of that child's elements that hold only text, with name and text. Attributes, and elements that
 * contain other elements, are not copied.
 */
#include "app/xmlutils.h"

namespace {

// An element whose content is text only (or nothing).
bool isPlainTextElement(const pugi::xml_node& node) {
  if (node.type() != pugi::node_element) return false;
  for (const auto& child : node.children())
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return false;
  return true;
}

}  // namespace

void CopyXmlChildren(const std::string& elementName, const pugi::xml_node& source, pugi::xml_node target) {
  for (const auto& child : source.children()) {
    pugi::xml_node copy = target.append_child(elementName.c_str());
    for (const auto& field : child.children()) {
      if (!isPlainTextElement(field)) continue;
      pugi::xml_node copied = copy.append_child(field.name());
      // An empty text leaves the copied element without a text node, written as an empty element.
      if (*field.text().get()) copied.text().set(field.text().get());
    }
  }
}
