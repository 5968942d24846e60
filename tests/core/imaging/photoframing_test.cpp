// The crop a frame of another shape takes from a photo: faces whole when they fit together,
// else the salient region, else the centre; always the largest crop of the frame's shape.
#include <gtest/gtest.h>

#include "imaging/photoframing.h"

namespace albumist::test {
namespace {

using images::ChooseFraming;
using images::CropRect;
using images::FramingReason;
using images::NormalBox;
using images::PixelSize;

bool Inside(const NormalBox& box, PixelSize photo, const CropRect& crop) {
  constexpr double kEps = 1e-6;
  const double left = box.x * photo.width, top = box.y * photo.height;
  return left >= crop.x - kEps && top >= crop.y - kEps && left + box.width * photo.width <= crop.x + crop.width + kEps &&
         top + box.height * photo.height <= crop.y + crop.height + kEps;
}

void ExpectWithinPhoto(const CropRect& crop, PixelSize photo) {
  EXPECT_GE(crop.x, 0);
  EXPECT_GE(crop.y, 0);
  EXPECT_LE(crop.x + crop.width, photo.width + 1e-6);
  EXPECT_LE(crop.y + crop.height, photo.height + 1e-6);
}

TEST(PhotoFraming, KeepsEveryFaceWholeWhenTheFrameCanHoldThem) {
  struct Case {
    const char* what;
    PixelSize photo;
    double aspect;
    std::vector<NormalBox> faces;
  };
  const Case cases[] = {
      {"a face at the right edge, narrow frame", {4000, 3000}, 0.33, {{0.85, 0.3, 0.1, 0.13}}},
      {"a face at the left edge, narrow frame", {4000, 3000}, 0.5, {{0.01, 0.5, 0.08, 0.1}}},
      {"a face at the bottom, wide frame", {3000, 4000}, 3.0, {{0.4, 0.88, 0.1, 0.08}}},
      {"a face at the top, wide frame", {3000, 4000}, 2.0, {{0.45, 0.0, 0.1, 0.08}}},
      {"two faces close together, narrow frame", {4000, 3000}, 0.5, {{0.6, 0.3, 0.07, 0.09}, {0.7, 0.35, 0.07, 0.09}}},
      {"a face filling the frame's width exactly", {4000, 3000}, 0.5, {{0.3, 0.2, 0.375, 0.3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto framing = ChooseFraming(c.photo, c.aspect, c.faces, {0.0, 0.0, 0.2, 0.2});
    EXPECT_EQ(framing.reason, FramingReason::Faces);
    EXPECT_NEAR(framing.crop.width / framing.crop.height, c.aspect, 1e-9);
    // The largest crop of that shape: one side is the photo's whole side.
    EXPECT_TRUE(framing.crop.width == c.photo.width || framing.crop.height == c.photo.height);
    ExpectWithinPhoto(framing.crop, c.photo);
    for (const NormalBox& face : c.faces) EXPECT_TRUE(Inside(face, c.photo, framing.crop));
  }
}

TEST(PhotoFraming, LeavesRoomAroundAFaceWhenThereIsSpace) {
  const PixelSize photo{4000, 3000};
  const NormalBox face{0.9, 0.4, 0.09, 0.12};  // touching the photo's right edge
  const auto framing = ChooseFraming(photo, 1.0, {face}, {});
  // The crop is pushed against the right edge, and the face does not sit at its left border.
  EXPECT_NEAR(framing.crop.x + framing.crop.width, photo.width, 1e-6);
  EXPECT_GT(face.x * photo.width - framing.crop.x, 0.1 * face.width * photo.width);
}

TEST(PhotoFraming, FacesThatCannotFitTogetherGiveWayToTheSalientRegion) {
  const PixelSize photo{4000, 3000};
  // Faces at both ends of a wide photo: a narrow frame cannot hold both.
  const std::vector<NormalBox> faces = {{0.02, 0.3, 0.08, 0.1}, {0.9, 0.3, 0.08, 0.1}};
  const NormalBox salient{0.6, 0.2, 0.1, 0.2};
  const auto framing = ChooseFraming(photo, 0.5, faces, salient);
  EXPECT_EQ(framing.reason, FramingReason::Salient);
  EXPECT_TRUE(Inside(salient, photo, framing.crop));
  EXPECT_NEAR(framing.crop.x + framing.crop.width / 2, (0.6 + 0.05) * photo.width, 1e-6);

  // The same faces in a frame as wide as the photo both fit.
  EXPECT_EQ(ChooseFraming(photo, 4.0 / 3.0, faces, salient).reason, FramingReason::Faces);
}

TEST(PhotoFraming, WithoutFacesOrSalientRegionTheCropIsCentred) {
  const PixelSize photo{4000, 3000};
  const auto framing = ChooseFraming(photo, 1.0, {{0, 0, 0, 0}}, {});
  EXPECT_EQ(framing.reason, FramingReason::Centre);
  EXPECT_DOUBLE_EQ(framing.crop.x, 500);
  EXPECT_DOUBLE_EQ(framing.crop.y, 0);
  EXPECT_DOUBLE_EQ(framing.crop.width, 3000);

  // A salient region at the very edge pulls the crop only as far as the photo goes.
  const auto edge = ChooseFraming(photo, 1.0, {}, {0.95, 0.4, 0.05, 0.1});
  EXPECT_EQ(edge.reason, FramingReason::Salient);
  EXPECT_DOUBLE_EQ(edge.crop.x, 1000);
}

TEST(PhotoFraming, ADegeneratePhotoOrFrameShowsTheWholePhoto) {
  for (auto [photo, aspect] : {std::pair{PixelSize{0, 300}, 1.0}, std::pair{PixelSize{400, 300}, 0.0},
                               std::pair{PixelSize{400, 300}, -2.0}}) {
    const auto framing = ChooseFraming(photo, aspect, {{0.1, 0.1, 0.2, 0.2}}, {});
    EXPECT_DOUBLE_EQ(framing.crop.width, photo.width);
    EXPECT_DOUBLE_EQ(framing.crop.height, photo.height);
  }
}

}  // namespace
}  // namespace albumist::test
