#pragma once
// The work as the designer movie delivers it, turned into the client's work document: only
// what the document can hold is kept, under the names the movie wrote.
#include <string>

#include "model/workmodel.h"

namespace albumist {

// Builds a "Book" document from the movie's XML: the root's text elements, and its "Pages"
// element (any letter case) with each page as "BookPage" holding the page's text elements and
// its "Photos", "Stamps" and "Texts" lists (any letter case), their entries as "Photo",
// "Stamp" and "PText" with the entries' text elements. Everything else is dropped. `book` is
// read from that document and `dXML` is its text (one line, CR LF).
bool FlexXMLToBookXML(const std::string& flexXML, std::string& dXML, TBook& book, std::string& errorMsg);

// The photo slot check: true when every photo element of every page has a photo. Otherwise
// false with the message naming the pages that still have an empty slot.
bool CheckAllPage(const TBook& book, std::string& errorMsg);

}  // namespace albumist
