// 智能成书 in the design window, with real input: photos from a phone (HEIC beside JPEG, taken in
// an order other than their names') are imported, the photo panel lists them by capture time
// and marks the look-alike, one click fills the work, and the saved book.xml holds every photo
// but the blurrier look-alike once, in capture order, with the summary shown.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vips/vips8>

#include <algorithm>

#include "designpagetest.h"
#include "imaging/imagecodec.h"

namespace albumist::test {
namespace {

using vips::VImage;

class DesignSmartFillTest : public DesignPageTest {
 protected:
  // A photo of a pattern of its own (`kind`: a rising or falling ramp, or waves across or
  // along), taken at `taken` ("YYYY:MM:DD HH:MM:SS").
  std::string PhoneShot(const std::string& name, int kind, const char* taken, double blur = 0) {
    images::EnsureImageLibrary();
    const VImage xy = VImage::xyz(1200, 900);
    const VImage x = xy.extract_band(0), y = xy.extract_band(1);
    VImage grey = kind == 1 ? x / 1200 * 200 + 20
                : kind == 2 ? 220 - x / 1200 * 200
                : kind == 3 ? (x * 1.2).sin() * 90 + 120  // libvips turns degrees
                            : ((x * 0.9 + y * 1.3).sin() * (y * 1.5).cos()) * 90 + 120;
    VImage photo = grey.bandjoin(grey * 0.8 + 30).bandjoin(255 - grey);
    const int seed = kind;
    // Fine grain over the pattern: what makes a sharp photo sharp, and what blurring takes away.
    const VImage grain = VImage::gaussnoise(photo.width(), photo.height(), VImage::option()->set("seed", seed)->set("sigma", 35)->set("mean", 0));
    photo = (photo + grain.bandjoin(grain).bandjoin(grain)).cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (blur > 0) photo = photo.gaussblur(blur).cast(VIPS_FORMAT_UCHAR);
    photo = photo.copy();
    photo.set("exif-ifd2-DateTimeOriginal", taken);
    EnsureFolder(dir.File("phone"));
    const std::string path = dir.File("phone/" + name);
    photo.write_to_file(path.c_str());
    return path;
  }

  QJsonArray PageValue(const QString& script) { return QJsonDocument::fromJson(page->Read("JSON.stringify(" + script + ")").toUtf8()).array(); }
};

TEST_F(DesignSmartFillTest, PhonePhotosFillTheWorkInCaptureOrderWithoutTheLookAlike) {
  // Named against their capture order; c2.jpg is a blurrier copy of b.heic.
  const std::vector<std::string> chosen = {
      PhoneShot("a.jpg", 1, "2024:07:05 10:00:00"), PhoneShot("b.heic", 2, "2024:07:03 09:00:00"),
      PhoneShot("c2.jpg", 2, "2024:07:03 09:00:02", 1.2), PhoneShot("d.heic", 3, "2024:07:04 18:30:00"),
      PhoneShot("e.jpg", 4, "2024:07:01 07:45:00")};
  form->dialogs.choosePhotos = [&](const std::string&) { return chosen; };
  ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 5; }, 60000));

  // What the import learnt: capture times, and one pair of look-alikes.
  const QJsonArray facts = PageValue("editorTest.photoFacts()");
  ASSERT_EQ(facts.size(), 5);
  std::vector<std::pair<double, std::string>> byTime;
  for (const auto& fact : facts) byTime.emplace_back(fact.toObject()["taken"].toDouble(), fact.toObject()["name"].toString().toStdString());
  std::sort(byTime.begin(), byTime.end());
  for (const auto& [taken, name] : byTime) EXPECT_GT(taken, 0) << name << " has no capture time";
  // The panel lists them by capture time and marks the two look-alikes.
  std::vector<std::string> listed;
  for (const auto& name : PageValue("Array.from(document.querySelectorAll('#photoList .photo')).map(function (e) { return e.dataset.photo; })"))
    listed.push_back(name.toString().toStdString());
  std::vector<std::string> timeOrder;
  for (const auto& entry : byTime) timeOrder.push_back(entry.second);
  EXPECT_EQ(listed, timeOrder);
  EXPECT_EQ(page->Read("String(document.querySelectorAll('#photoList .photo .marks').length)"), "2");
  SaveShotWhenAsked(*form, "smartfill-panel.png");

  // Of the two look-alikes (b.heic, and c2.jpg taken two seconds later) the blurrier stays out.
  const auto sharpness = [&](const std::string& name) {
    for (const auto& fact : facts)
      if (fact.toObject()["name"].toString().toStdString() == name) return fact.toObject()["sharpness"].toDouble();
    return -1.0;
  };
  const std::string blurrier = byTime[2].second;
  ASSERT_LT(sharpness(blurrier), sharpness(byTime[1].second)) << "the blurred copy scores below its original";

  ASSERT_TRUE(ClickElement(View(), {"#smartFill", {}}));
  ASSERT_TRUE(WaitFor([&] { return page->Read("document.getElementById('status').textContent").startsWith("已放入"); }));
  const std::string pagesText = std::to_string(page->Book()->Pages.size());
  EXPECT_EQ(page->Read("document.getElementById('status').textContent").toStdString(),
            "已放入 4 张照片，跳过 1 张相似、0 张模糊，共 " + pagesText + " 个跨页");
  SaveShotWhenAsked(*form, "smartfill-done.png");
  EXPECT_EQ(page->ChangeReports(), 1) << "the whole fill is one change";

  answers.push_back(true);
  ASSERT_TRUE(ClickElement(View(), {"#saveWork", {}}));
  ASSERT_TRUE(WaitFor([&] { return !infos.empty() || !warnings.empty(); }, 30000));
  TBook saved;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(saved, workFolder + kBookFileName, error)) << error;
  std::vector<std::string> placed;
  for (const BookPage& p : saved.Pages)
    for (const albumist::Photo& frame : p.Photos)
      if (!frame.PhotoSrc.empty()) placed.push_back(frame.PhotoSrc);
  std::vector<std::string> expected = timeOrder;
  expected.erase(std::find(expected.begin(), expected.end(), blurrier));
  EXPECT_EQ(placed, expected) << "each photo but the look-alike once, in capture order";

  // Ctrl+Z takes the whole fill back.
  PressKeyInPage(View(), Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] {
    const auto book = page->Book();
    return std::none_of(book->Pages.begin(), book->Pages.end(), [](const BookPage& p) {
      return std::any_of(p.Photos.begin(), p.Photos.end(), [](const albumist::Photo& f) { return !f.PhotoSrc.empty(); });
    });
  }));
}

}  // namespace
}  // namespace albumist::test
