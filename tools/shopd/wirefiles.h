#pragma once
// The shop keeps its catalogue, templates and the works it receives in the services' own wire
// form: one XML element per object, exactly as the SOAP answers carry it, so that an operator
// can edit a file and the next start serves it unchanged.
#include <pugixml.hpp>

#include <string>

#include "foundation/fileutils.h"
#include "services/soapmessage.h"

namespace albumist::shopd {

template <class T>
std::string WireToXml(const std::string& rootName, const T& object) {
  std::string text;
  albumist::XmlWriter out(text, albumist::soap::kWireStyle);
  albumist::soap::FieldWriter writer(out);
  writer(rootName, object);
  return text;
}

template <class T>
bool WireFromXml(const std::string& text, const std::string& rootName, T& object, std::string& errorMsg) {
  pugi::xml_document doc;
  auto parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    errorMsg = std::string("not XML: ") + parsed.description();
    return false;
  }
  if (!doc.child(rootName.c_str())) {
    errorMsg = "no <" + rootName + "> element";
    return false;
  }
  std::string fieldError;
  albumist::soap::FieldReader reader(doc, fieldError, true);  // what a file leaves out stays out
  reader(rootName, object);
  if (!fieldError.empty()) {
    errorMsg = fieldError;
    return false;
  }
  return true;
}

template <class T>
bool SaveWireFile(const std::string& path, const std::string& rootName, const T& object, std::string& errorMsg) {
  return albumist::WriteFileAtomically(path, std::string(albumist::kUtf8Bom) + WireToXml(rootName, object), errorMsg);
}

template <class T>
bool LoadWireFile(const std::string& path, const std::string& rootName, T& object, std::string& errorMsg) {
  std::string text;
  if (!albumist::ReadTextFile(path, text)) {
    errorMsg = "cannot read " + path;
    return false;
  }
  if (!WireFromXml(text, rootName, object, errorMsg)) {
    errorMsg = path + ": " + errorMsg;
    return false;
  }
  return true;
}

}  // namespace albumist::shopd
