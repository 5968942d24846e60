/*
 * Registers the property tables of the work document classes and computes a book's output pixel
 * size. Photo, Stamp and PText derive from TBookEditModelBase, so the nine geometry properties
 * registered first come before each subclass's own properties in its Props().
 */
#include "model/workmodel.h"

#include <cmath>

#include "foundation/goodtypes.h"

namespace albumist {

// Each table's order sets its properties' positions in Props(), and so the wireOmitted bits that
// mark them. Reordering a table shifts every later property of that class and of its subclasses.
ALB_PROPERTIES(TBookEditModelBase, ALB_PROP(X), ALB_PROP(Y), ALB_PROP(Width), ALB_PROP(Height), ALB_PROP(Rotation),
               ALB_PROP(Scale), ALB_PROP(LayerIndex), ALB_PROP(Alpha), ALB_PROP(isLocked))

ALB_PROPERTIES(Photo, ALB_PROP_OPTIONAL(PhotoSrc), ALB_PROP_OPTIONAL(BorderSrc), ALB_PROP_OPTIONAL(MaskSrc), ALB_PROP(cutX), ALB_PROP(cutY),
               ALB_PROP(cutW), ALB_PROP(cutH), ALB_PROP(ContentWidth), ALB_PROP(ContentHeight),
               ALB_PROP(photoStyleIndex), ALB_PROP(HorizontalTurn), ALB_PROP(VerticalTurn), ALB_PROP(Brightness),
               ALB_PROP(Contrast), ALB_PROP(Saturation), ALB_PROP(Hue), ALB_PROP(R), ALB_PROP(G), ALB_PROP(B),
               ALB_PROP(XXXX), ALB_PROP(YYYY))

ALB_PROPERTIES(Stamp, ALB_PROP_OPTIONAL(StampSource))

ALB_PROPERTIES(PText, ALB_PROP_OPTIONAL(Text), ALB_PROP_OPTIONAL(FontFamily), ALB_PROP_OPTIONAL(FontSize), ALB_PROP(FontBold),
               ALB_PROP_OPTIONAL(FontAlign), ALB_PROP(FontColor), ALB_PROP(HasBGColor), ALB_PROP(Background_Color),
               ALB_PROP(HasBorder), ALB_PROP(BorderColor), ALB_PROP(DirectionVertical))

ALB_PROPERTIES(BookPage, ALB_PROP_OPTIONAL(PageTitle), ALB_PROP(PageNo), ALB_PROP_OPTIONAL(BackgroundImage),
               ALB_PROP(BackgroundColor), ALB_PROP_OPTIONAL(ExStrAttr1), ALB_PROP_OPTIONAL(ExStrAttr2), ALB_PROP_OPTIONAL(ExStrAttr3),
               ALB_PROP_OPTIONAL(Photos), ALB_PROP_OPTIONAL(Texts), ALB_PROP_OPTIONAL(Stamps))

ALB_PROPERTIES(TBook, ALB_PROP_OPTIONAL(BookTitle), ALB_PROP_OPTIONAL(CreateDate), ALB_PROP_OPTIONAL(LastEditDate), ALB_PROP_OPTIONAL(Author),
               ALB_PROP(BookType), ALB_PROP(PageCount), ALB_PROP(SizeId), ALB_PROP(EditWidth),
               ALB_PROP(EditHeight), ALB_PROP(Scale), ALB_PROP_OPTIONAL(ExStrAttr1), ALB_PROP_OPTIONAL(ExStrAttr2),
               ALB_PROP_OPTIONAL(ExStrAttr3), ALB_PROP_OPTIONAL(Pages))

ALB_PROPERTIES(p_supFonts, ALB_PROP(ID), ALB_PROP_OPTIONAL(FontName), ALB_PROP_OPTIONAL(Thumb1), ALB_PROP_OPTIONAL(Thumb2),
               ALB_PROP(IsSysFont), ALB_PROP_OPTIONAL(FontFilePath), ALB_PROP(Del))

ALB_PROPERTIES(TFontsClass, ALB_PROP(fonts))

ALB_PROPERTIES(P_Images, ALB_PROP(Path), ALB_PROP(Scale), ALB_PROP(CaptureTime), ALB_PROP(PixelWidth),
               ALB_PROP(PixelHeight), ALB_PROP(Sharpness), ALB_PROP(Blurred), ALB_PROP(Hash), ALB_PROP(Group),
               ALB_PROP(Faces), ALB_PROP(Salient))

ALB_PROPERTIES(TImagesList, ALB_PROP(Images))

WorkPixelSize BookPixelSize(const TBook& book) {
  // Both fields start at 0, which is what a zero Scale returns.
  WorkPixelSize size;
  if (book.Scale == 0) return size;  // no scale, no pixel size (rather than a division by zero)
  // Example: EditWidth 1200 and Scale 0.5 give 2400. An album book halves this to 1200, while
  // EditHeight 800 gives 1600 for every book type.
  double width = book.EditWidth / book.Scale;
  // Only the width is halved. The height uses the full edit height.
  if (book.BookType == GoodTypeId(tgAlbum)) width /= 2;
  double height = book.EditHeight / book.Scale;
  // Rejects NaN, infinities and any magnitude above the largest int32_t before the conversion,
  // which would otherwise be undefined. A negative value within range passes through, for example
  // -3.9 becomes -3.
  auto truncated = [](double value) {
    // A damaged book could give a size no photo can have; treat it as none.
    if (!std::isfinite(value) || std::abs(value) > 2147483647.0) return int32_t(0);
    // Truncates towards zero, so 1199.7 gives 1199.
    return int32_t(std::trunc(value));
  };
  size.Width = truncated(width);
  size.Height = truncated(height);
  return size;
}

}  // namespace albumist
