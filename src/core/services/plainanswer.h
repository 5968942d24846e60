#pragma once
// A SOAP answer holding a model object, read straight from its text into the object without a
// parsed tree: the shop's large answers (the catalogue) take half the time this way. It reads
// the answers the shop writes (plain XML, elements in table order) exactly as the tree reader
// does, and declines anything else: another form of XML (see PlainXmlScanner), elements out of
// table order or repeated, a fault, another operation, a value that does not convert. A declined
// answer is read again by the tree reader, which gives the same model or the error message; what
// the object received meanwhile is overwritten there, since that reader replaces every property
// the answer holds and the plain reader touches no other.
#include <string>
#include <string_view>

#include "model/persistent.h"

namespace albumist::soap {

// True when the answer was read into `result`; false when it is not in the plain form.
bool ReadPlainAnswer(const std::string& text, std::string_view operation, TMPersistent& result);

}  // namespace albumist::soap
