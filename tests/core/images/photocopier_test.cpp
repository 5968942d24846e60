// The background copier that puts an import's full-size photos into the work folder.
#include <gtest/gtest.h>

#include "app/fileutils.h"
#include "imaging/photocopier.h"
#include "photofixtures.h"
#include "support/tempdir.h"

using namespace albumist::test;

namespace {

TEST(TCopyFile, CopiesEachPhotoUnderItsImportedNameAndNeverReplaces) {
  TempDir user, work;
  user.write("DSC_1.jpg", "photo one");
  user.write("DSC_2.jpg", "photo two");
  user.write("DSC_3.jpg", "photo three");
  work.write("Default/B.jpg", "copied earlier");
  std::vector<std::string> imported = {"C:\\works\\A.jpg", "B.jpg", "sub/C.jpg", "D.jpg"};
  std::vector<std::string> local = {user.file("DSC_1.jpg"), user.file("DSC_2.jpg"), user.file("DSC_3.jpg"),
                                    user.file("missing.jpg")};
  {
    TCopyFile copier(work.path(), imported, local);
    // The copier has its own lists: the caller may change its own at once.
    imported.clear();
    local.assign(4, "elsewhere");
    copier.WaitFor();
    EXPECT_TRUE(copier.Finished());
    EXPECT_EQ(copier.CopiedCount(), 2);
  }
  EXPECT_EQ(work.read("Default/A.jpg"), "photo one");
  EXPECT_EQ(work.read("Default/B.jpg"), "copied earlier");
  EXPECT_EQ(work.read("Default/C.jpg"), "photo three");
  EXPECT_EQ(EntriesBelow(work.file("Default")), (std::vector<std::string>{"A.jpg", "B.jpg", "C.jpg"}));
}

TEST(TCopyFile, DestroyingTheCopierWaitsForItsWork) {
  TempDir user, work;
  albumist::EnsureFolder(work.file("Default"));
  std::vector<std::string> imported, local;
  const std::string bytes(2 * 1024 * 1024, 'p');
  for (int i = 0; i < 20; ++i) {
    std::string name = "P" + std::to_string(i) + ".jpg";
    local.push_back(user.write(name, bytes));
    imported.push_back(name);
  }
  { TCopyFile copier(work.path(), imported, local); }
  for (const auto& name : imported) EXPECT_EQ(GetFileSizeOf(work.file("Default/" + name)), int32_t(bytes.size()));
  EXPECT_FALSE(HasPartFiles(work.path()));
}

TEST(TCopyFile, UnfitNamesAndUnevenListsAreSkipped) {
  TempDir user, work;
  user.write("x.jpg", "x");
  albumist::EnsureFolder(work.file("Default"));
  // A name that is no plain file name must not lead out of the folder; a missing partner entry
  // ends the copying.
  TCopyFile copier(work.path(), {"..", "sub/", "ok.jpg", "extra.jpg"}, {user.file("x.jpg"), user.file("x.jpg"), user.file("x.jpg")});
  copier.WaitFor();
  EXPECT_EQ(EntriesBelow(work.path()), (std::vector<std::string>{"Default", "Default/ok.jpg"}));

  // Without the Default folder nothing is copied and nothing is created.
  TempDir bare;
  TCopyFile none(bare.path(), {"ok.jpg"}, {user.file("x.jpg")});
  none.WaitFor();
  EXPECT_EQ(none.CopiedCount(), 0);
  EXPECT_TRUE(EntriesBelow(bare.path()).empty());
}

}  // namespace
