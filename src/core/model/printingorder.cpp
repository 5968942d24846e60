/*
 * Registers the property tables of the photo-print order classes and turns the designer's order
 * XML into the stored layout before reading it. LoadPrintingOrder parses the designer text and
 * builds a separate document under a "PrintingOrder" root. That root gets the designer root's
 * text-only children and a copy of its "Printings" list. It is then handed to
 * TMXMLPersistent::LoadObjFromXML, which fills the order through the tables declared here.
 */
#include "model/printingorder.h"

#include <pugixml.hpp>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "foundation/xmlutils.h"
#include "model/xmlpersistent.h"

namespace albumist {

// Table order fixes each property's position in Props(), and so which wireOmitted bit marks it.
// Only PhotoId, Paper, ProdName and ProdPixelString may be left out of a message.
ALB_PROPERTIES(PrintingElement, ALB_PROP_OPTIONAL(PhotoId), ALB_PROP(PhotoPixelWidth), ALB_PROP(PhotoPixelHeight),
               ALB_PROP(PrintingSizeId), ALB_PROP(PrintingX), ALB_PROP(PrintingY), ALB_PROP(PrintingPixelWidth),
               ALB_PROP(PrintingPixelHeight), ALB_PROP(PrintingScale), ALB_PROP(CutX), ALB_PROP(CutY),
               ALB_PROP(CutW), ALB_PROP(CutH), ALB_PROP(Fuzzy), ALB_PROP_OPTIONAL(Paper), ALB_PROP_OPTIONAL(ProdName),
               ALB_PROP(ProdID), ALB_PROP_OPTIONAL(ProdPixelString), ALB_PROP(Rotate), ALB_PROP(BuyNum),
               ALB_PROP(PixelFullFill), ALB_PROP(IsCut), ALB_PROP(isSelected))

ALB_PROPERTIES(TPrintingOrder, ALB_PROP_OPTIONAL(Printings))

namespace {

// An element holding text only (or nothing).
bool HoldsOnlyText(const pugi::xml_node& node) {
  // An element with no children at all also counts, so an empty element is copied as an empty text
  // field.
  for (const pugi::xml_node& child : node.children())
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return false;
  return true;
}

}  // namespace

bool LoadPrintingOrder(const std::string& designerXml, TPrintingOrder& order, std::string& errorMsg) {
  // The designer's document is taken by its document element, so a declaration before it is
  // fine here; the normalised document is what must follow the stored layout.
  std::string_view text = designerXml;
  // Removes the three-byte UTF-8 byte order mark, so a reported error offset counts from the first
  // byte after it.
  if (text.starts_with(albumist::kUtf8Bom)) text.remove_prefix(3);
  pugi::xml_document source;
  pugi::xml_parse_result parsed = source.load_buffer(text.data(), text.size(), kXmlReadOptions,
                                                     pugi::encoding_utf8);
  if (!parsed) {
    errorMsg = std::string("XML is not well-formed: ") + parsed.description() + " at offset " +
               std::to_string(parsed.offset);
    return false;
  }
  pugi::xml_node designerRoot = source.document_element();
  if (!designerRoot) {
    errorMsg = "the printing order has no document element";
    return false;
  }

  pugi::xml_document normalized;
  pugi::xml_node root = normalized.append_child("PrintingOrder");
  for (const pugi::xml_node& child : designerRoot.children()) {
    if (child.type() != pugi::node_element) continue;
    // Tested before the name, so an empty "Printings" element is copied as a plain text field, not
    // as a list. Any other element with child elements is dropped.
    if (HoldsOnlyText(child)) {
      root.append_child(child.name()).text().set(child.text().get());
    } else if (albumist::EqualsIgnoreCaseAscii(child.name(), "Printings")) {
      // The name is matched in any letter case, but the copy keeps the designer's spelling.
      CopyXmlChildren("PrintingElement", child, root.append_child(child.name()));
    }
  }
  return TMXMLPersistent::LoadObjFromXML(root, order, errorMsg);
}

}  // namespace albumist
