#pragma once
// Writes any persistent object to XML and reads it back, driven only by its property table.
//
// Layout: one child element per property, named like the property, in declaration order; lists
// always written (entries named by their class, "Element" for integers and texts); no
// attributes, namespaces or white space. A document is one line followed by CR LF, without an
// XML declaration; files start with the UTF-8 byte-order mark.
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "model/persistent.h"

class TMXMLPersistent {
 public:
  // Appends the object's property elements under aNode.
  static void SaveObjToXML(pugi::xml_node aNode, const TMPersistent& aObj);
  // Fills the object from aNode's children. On failure the values already assigned stay and
  // ErrorMsg says which property failed and why.
  static bool LoadObjFromXML(pugi::xml_node aNode, TMPersistent& aObj, std::string& ErrorMsg);

  // Writes the UTF-8 byte-order mark and the document whose root element is named by the
  // object's class. Nothing happens (true) when the path has no file-name part. The file is
  // replaced atomically; its folders are created.
  static bool SaveObjToXMLFile(const TMPersistent& aObj, const std::string& path, std::string& ErrorMsg);
  // False when the file is missing, is not well-formed, does not start with an element, or
  // does not fill the object. The root element's name does not matter.
  static bool LoadObjFromXMLFile(TMPersistent& aObj, const std::string& path, std::string& ErrorMsg);
  static bool LoadObjFromXMLFile(TMPersistent& aObj, const std::string& path);
  // Parses the text (a leading byte-order mark is skipped) and fills the object from its first
  // node, which must be an element.
  static bool LoadObjFromXMLText(std::string_view xmlText, TMPersistent& aObj, std::string& ErrorMsg);
  // The document text with root element rootName: one line followed by CR LF.
  static std::string ObjToXMLText(std::string_view rootName, const TMPersistent& aObj);

  // Building blocks for other writers and readers of the same form.
  // Appends "<name>...</name>" (or "<name/>") holding the object's layout.
  static void AppendObjElement(std::string& out, std::string_view name, const TMPersistent& aObj);
  // Escapes &, < and >, writes every line break as CR LF and other control characters as
  // character references.
  static void AppendEscapedText(std::string& out, std::string_view text);
  // Parses a document and checks that its first node is an element, which it returns in root.
  static bool ParseDocument(std::string_view xmlText, pugi::xml_document& doc, pugi::xml_node& root,
                            std::string& ErrorMsg);
};
