#pragma once
// The work document: a book, its pages and the photos, texts and decorations on them, and the
// two small lists handed to the designer (fonts, freshly imported photos). Data only; the
// element names of book.xml and Allfonts.xml are these class and member names.
#include <cstdint>
#include <string>

#include "model/persistent.h"

namespace albumist {

// Base of every page element.
class TBookEditModelBase : public TMPersistent {
  ALB_PERSISTENT(TBookEditModelBase, TMPersistent)
 public:
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  double Rotation = 0;
  double Scale = 0;
  int32_t LayerIndex = 0;
  double Alpha = 0;
  bool isLocked = false;
};

class Photo : public TBookEditModelBase {
  ALB_PERSISTENT(Photo, TBookEditModelBase)
 public:
  // File name in the work's Default folder, possibly followed by a rotation marker.
  std::string PhotoSrc;
  std::string BorderSrc;
  std::string MaskSrc;
  double cutX = 0;
  double cutY = 0;
  double cutW = 0;
  double cutH = 0;
  double ContentWidth = 0;
  double ContentHeight = 0;
  int32_t photoStyleIndex = 0;
  bool HorizontalTurn = false;
  bool VerticalTurn = false;
  double Brightness = 0;
  double Contrast = 0;
  double Saturation = 0;
  double Hue = 0;
  double R = 0;
  double G = 0;
  double B = 0;
  double XXXX = 0;
  double YYYY = 0;
};

class Stamp : public TBookEditModelBase {
  ALB_PERSISTENT(Stamp, TBookEditModelBase)
 public:
  std::string StampSource;
};

class PText : public TBookEditModelBase {
  ALB_PERSISTENT(PText, TBookEditModelBase)
 public:
  std::string Text;
  std::string FontFamily;
  std::string FontSize;
  bool FontBold = false;
  std::string FontAlign;
  uint32_t FontColor = 0;
  bool HasBGColor = false;
  int32_t Background_Color = 0;
  bool HasBorder = false;
  int32_t BorderColor = 0;
  bool DirectionVertical = false;
};

class BookPage : public TMPersistent {
  ALB_PERSISTENT(BookPage, TMPersistent)
 public:
  std::string PageTitle;
  int32_t PageNo = 0;
  std::string BackgroundImage;
  uint32_t BackgroundColor = 0;
  std::string ExStrAttr1;
  std::string ExStrAttr2;
  std::string ExStrAttr3;
  TMObjectList<Photo> Photos;
  TMObjectList<PText> Texts;
  TMObjectList<Stamp> Stamps;
};

// The work document root.
class TBook : public TMPersistent {
  ALB_PERSISTENT(TBook, TMPersistent)
 public:
  std::string BookTitle;
  std::string CreateDate;
  std::string LastEditDate;
  std::string Author;
  int32_t BookType = 0;
  // As the designer states it; not recomputed from Pages.
  int32_t PageCount = 0;
  int32_t SizeId = 0;
  double EditWidth = 0;
  double EditHeight = 0;
  // Designer units per output pixel.
  double Scale = 0;
  std::string ExStrAttr1;
  std::string ExStrAttr2;
  std::string ExStrAttr3;
  TMObjectList<BookPage> Pages;
};

// One font offered to the designer.
class p_supFonts : public TMPersistent {
  ALB_PERSISTENT(p_supFonts, TMPersistent)
 public:
  int32_t ID = 0;
  std::string FontName;
  std::string Thumb1;
  std::string Thumb2;
  bool IsSysFont = false;
  std::string FontFilePath;
  bool Del = false;
};

// The font list, stored as Allfonts.xml.
class TFontsClass : public TMPersistent {
  ALB_PERSISTENT(TFontsClass, TMPersistent)
 public:
  TMObjectList<p_supFonts> fonts;
};

// One imported photo as announced to the designer. Only ever written, so not registered.
class P_Images : public TMPersistent {
  ALB_PERSISTENT(P_Images, TMPersistent)
 public:
  std::string Path;
  double Scale = 0;
  // What the import learnt of the photo, empty (0) when nothing: the fields of "photoinfo.txt",
  // plus the photo's near-duplicate group among all the work's photos.
  std::string CaptureTime;
  int32_t PixelWidth = 0;
  int32_t PixelHeight = 0;
  std::string Sharpness;
  std::string Blurred;
  std::string Hash;
  int32_t Group = 0;
  std::string Faces;
  std::string Salient;
};

class TImagesList : public TMPersistent {
  ALB_PERSISTENT(TImagesList, TMPersistent)
 public:
  TMObjectList<P_Images> Images;
};

// Pixel size of a work as export and upload compute it: edit size / Scale, the width halved
// for the album kind (a two-page spread edited as one area), truncated towards zero.
struct WorkPixelSize {
  int32_t Width = 0;
  int32_t Height = 0;
};
WorkPixelSize BookPixelSize(const TBook& book);

}  // namespace albumist
