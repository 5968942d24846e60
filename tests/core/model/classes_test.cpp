// Every stored class: its element names in stored order, its place in the registry, and a full
// round trip through the stored form.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "model/catalogue.h"
#include "model/editorconfig.h"
#include "model/printingorder.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "support/storedxml.h"

namespace {

struct ClassLayout {
  const TMClassInfo& (*info)();
  const char* props;  // stored element names in order, separated by blanks
  bool registered;
};

const ClassLayout kLayouts[] = {
    {&TBookEditModelBase::StaticClassInfo, "X Y Width Height Rotation Scale LayerIndex Alpha isLocked", true},
    {&Photo::StaticClassInfo,
     "X Y Width Height Rotation Scale LayerIndex Alpha isLocked PhotoSrc BorderSrc MaskSrc cutX cutY cutW cutH "
     "ContentWidth ContentHeight photoStyleIndex HorizontalTurn VerticalTurn Brightness Contrast Saturation Hue "
     "R G B XXXX YYYY",
     true},
    {&Stamp::StaticClassInfo, "X Y Width Height Rotation Scale LayerIndex Alpha isLocked StampSource", true},
    {&PText::StaticClassInfo,
     "X Y Width Height Rotation Scale LayerIndex Alpha isLocked Text FontFamily FontSize FontBold FontAlign "
     "FontColor HasBGColor Background_Color HasBorder BorderColor DirectionVertical",
     true},
    {&BookPage::StaticClassInfo,
     "PageTitle PageNo BackgroundImage BackgroundColor ExStrAttr1 ExStrAttr2 ExStrAttr3 Photos Texts Stamps", true},
    {&TBook::StaticClassInfo,
     "BookTitle CreateDate LastEditDate Author BookType PageCount SizeId EditWidth EditHeight Scale ExStrAttr1 "
     "ExStrAttr2 ExStrAttr3 Pages",
     true},
    {&p_supFonts::StaticClassInfo, "ID FontName Thumb1 Thumb2 IsSysFont FontFilePath Del", true},
    {&TFontsClass::StaticClassInfo, "fonts", true},
    {&P_Images::StaticClassInfo, "Path Scale", false},
    {&TImagesList::StaticClassInfo, "Images", false},
    {&TProductsInfo::StaticClassInfo, "listProduct listTheme listPType liPicSize liBindType listCType listCProd", true},
    {&ProductModel::StaticClassInfo,
     "prod_id prod_sortorder prodinfo_ptid prodinfo_pctid prodinfo_name prodinfo_thumb prod_market_price "
     "prod_price pt_typename prod_bindtype_id ppt_ptheme_id prodinfo_pagenum prodinfo_maxpagenum "
     "prod_page_price ptheme_id psWH strParm prod_sizeid prodinfo_minpagenum prodinfo_minphotos "
     "prodinfo_maxphotos prod_sortno",
     true},
    {&ThemeModel::StaticClassInfo, "ptheme_id ptheme_ptid ptheme_themename", true},
    {&ProductsType::StaticClassInfo, "pt_id pt_typename pt_sortorder", true},
    {&PicSizeModel::StaticClassInfo, "pp_id pp_ptid pp_sizename pp_sortno", true},
    {&p_bindtype::StaticClassInfo, "pbt_id pbt_ptid pbt_bindtype_name pbt_Remarks", true},
    {&p_custom_type::StaticClassInfo,
     "pct_id pct_ptid pct_typename pct_icon pct_banner pct_enable pct_sortorder pct_showtheme pct_indexpic "
     "pct_indexshow pct_client pct_isdiy pct_bindlist pct_themelist pct_sizelist",
     true},
    {&p_custom_product::StaticClassInfo, "pcp_id pcp_pct_id pcp_prodinfo_id pcp_enable pcp_sortorder", true},
    {&TProductInfo::StaticClassInfo,
     "prod_id prodinfo_ptid prodinfo_name pt_typename prod_bindtype_id pbt_bindtype_name prod_sizeid pp_sizename "
     "ptheme_id ptheme_themename ManuInfo templateid",
     true},
    {&TClientConfig::StaticClassInfo, "Title IndexPicUrl Url TaoBaoUrl QQ WW Urllabel TaoBaolabel", false},
    {&TCustomType::StaticClassInfo, "TypeId TypeName Visible", true},
    {&TCustomDefine::StaticClassInfo, "ShowTheme ShowShape CTypes", true},
    {&PrintingElement::StaticClassInfo,
     "PhotoId PhotoPixelWidth PhotoPixelHeight PrintingSizeId PrintingX PrintingY PrintingPixelWidth "
     "PrintingPixelHeight PrintingScale CutX CutY CutW CutH Fuzzy Paper ProdName ProdID ProdPixelString Rotate "
     "BuyNum PixelFullFill IsCut isSelected",
     true},
    {&TPrintingOrder::StaticClassInfo, "Printings", true},
    {&TConfig::StaticClassInfo, "WorkID ProdArgs Mode UserWorkRoot LocalTemplateDirRoot GetTmplateImgUrl", true},
};

std::string propNames(const TMPersistent& obj) {
  TMPropList list(obj);
  std::string names;
  for (int i = 0; i < list.Count(); ++i) names += std::string(i ? " " : "") + list.PropNames(i);
  return names;
}

// Gives every property a value of its own, lists two entries each, so that a property read
// into the wrong place or dropped shows in the second write.
void fill(TMPersistent& obj, int& counter, int depth) {
  for (const TMPropInfo* prop : obj.ClassInfo().Props()) {
    ++counter;
    switch (prop->Kind) {
      case TMPropKind::Integer: prop->Integer(obj) = -counter * 1000 - 7; break;
      case TMPropKind::Unsigned: prop->Unsigned(obj) = 4000000000u + uint32_t(counter); break;
      case TMPropKind::Double: prop->Double(obj) = counter + 0.125 + (counter % 3 ? 0 : 1E-7); break;
      case TMPropKind::Boolean: prop->Boolean(obj) = counter % 2 == 0; break;
      case TMPropKind::Text: prop->Text(obj) = "v" + std::to_string(counter) + " <&> 文字\nnext"; break;
      case TMPropKind::Enumeration: prop->SetOrdinal(obj, 0); break;
      case TMPropKind::IntegerList: prop->IntegerList(obj) = {counter, -counter}; break;
      case TMPropKind::TextList: prop->TextList(obj) = {"t" + std::to_string(counter)}; break;
      case TMPropKind::ObjectList:
        if (depth < 3) {
          for (int i = 0; i < 2; ++i) {
            std::unique_ptr<TMPersistent> entry = prop->ItemClass().Create();
            fill(*entry, counter, depth + 1);
            prop->ObjectList(obj).Append(std::move(entry));
          }
        }
        break;
      case TMPropKind::Object: break;
    }
  }
}

TEST(ModelClasses, StoredElementNamesInDeclarationOrder) {
  for (const ClassLayout& layout : kLayouts) {
    std::unique_ptr<TMPersistent> obj = layout.info().Create();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->ClassName(), layout.info().Name());
    EXPECT_EQ(propNames(*obj), layout.props) << layout.info().Name();
  }
}

