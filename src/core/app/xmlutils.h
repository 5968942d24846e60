#pragma once
#include <pugixml.hpp>
#include <string>

// For each child of `source`, in order, adds an element named `elementName` under `target` and
// copies into it every child of that source child that is a plain text element (name and text).
void CopyXmlChildren(const std::string& elementName, const pugi::xml_node& source, pugi::xml_node target);
