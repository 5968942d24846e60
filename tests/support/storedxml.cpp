/*
 * Writes an object to XML text with a given root name.
 */
#include "support/storedxml.h"

#include <gtest/gtest.h>

#include "model/xmlpersistent.h"

namespace albumist::test {

std::string StoredXml(std::string_view rootName, const TMPersistent& obj) {
  std::string text, error;
  // A failed write is recorded as a non-fatal test failure, and whatever text holds is returned.
  if (!TMXMLPersistent::ObjToXMLText(rootName, obj, text, error)) ADD_FAILURE() << "writing failed: " << error;
  return text;
}

}  // namespace albumist::test
