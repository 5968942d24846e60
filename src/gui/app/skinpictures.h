#pragma once
// The pictures the main window draws itself from. Every member starts with the built-in
// picture of our own skin (compiled into the program); `ChangeSkin` replaces those for which
// the skin folder of the program folder holds a file.
#include <QIcon>
#include <QPixmap>
#include <array>
#include <string>

namespace albumist::gui {

// A picture with its hot (mouse-over) counterpart.
using PicturePair = std::array<QPixmap, 2>;

class TUIImageForm {
 public:
  TUIImageForm();

  // Loads "Skin/<skinName>/" of the program folder: each file of the skin table that exists
  // (as ".bmp" or ".png") replaces its picture; a missing or unreadable file keeps the one
  // there. The application icon comes from "logo.ico" there when it can be read.
  void ChangeSkin(const std::string& programFolder, const std::string& skinName);

  QIcon appIcon;
  QPixmap imageLogo;
  QPixmap ImageTop1;     // title bar background
  QPixmap ImageTopHead;  // tab bar background
  QPixmap ImageLogin, ImageBackLogin, ImageBackIndex;
  // 0 drop-down, 1 minimise, 2 maximise, 3..5 the same hot, 6 restore, 7 restore hot.
  std::array<QPixmap, 8> ImageSysList;
  PicturePair ImageCloseList;
  PicturePair ImageIndexList, ImageLocalGoodsList, ImageMyCartList, ImageOrderList, ImageMyAccountList;
  PicturePair ImageDesignList, ImageDesign2List;  // back, add-to-cart: normal, hot
  QPixmap footBackground, footEnd;                // editor and status bars
  QPixmap editorBack, editorAddToCart, editorPreview, editorSaveAllPreviews, editorExport;
};

// The skin folder of a program folder: "<programFolder>Skin/<skinName>/".
std::string SkinFolder(const std::string& programFolder, const std::string& skinName);

}  // namespace albumist::gui
