// Every stored class: its place in the registry and a full round trip through the stored form
// (the element names of the shop's messages are pinned by the services' wire tests).
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "model/catalogue.h"
#include "model/editorconfig.h"
#include "model/printingorder.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "support/modelfill.h"
#include "support/storedxml.h"

namespace albumist {

namespace {

// Pairs a class's static info accessor with whether the registry must find it by name. The rows
// marked false are still created and round-tripped below, but the registry must not hold them.
struct ClassLayout {
  const TMClassInfo& (*info)();
  bool registered;
};

// A stored class missing from this table is neither checked against the registry nor
// round-tripped, so each new stored class needs a row here.
const ClassLayout kLayouts[] = {
    {&TBookEditModelBase::StaticClassInfo, true},
    {&Photo::StaticClassInfo, true},
    {&Stamp::StaticClassInfo, true},
    {&PText::StaticClassInfo, true},
    {&BookPage::StaticClassInfo, true},
    {&TBook::StaticClassInfo, true},
    {&p_supFonts::StaticClassInfo, true},
    {&TFontsClass::StaticClassInfo, true},
    {&P_Images::StaticClassInfo, false},
    {&TImagesList::StaticClassInfo, false},
    {&TProductsInfo::StaticClassInfo, true},
    {&ProductModel::StaticClassInfo, true},
    {&ThemeModel::StaticClassInfo, true},
    {&ProductsType::StaticClassInfo, true},
    {&PicSizeModel::StaticClassInfo, true},
    {&p_bindtype::StaticClassInfo, true},
    {&p_custom_type::StaticClassInfo, true},
    {&p_custom_product::StaticClassInfo, true},
    {&TProductInfo::StaticClassInfo, true},
    {&TClientConfig::StaticClassInfo, false},
    {&TCustomType::StaticClassInfo, true},
    {&TCustomDefine::StaticClassInfo, true},
    {&PrintingElement::StaticClassInfo, true},
    {&TPrintingOrder::StaticClassInfo, true},
    {&TConfig::StaticClassInfo, true},
};

// The expected set is built from the rows marked registered, and the actual set from everything
// the registry holds. The two must be equal, so an extra or missing registration fails.
TEST(ModelClasses, RegistryHoldsExactlyTheClassesReadByName) {
  std::set<std::string> expected;
  for (const ClassLayout& layout : kLayouts)
    if (layout.registered) expected.insert(std::string(layout.info().Name()));
  std::set<std::string> actual;
  for (const TMClassInfo* info : TMClassRegistry::All())
    if (info->Name().rfind("Probe", 0) != 0) actual.insert(std::string(info->Name()));
  EXPECT_EQ(actual, expected);
  // P_Images has class info of its own, but its row is false, so a lookup by name must give null.
  EXPECT_EQ(TMClassRegistry::Find("P_Images"), nullptr);
  EXPECT_EQ(TMClassRegistry::Find("photo"), nullptr);  // names are exact
  // Creating by name gives a default object. The cast checks that it really is a Photo and that
  // PhotoSrc starts empty.
  std::unique_ptr<TMPersistent> photo = TMClassRegistry::Create("Photo");
  ASSERT_TRUE(photo);
  EXPECT_TRUE(photo->ClassInfo().InheritsFrom(TBookEditModelBase::StaticClassInfo()));
  EXPECT_EQ(dynamic_cast<Photo*>(photo.get())->PhotoSrc, "");
}

// For each class, every field is filled, written, read into a fresh instance and written again.
// Both texts must match, so a field that is written but not read, or read into the wrong place,
// shows up.
TEST(ModelClasses, EveryClassRoundTripsThroughItsStoredForm) {
  for (const ClassLayout& layout : kLayouts) {
    std::unique_ptr<TMPersistent> original = layout.info().Create();
    // The counter starts at zero for each class, so the filled values depend only on that class.
    int counter = 0;
    albumist::test::FillDistinct(*original, counter);
    const std::string first = albumist::test::StoredXml("Root", *original);
    std::unique_ptr<TMPersistent> copy = layout.info().Create();
    std::string error;
    // Lists of unregistered classes are only ever written.
    bool hasUnregisteredList = std::string(layout.info().Name()) == "TImagesList";
    // TImagesList holds P_Images, which is not registered, so reading its stored form is expected
    // to fail. That class skips the comparisons.
    ASSERT_EQ(TMXMLPersistent::LoadObjFromXMLText(first, *copy, error), !hasUnregisteredList)
        << layout.info().Name() << ": " << error;
    if (hasUnregisteredList) continue;
    EXPECT_EQ(albumist::test::StoredXml("Root", *copy), first) << layout.info().Name();
    // The deep copy gives the same stored form too.
    EXPECT_EQ(albumist::test::StoredXml("Root", *albumist::CloneObject(*original)), first);
  }
}

// The two fields given here come first. Every other field follows with its default, empty strings
// as self-closing elements and numbers as 0, and the text ends in CR LF.
TEST(ModelClasses, ImageListIsWrittenForTheDesigner) {
  TImagesList list;
  P_Images& image = list.Images.Add();
  image.Path = "IMG_0001.jpg";
  image.Scale = 0.3125;
  EXPECT_EQ(albumist::test::StoredXml("ImagesList", list),
            "<ImagesList><Images><P_Images><Path>IMG_0001.jpg</Path><Scale>0.3125</Scale>"
            // What the import learnt follows the two fields the designer has always read.
            "<CaptureTime/><PixelWidth>0</PixelWidth><PixelHeight>0</PixelHeight><Sharpness/><Blurred/><Hash/>"
            "<Group>0</Group><Faces/><Salient/></P_Images></Images></ImagesList>\r\n");
}

// Only WorkID and Mode are set. The unset strings are still written, as empty elements, in
// declared order.
TEST(ModelClasses, EditorConfigurationRecord) {
  TConfig config;
  config.WorkID = "0123456789ABCDEF0123456789ABCDEF";
  config.Mode = 1;
  EXPECT_EQ(albumist::test::StoredXml("Config", config),
            "<Config><WorkID>0123456789ABCDEF0123456789ABCDEF</WorkID><ProdArgs/><Mode>1</Mode>"
            "<UserWorkRoot/><LocalTemplateDirRoot/><GetTmplateImgUrl/></Config>\r\n");
}

// Traced with these numbers: 801 / 0.5 = 1602 for type 18. Type 17 halves that to 801, and the
// height is 600 / 0.5 = 1200. A scale of 0 gives width 0.
TEST(WorkModel, PixelSizeHalvesTheAlbumSpread) {
  TBook book;
  book.EditWidth = 801;
  book.EditHeight = 600;
  book.Scale = 0.5;
  book.BookType = 18;
  EXPECT_EQ(albumist::BookPixelSize(book).Width, 1602);
  book.BookType = 17;
  EXPECT_EQ(albumist::BookPixelSize(book).Width, 801);
  EXPECT_EQ(albumist::BookPixelSize(book).Height, 1200);
  book.Scale = 0;  // a book without scale has no pixel size rather than an infinite one
  EXPECT_EQ(albumist::BookPixelSize(book).Width, 0);
}

}  // namespace

}  // namespace albumist
