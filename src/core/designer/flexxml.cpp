/*
 * Converts the movie's work XML into the client's "Book" document by copying an allowed set of
 * elements into a fresh pugixml tree, then loads that tree into a TBook and writes it out again
 * with XmlWriter. The book is read from the converted tree before any text is produced, so a load
 * failure returns false with dXML left as it was. CheckAllPage is separate: it walks an already
 * loaded book and counts its photo slots.
 */
#include "designer/flexxml.h"

#include <pugixml.hpp>

#include "foundation/textutils.h"
#include "foundation/xmlutils.h"
#include "foundation/xmlwriter.h"
#include "model/xmlpersistent.h"

namespace albumist {
namespace {

// Only the element's name and its text are copied; attributes of the source are not carried over.
void CopyTextElement(const pugi::xml_node& source, pugi::xml_node target) {
  target.append_child(source.name()).text().set(source.text().get());
}

// The page lists and the element each entry becomes.
const char* EntryNameOf(const std::string& listName) {
  if (EqualsIgnoreCaseAscii(listName, "Photos")) return "Photo";
  if (EqualsIgnoreCaseAscii(listName, "Stamps")) return "Stamp";
  if (EqualsIgnoreCaseAscii(listName, "Texts")) return "PText";
  return nullptr;
}

// Each child of a page is copied as a text element, or, if it is one of the three lists,
// re-created under its own name and handed to CopyXmlChildren with the entry name; every other
// child is dropped.
void CopyPage(const pugi::xml_node& page, pugi::xml_node target) {
  for (const auto& child : page.children()) {
    if (IsPlainTextElement(child)) {
      CopyTextElement(child, target);
    } else if (const char* entry = EntryNameOf(child.name())) {
      CopyXmlChildren(entry, child, target.append_child(child.name()));
    }
  }
}

// The document's text in the stored form: one line, the stored writer's escaping.
void AppendElement(XmlWriter& xml, const pugi::xml_node& element) {
  // Element children are written recursively in document order; any other child's value is written
  // as text.
  xml.Start(element.name());
  for (const auto& child : element.children()) {
    if (child.type() == pugi::node_element)
      AppendElement(xml, child);
    else
      xml.Text(child.value());
  }
  xml.End(element.name());
}

}  // namespace

bool FlexXMLToBookXML(const std::string& flexXML, std::string& dXML, TBook& book, std::string& errorMsg) {
  pugi::xml_document flex;
  pugi::xml_node flexRoot;
  if (!TMXMLPersistent::ParseDocument(flexXML, flex, flexRoot, errorMsg)) return false;
  pugi::xml_document converted;
  // The tree starts empty, so only content copied by the loop below reaches LoadObjFromXML.
  pugi::xml_node bookNode = converted.append_child("Book");
  for (const auto& child : flexRoot.children()) {
    if (IsPlainTextElement(child)) {
      CopyTextElement(child, bookNode);
    } else if (EqualsIgnoreCaseAscii(child.name(), "Pages")) {
      pugi::xml_node pages = bookNode.append_child(child.name());
      for (const auto& page : child.children())
        if (page.type() == pugi::node_element) CopyPage(page, pages.append_child("BookPage"));
    }
  }
  if (!TMXMLPersistent::LoadObjFromXML(bookNode, book, errorMsg)) return false;
  dXML.clear();
  XmlWriter xml(dXML);
  AppendElement(xml, bookNode);
  // The document ends with CR LF after the single line XmlWriter produced.
  dXML += "\r\n";
  return true;
}

bool CheckAllPage(const TBook& book, std::string& errorMsg) {
  int total = 0, filled = 0;
  std::string unfinished;
  // A page joins the unfinished list once, however many of its slots are empty.
  for (const auto& page : book.Pages) {
    bool complete = true;
    for (const auto& photo : page.Photos) {
      ++total;
      if (photo.PhotoSrc.empty())
        complete = false;
      else
        ++filled;
    }
    if (!complete) unfinished += (unfinished.empty() ? "" : ",") + page.PageTitle;
  }
  // Example: two pages with 3 and 2 slots, one of them empty on the second page, give total 5 and
  // filled 4, and the message names only the second page's title. A book with no photo slots
  // passes.
  if (total == filled) return true;
  errorMsg = FillTemplate("共有%d个照片位置，已填%d个照片位置，以下页面:%s还未填好照片。",
                          {std::to_string(total), std::to_string(filled), unfinished});
  return false;
}

}  // namespace albumist
