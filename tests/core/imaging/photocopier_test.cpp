// The background copier that puts an import's full-size photos into the work folder.
#include "imaging/photocopier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>

#include "foundation/fileutils.h"
#include "photofixtures.h"
#include "support/tempdir.h"

namespace albumist {

using namespace albumist::test;

namespace {

TEST(TCopyFile, CopiesEachPhotoUnderItsImportedNameAndNeverReplaces) {
  TempDir user, work;
  user.Write("DSC_1.jpg", "photo one");
  user.Write("DSC_2.jpg", "photo two");
  user.Write("DSC_3.jpg", "photo three");
  work.Write("Default/B.jpg", "copied earlier");
  std::vector<std::string> imported = {"C:\\works\\A.jpg", "B.jpg", "sub/C.jpg", "D.jpg"};
  std::vector<std::string> local = {user.File("DSC_1.jpg"), user.File("DSC_2.jpg"), user.File("DSC_3.jpg"),
                                    user.File("missing.jpg")};
  {
    TCopyFile copier(albumist::DayLog(), work.Path(), imported, local);
    // The copier has its own lists: the caller may change its own at once.
    imported.clear();
    local.assign(4, "elsewhere");
    copier.WaitFor();
    EXPECT_TRUE(copier.Finished());
    EXPECT_EQ(copier.CopiedCount(), 2);
  }
  EXPECT_EQ(work.Read("Default/A.jpg"), "photo one");
  EXPECT_EQ(work.Read("Default/B.jpg"), "copied earlier");
  EXPECT_EQ(work.Read("Default/C.jpg"), "photo three");
  EXPECT_EQ(EntriesBelow(work.File("Default")), (std::vector<std::string>{"A.jpg", "B.jpg", "C.jpg"}));
}

TEST(TCopyFile, AStopEndsTheCopyingAfterThePhotoInProgress) {
  TempDir user, work;
  albumist::EnsureFolder(work.File("Default"));
  std::vector<std::string> imported, local;
  const std::string bytes(2 * 1024 * 1024, 'p');
  for (int i = 0; i < 20; ++i) {
    std::string name = "P" + std::to_string(i) + ".jpg";
    local.push_back(user.Write(name, bytes));
    imported.push_back(name);
  }
  // The stop arrives while the third photo is being handled: that one is finished, no other begun.
  std::stop_source stop;
  std::vector<size_t> copied;
  int count = albumist::CopyImportedPhotos(work.Path(), imported, local, stop.get_token(), [&](size_t index) {
    copied.push_back(index);
    if (index == 2) stop.request_stop();
  });
  EXPECT_EQ(count, 3);
  EXPECT_EQ(copied, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(EntriesBelow(work.File("Default")), (std::vector<std::string>{"P0.jpg", "P1.jpg", "P2.jpg"}));

  // Destroying a running copier stops it the same way: whatever it left are whole photos, the
  // first ones of the list, and no temporary file.
  TempDir other;
  albumist::EnsureFolder(other.File("Default"));
  { TCopyFile copier(albumist::DayLog(), other.Path(), imported, local); }
  const auto left = EntriesBelow(other.File("Default"));
  std::vector<std::string> leading(imported.begin(), imported.begin() + left.size());
  std::sort(leading.begin(), leading.end());
  EXPECT_EQ(left, leading);
  for (const auto& name : left) EXPECT_EQ(GetFileSizeOf(other.File("Default/" + name)), int32_t(bytes.size())) << name;
  EXPECT_FALSE(HasPartFiles(other.Path()));
}

TEST(TCopyFile, UnfitNamesAndUnevenListsAreSkipped) {
  TempDir user, work;
  user.Write("x.jpg", "x");
  albumist::EnsureFolder(work.File("Default"));
  // A name that is no plain file name must not lead out of the folder; a missing partner entry
  // ends the copying.
  TCopyFile copier(albumist::DayLog(), work.Path(), {"..", "sub/", "ok.jpg", "extra.jpg"}, {user.File("x.jpg"), user.File("x.jpg"), user.File("x.jpg")});
  copier.WaitFor();
  EXPECT_EQ(EntriesBelow(work.Path()), (std::vector<std::string>{"Default", "Default/ok.jpg"}));

  // Without the Default folder nothing is copied and nothing is created.
  TempDir bare;
  TCopyFile none(albumist::DayLog(), bare.Path(), {"ok.jpg"}, {user.File("x.jpg")});
  none.WaitFor();
  EXPECT_EQ(none.CopiedCount(), 0);
  EXPECT_TRUE(EntriesBelow(bare.Path()).empty());
}

}  // namespace

}  // namespace albumist
