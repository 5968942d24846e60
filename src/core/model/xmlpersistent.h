#pragma once
// Writes any persistent object to XML and reads it back, driven only by its property table.
//
// Layout: one child element per property, named like the property, in declaration order; lists
// always written (entries named by their class, "Element" for integers and texts); no
// attributes, namespaces or white space. A document is one line followed by CR LF, without an
// XML declaration; files start with the UTF-8 byte-order mark. There is one writer, the text
// writer; the DOM entry point parses its text, so both give the same bytes.
//
// Reading matches property elements without regard to letter case ("pages" fills Pages), as
// the designer and older files do not always keep the case; writing keeps the model's names.
// Writing fails for a number that is not finite and for a root name that is not an element
// name, so no document is ever written that its readers would refuse.
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "model/persistent.h"

namespace albumist {

class TMXMLPersistent {
 public:
  // Appends the object's property elements under aNode; on failure aNode is left as it was.
  static bool SaveObjToXML(pugi::xml_node aNode, const TMPersistent& aObj, std::string& errorMsg);
  // Fills the object from aNode's children. On failure the values already assigned stay and
  // errorMsg says which property failed and why.
  static bool LoadObjFromXML(pugi::xml_node aNode, TMPersistent& aObj, std::string& errorMsg);

  // Writes the UTF-8 byte-order mark and the document whose root element is named by the
  // object's class. The file is replaced atomically and its folders are created; on any failure
  // (no file-name part, a folder of that name, a value that cannot be written) the old file
  // stays as it was.
  static bool SaveObjToXMLFile(const TMPersistent& aObj, const std::string& path, std::string& errorMsg);
  // False when the file is missing, is not well-formed, does not start with an element, or
  // does not fill the object. The root element's name does not matter.
  static bool LoadObjFromXMLFile(TMPersistent& aObj, const std::string& path, std::string& errorMsg);
  static bool LoadObjFromXMLFile(TMPersistent& aObj, const std::string& path);
  // Parses the text (a leading byte-order mark is skipped) and fills the object from its first
  // node, which must be an element.
  static bool LoadObjFromXMLText(std::string_view xmlText, TMPersistent& aObj, std::string& errorMsg);
  // The document text with root element rootName: one line followed by CR LF. On failure
  // xmlText is left empty.
  static bool ObjToXMLText(std::string_view rootName, const TMPersistent& aObj, std::string& xmlText,
                           std::string& errorMsg);

  // Building blocks for other writers and readers of the same form.
  // Appends "<name>...</name>" (or "<name/>") holding the object's layout. On failure `out` may
  // hold part of the element; callers discard it.
  static bool AppendObjElement(std::string& out, std::string_view name, const TMPersistent& aObj,
                               std::string& errorMsg);
  // Parses a document and checks that its first node is an element, which it returns in root.
  static bool ParseDocument(std::string_view xmlText, pugi::xml_document& doc, pugi::xml_node& root,
                            std::string& errorMsg);
};

}  // namespace albumist