TEST(ModelClasses, RegistryHoldsExactlyTheClassesReadByName) {
  std::set<std::string> expected;
  for (const ClassLayout& layout : kLayouts)
    if (layout.registered) expected.insert(std::string(layout.info().Name()));
  std::set<std::string> actual;
  for (const TMClassInfo* info : TMClassRegistry::All())
    if (info->Name().rfind("Probe", 0) != 0) actual.insert(std::string(info->Name()));
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(TMClassRegistry::Find("P_Images"), nullptr);
  EXPECT_EQ(TMClassRegistry::Find("photo"), nullptr);  // names are exact
  std::unique_ptr<TMPersistent> photo = TMClassRegistry::Create("Photo");
  ASSERT_TRUE(photo);
  EXPECT_TRUE(photo->ClassInfo().InheritsFrom(TBookEditModelBase::StaticClassInfo()));
  EXPECT_EQ(dynamic_cast<Photo*>(photo.get())->PhotoSrc, "");
}

TEST(ModelClasses, EveryClassRoundTripsThroughItsStoredForm) {
  for (const ClassLayout& layout : kLayouts) {
    std::unique_ptr<TMPersistent> original = layout.info().Create();
    int counter = 0;
    fill(*original, counter, 0);
    const std::string first = albumist::test::StoredXml("Root", *original);
    std::unique_ptr<TMPersistent> copy = layout.info().Create();
    std::string error;
    // Lists of unregistered classes are only ever written.
    bool hasUnregisteredList = std::string(layout.info().Name()) == "TImagesList";
    ASSERT_EQ(TMXMLPersistent::LoadObjFromXMLText(first, *copy, error), !hasUnregisteredList)
        << layout.info().Name() << ": " << error;
    if (hasUnregisteredList) continue;
    EXPECT_EQ(albumist::test::StoredXml("Root", *copy), first) << layout.info().Name();
    // The deep copy gives the same stored form too.
    EXPECT_EQ(albumist::test::StoredXml("Root", *albumist::CloneObject(*original)), first);
  }
}

TEST(ModelClasses, ImageListIsWrittenForTheDesigner) {
  TImagesList list;
  P_Images& image = list.Images.Add();
  image.Path = "IMG_0001.jpg";
  image.Scale = 0.3125;
  EXPECT_EQ(albumist::test::StoredXml("ImagesList", list),
            "<ImagesList><Images><P_Images><Path>IMG_0001.jpg</Path><Scale>0.3125</Scale></P_Images>"
            "</Images></ImagesList>\r\n");
}

TEST(ModelClasses, EditorConfigurationRecord) {
  TConfig config;
  config.WorkID = "0123456789ABCDEF0123456789ABCDEF";
  config.Mode = 1;
  EXPECT_EQ(albumist::test::StoredXml("Config", config),
            "<Config><WorkID>0123456789ABCDEF0123456789ABCDEF</WorkID><ProdArgs/><Mode>1</Mode>"
            "<UserWorkRoot/><LocalTemplateDirRoot/><GetTmplateImgUrl/></Config>\r\n");
}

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
