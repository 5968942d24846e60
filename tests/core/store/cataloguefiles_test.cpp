// The store's catalogue files: custom product types and branding read from the program folder.
#include <gtest/gtest.h>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/textcipher.h"
#include "model/cataloguesession.h"
#include "store/brandingfiles.h"
#include "store/cataloguefiles.h"
#include "support/tempdir.h"

namespace albumist {

namespace {

using albumist::test::TempDir;

// dir is declared before app, and members are built in declaration order, so the folder exists
// before app is built from dir.Path().
class CustomDefine : public ::testing::Test {
 protected:
  CustomDefine() : app(dir.Path()) {}
  TempDir dir;
  albumist::AppContext app;
  albumist::CatalogueSession session;
};

TEST_F(CustomDefine, EntriesRenameAndShowKindsAndCatalogueTypes) {
  // The file starts with a UTF-8 BOM and lists TypeId 17 twice. The assertions below show that the
  // later entry, "Later" and not visible, is the one applied. Id 13 controls tgM and id 17
  // controls tgAlbum.
  dir.Write("custom.xml",
            std::string(albumist::kUtf8Bom) +
                "<TCustomDefine><ShowTheme>True</ShowTheme><ShowShape>false</ShowShape><CTypes>"
                "<TCustomType><TypeId>13</TypeId><TypeName>贺卡</TypeName><Visible>True</Visible></TCustomType>"
                "<TCustomType><TypeId>17</TypeId><TypeName>First</TypeName><Visible>True</Visible></TCustomType>"
                "<TCustomType><TypeId>17</TypeId><TypeName>Later</TypeName><Visible>False</Visible></TCustomType>"
                "</CTypes></TCustomDefine>");
  // Catalogue type 17 takes the name from the file. Type 18 has no entry and keeps its empty name.
  ProductsType& type = session.FProdutsInfo->listPType.Add();
  type.pt_id = 17;
  type.pt_typename = "照片书";
  session.FProdutsInfo->listPType.Add().pt_id = 18;
  // tgM starts disabled; the file's visible entry for id 13 enables it and gives it the entry's
  // name.
  EXPECT_FALSE(app.goodTypes.IsEnabled(tgM));

  EXPECT_TRUE(albumist::LoadCustomDefine(app.config, session, app.goodTypes));
  ASSERT_TRUE(session.FCustomDefine);
  EXPECT_TRUE(session.FCustomDefine->ShowTheme);
  EXPECT_TRUE(app.goodTypes.IsEnabled(tgM));
  EXPECT_EQ(app.goodTypes.Name(tgM), "贺卡");
  EXPECT_EQ(app.goodTypes.Name(tgAlbum), "Later");
  EXPECT_FALSE(app.goodTypes.IsEnabled(tgAlbum));
  EXPECT_EQ(session.FProdutsInfo->listPType[0].pt_typename, "Later");
  EXPECT_EQ(session.FProdutsInfo->listPType[1].pt_typename, "");
}

TEST_F(CustomDefine, MissingOrBrokenFileChangesNothing) {
  const bool albumEnabled = app.goodTypes.IsEnabled(tgAlbum);
  // With no custom.xml yet, loading returns false and FCustomDefine stays unset.
  EXPECT_FALSE(albumist::LoadCustomDefine(app.config, session, app.goodTypes));
  EXPECT_FALSE(session.FCustomDefine);

  // The first entry is fine, the second is not: no entry is applied.
  dir.Write("custom.xml",
            "<TCustomDefine><ShowTheme>True</ShowTheme><ShowShape>True</ShowShape><CTypes>"
            "<TCustomType><TypeId>17</TypeId><TypeName>X</TypeName><Visible>False</Visible></TCustomType>"
            "<TCustomType><TypeId>oops</TypeId></TCustomType></CTypes></TCustomDefine>");
  // The broken second entry does not stop the load. Loading still returns true, but CTypes comes
  // back empty and ShowTheme reads false although the file says True. tgAlbum keeps its earlier
  // state and the name "照片书".
  EXPECT_TRUE(albumist::LoadCustomDefine(app.config, session, app.goodTypes));
  ASSERT_TRUE(session.FCustomDefine);
  EXPECT_FALSE(session.FCustomDefine->ShowTheme);
  EXPECT_TRUE(session.FCustomDefine->CTypes.empty());
  EXPECT_EQ(app.goodTypes.IsEnabled(tgAlbum), albumEnabled);
  EXPECT_EQ(app.goodTypes.Name(tgAlbum), "照片书");
}

TEST(Branding, DeciphersEveryValueAndDropsBrokenOnes) {
  TempDir dir;
  TGlobalInfo global(dir.Path());
  // Enciphers with global.FDecKey, the key ApplyBranding uses to decipher.
  auto enc = [&](const std::string& text) { return albumist::EncipherSetting(text, global.FDecKey); };
  dir.Write("start.jpg", "picture");
  // TaoBaoUrl and WW hold text that is not enciphered, so both must come back empty. Every other
  // value is enciphered and must decipher.
  dir.Write("config.xml", std::string(albumist::kUtf8Bom) + "<TClientConfig><Title>" + enc("小店相册") +
                              "</Title><IndexPicUrl>" + enc("http://shop.example/pics/start.jpg?v=2") +
                              "</IndexPicUrl><Url>" + enc("http://shop.example") + "</Url><TaoBaoUrl>" +
                              "not-hex!" + "</TaoBaoUrl><QQ>" + enc("12345") + "</QQ><WW>" + "XYZ" +
                              "</WW><Urllabel>" + enc("网站：") + "</Urllabel><TaoBaolabel>" + enc("淘宝：") +
                              "</TaoBaolabel></TClientConfig>");
  albumist::TBrandingValues values = albumist::ApplyBranding(global);
  EXPECT_TRUE(values.FileRead);
  EXPECT_EQ(values.Title, "小店相册");
  // The file name start.jpg from IndexPicUrl exists in the folder, so FIndexPath becomes that
  // local file; the query "?v=2" plays no part in it.
  EXPECT_EQ(global.FIndexPath, dir.Path() + "start.jpg");
  EXPECT_EQ(values.IndexPath, global.FIndexPath);
  EXPECT_EQ(values.Url, "http://shop.example");
  // The caption is the label followed by the URL. With TaoBaoUrl empty, its caption is empty too,
  // although its label deciphered.
  EXPECT_EQ(values.UrlCaption, "网站：http://shop.example");
  EXPECT_EQ(values.TaoBaoUrl, "");  // undecipherable: absent
  EXPECT_EQ(values.TaoBaoCaption, "");
  EXPECT_EQ(values.QQ, "12345");
  EXPECT_EQ(values.WW, "");
}

TEST(Branding, MissingPictureAndMissingFileKeepTheDefaults) {
  TempDir dir;
  TGlobalInfo global(dir.Path());
  const std::string defaultIndex = global.FIndexPath;
  // Without config.xml, FileRead is false.
  EXPECT_FALSE(albumist::ApplyBranding(global).FileRead);
  dir.Write("config.xml", "<TClientConfig><IndexPicUrl>" +
                              albumist::EncipherSetting("http://x/none.jpg", global.FDecKey) +
                              "</IndexPicUrl></TClientConfig>");
  // none.jpg is not in the folder, so FIndexPath keeps its default. The absent Title reads as
  // empty.
  albumist::TBrandingValues values = albumist::ApplyBranding(global);
  EXPECT_TRUE(values.FileRead);
  EXPECT_EQ(values.Title, "");
  EXPECT_EQ(global.FIndexPath, defaultIndex);
}

}  // namespace

}  // namespace albumist
