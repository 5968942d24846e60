// The stored files keep their bytes: every file the client writes is compared with the bytes
// it wrote before, and read back it must give exactly those bytes again, through the text
// writer and through the document-tree entry points alike.
#include <gtest/gtest.h>

#include "foundation/fileutils.h"
#include "model/catalogue.h"
#include "model/editorconfig.h"
#include "model/printingorder.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "support/modelfill.h"
#include "support/storedxml.h"

namespace albumist {
namespace {

struct StringSink : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The roots of the client's stored documents.
const TMClassInfo& (*const kStoredRoots[])() = {
    &TBook::StaticClassInfo,         &TProductsInfo::StaticClassInfo, &TProductInfo::StaticClassInfo,
    &TPrintingOrder::StaticClassInfo, &TFontsClass::StaticClassInfo,  &TCustomDefine::StaticClassInfo,
    &TClientConfig::StaticClassInfo,  &TConfig::StaticClassInfo};

std::string Fixture(std::string_view name) {
  std::string bytes;
  EXPECT_TRUE(ReadTextFile(std::string(ALBUMIST_SOURCE_DIR) + "/tests/core/model/storeddata/" + std::string(name) +
                               ".xml",
                           bytes))
      << name;
  return bytes;
}

TEST(StoredBytes, FilledDocumentsKeepTheirBytesAndReadBackToThem) {
  for (auto info : kStoredRoots) {
    const std::string name(info().Name());
    SCOPED_TRACE(name);
    std::unique_ptr<TMPersistent> filled = info().Create();
    int counter = 0;
    test::FillDistinct(*filled, counter);
    const std::string expected = Fixture(name);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(test::StoredXml(name, *filled), expected);

    // text -> object -> text
    std::unique_ptr<TMPersistent> read = info().Create();
    std::string error;
    ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLText(expected, *read, error)) << error;
    EXPECT_EQ(test::StoredXml(name, *read), expected);

    // The tree entry points: written into a given element, saved raw, read from the element.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(name.c_str());
    ASSERT_TRUE(TMXMLPersistent::SaveObjToXML(root, *filled, error)) << error;
    StringSink sink;
    doc.save(sink, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    EXPECT_EQ(sink.text + "\r\n", expected);
    std::unique_ptr<TMPersistent> fromTree = info().Create();
    ASSERT_TRUE(TMXMLPersistent::LoadObjFromXML(root, *fromTree, error)) << error;
    EXPECT_EQ(test::StoredXml(name, *fromTree), expected);
  }
}

}  // namespace
}  // namespace albumist
