/*
 * Builds the main window's picture set. Each member starts from a picture in the program's
 * resources, and ChangeSkin overwrites members from files found in a skin folder. Skin files are
 * looked up by their .bmp names and, when that file is absent, by the same name ending in .png.
 * The file's content, not its extension, decides how it is decoded. A missing or undecodable file
 * leaves the member as it was, so a partial skin replaces only what it holds.
 */
#include "gui/app/skinpictures.h"

#include <QFile>
#include <QImageReader>

#include "foundation/fileutils.h"

namespace albumist::gui {

namespace {

// Reads from the resource folder :/skin/Skin1/; a resource that is not there gives a null pixmap.
QPixmap BuiltIn(const char* name) { return QPixmap(QStringLiteral(":/skin/Skin1/") + QString::fromUtf8(name)); }

// The skin tables name BMP files; our own skins are PNG. Either serves.
QPixmap FromSkinFile(const std::string& folder, const std::string& name) {
  // For "top.bmp", "<folder>top.bmp" is tried first, then "<folder>top.png" when that is missing.
  std::string path = folder + name;
  // The length check keeps a name of four characters or fewer from being cut to nothing.
  if (!FileExists(path) && name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0)
    path = folder + name.substr(0, name.size() - 4) + ".png";
  if (!FileExists(path)) return {};
  QImageReader reader(QString::fromStdString(path));
  // The format comes from the content, so a PNG saved under a .bmp name still reads.
  reader.setDecideFormatFromContent(true);
  return QPixmap::fromImage(reader.read());
}

void LoadPictureIfExists(const std::string& folder, const char* name, QPixmap& picture) {
  const QPixmap loaded = FromSkinFile(folder, name);
  // A null result, from no file or an unreadable one, keeps the current picture.
  if (!loaded.isNull()) picture = loaded;
}

}  // namespace

std::string SkinFolder(const std::string& programFolder, const std::string& skinName) {
  // The skin name goes between "Skin/" and a closing slash, so skin file names can be appended
  // directly.
  return WithTrailingSlash(programFolder) + "Skin/" + skinName + "/";
}

// ImageSysList follows the header's index order. editorPreview and ImageMyAccountList have no
// entry in ChangeSkin's table, so they always keep these built-in pictures.
TUIImageForm::TUIImageForm()
    : appIcon(BuiltIn("icon.png")),
      imageLogo(BuiltIn("logo.png")),
      ImageTop1(BuiltIn("top.png")),
      ImageTopHead(BuiltIn("top_head.png")),
      ImageLogin(BuiltIn("TopLogin.png")),
      ImageBackLogin(BuiltIn("TopLoginBack.bmp.png")),
      ImageBackIndex(BuiltIn("TopBack.png")),
      ImageSysList{BuiltIn("SysD.png"), BuiltIn("SysMin.png"), BuiltIn("SysNorma.png"), BuiltIn("SysD1.png"),
                   BuiltIn("SysMin1.png"), BuiltIn("SysNorma1.png"), BuiltIn("SysMax.png"), BuiltIn("SysMax1.png")},
      ImageCloseList{BuiltIn("SysClose.png"), BuiltIn("SysClose1.png")},
      ImageIndexList{BuiltIn("Index.png"), BuiltIn("Index1.png")},
      ImageLocalGoodsList{BuiltIn("LocalGoods.png"), BuiltIn("LocalGoods1.png")},
      ImageMyCartList{BuiltIn("Cart.png"), BuiltIn("Cart1.png")},
      ImageOrderList{BuiltIn("MyOrder.png"), BuiltIn("MyOrder1.png")},
      ImageMyAccountList{BuiltIn("MyAccount.png"), BuiltIn("MyAccount1.png")},
      ImageDesignList{BuiltIn("Back.png"), BuiltIn("Back1.png")},
      ImageDesign2List{BuiltIn("AddToCart.png"), BuiltIn("AddToCart1.png")},
      footBackground(BuiltIn("foot.png")),
      footEnd(BuiltIn("foot_ico.png")),
      editorBack(BuiltIn("Back.png")),
      editorAddToCart(BuiltIn("AddToCart.png")),
      editorPreview(BuiltIn("preview.png")),
      editorSaveAllPreviews(BuiltIn("savepreview.png")),
      editorExport(BuiltIn("export.png")) {}

void TUIImageForm::ChangeSkin(const std::string& programFolder, const std::string& skinName) {
  const std::string folder = SkinFolder(programFolder, skinName);
  const QString iconPath = QString::fromStdString(folder + "logo.ico");
  // The icon is replaced only when logo.ico exists and yields at least one size; an unreadable
  // icon keeps the current one.
  if (QFile::exists(iconPath)) {
    const QIcon icon(iconPath);
    if (!icon.availableSizes().isEmpty()) appIcon = icon;
  }
  struct Entry {
    const char* file;
    QPixmap* picture;
  };
  // Back.bmp and AddToCart.bmp each feed two members, the tab-style pair and the editor picture,
  // so one file skins both.
  const Entry entries[] = {
      {"SysClose.bmp", &ImageCloseList[0]},  {"SysClose1.bmp", &ImageCloseList[1]},
      {"SysD.bmp", &ImageSysList[0]},        {"SysMin.bmp", &ImageSysList[1]},
      {"SysNorma.bmp", &ImageSysList[2]},    {"SysD1.bmp", &ImageSysList[3]},
      {"SysMin1.bmp", &ImageSysList[4]},     {"SysNorma1.bmp", &ImageSysList[5]},
      {"SysMax.bmp", &ImageSysList[6]},      {"SysMax1.bmp", &ImageSysList[7]},
      {"TopLogin.bmp", &ImageLogin},         {"TopLoginBack.bmp.bmp", &ImageBackLogin},
      {"TopBack.bmp", &ImageBackIndex},      {"top.bmp", &ImageTop1},
      {"top_head.bmp", &ImageTopHead},       {"logo.bmp", &imageLogo},
      {"Index.bmp", &ImageIndexList[0]},     {"Index1.bmp", &ImageIndexList[1]},
      {"LocalGoods.bmp", &ImageLocalGoodsList[0]}, {"LocalGoods1.bmp", &ImageLocalGoodsList[1]},
      {"Cart.bmp", &ImageMyCartList[0]},     {"Cart1.bmp", &ImageMyCartList[1]},
      {"MyOrder.bmp", &ImageOrderList[0]},   {"MyOrder1.bmp", &ImageOrderList[1]},
      {"foot.bmp", &footBackground},         {"foot_ico.bmp", &footEnd},
      {"Back.bmp", &ImageDesignList[0]},     {"Back1.bmp", &ImageDesignList[1]},
      {"Back.bmp", &editorBack},             {"AddToCart.bmp", &ImageDesign2List[0]},
      {"AddToCart1.bmp", &ImageDesign2List[1]}, {"AddToCart.bmp", &editorAddToCart},
      {"savepreview.bmp", &editorSaveAllPreviews}, {"export.bmp", &editorExport},
  };
  for (const Entry& entry : entries) LoadPictureIfExists(folder, entry.file, *entry.picture);
}

}  // namespace albumist::gui
