// The tool's store commands, run as their own process on a temporary program folder.
#include <gtest/gtest.h>

#include "foundation/appcontext.h"
#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "storefixtures.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

// Each test works in its own temporary program folder. The in-process AppContext writes the
// catalogue and database there, and the separately built tool process then reads them from the
// same folder.
class StoreTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The commands run in a separate binary, so a build without it skips these tests instead of
    // failing them.
    if (!ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
  }
  ToolResult Run(std::vector<std::string> args) {
    // Every command is pointed at this test's folder by putting the folder option before the
    // caller's arguments.
    args.insert(args.begin(), {"--program-folder", dir.Path()});
    return RunTool(args);
  }
  TempDir dir;
  // Declared after dir so the folder exists before the context is built on its path; swapping the
  // two members would hand the context an unmade path.
  AppContext app{dir.Path()};
};

// The output columns are: id, name, size name, sort order, psWH, and the pixel size of the
// product's local picture. Each column is separated by a tab.
TEST_F(StoreTool, ProductDatasetPrintsTheVisibleRowsInDatasetOrder) {
  TProductsInfo catalogue;
  PicSizeModel& size = catalogue.liPicSize.Add();
  size.pp_id = 5;
  size.pp_sizename = "8寸";
  ProductModel& a = AddProduct(catalogue, 11, 101, 2, "横款 Tom's");
  a.psWH = 0.25;
  a.prod_sizeid = 5;
  a.prodinfo_thumb = "http://shop/t/a.jpg";
  AddProduct(catalogue, 12, 101, 1, "竖款").psWH = -0.9;
  AddProduct(catalogue, 13, 18, 0, "台历");
  std::string error;
  ASSERT_TRUE(SaveStoredProductsInfo(app.config, catalogue, error)) << error;
  // The picture is stored under the products folder as a.jpg, the name at the end of product 11's
  // thumbnail address, so that row ends in 100x80. Product 12 has no thumbnail, so its row ends
  // empty.
  WriteJpeg(app.config.FProdutsInfoPath + "a.jpg", 100, 80);

  auto all = Run({"product-dataset", "--type", "101"});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  // 12 comes before 11 because its sort order is 1 against 2. 13 is missing because it is of type
  // 18. 12 has no size name because its prod_sizeid matches no PicSizeModel.
  EXPECT_EQ(all.out, "12\t竖款\t\t1\t-0.9\t\n11\t横款 Tom's\t8寸\t2\t0.25\t100x80\n");
  // Shape 1 keeps only the positive psWH (0.25, not -0.9). The lower-case search text with its
  // apostrophe still finds "Tom's".
  auto landscape = Run({"product-dataset", "--type", "101", "--shape", "1", "--search", "tom'"});
  ASSERT_EQ(landscape.exitCode, 0) << landscape.err;
  EXPECT_EQ(landscape.out, "11\t横款 Tom's\t8寸\t2\t0.25\t100x80\n");
  // A missing option value and a non-numeric shape are both usage errors with exit code 1.
  EXPECT_EQ(Run({"product-dataset", "--type"}).exitCode, 1);
  EXPECT_EQ(Run({"product-dataset", "--shape", "wide"}).exitCode, 1);
  // No catalogue at all: nothing to list.
  TempDir empty;
  // Calls RunTool directly, since the fixture's Run would point at the fixture's folder, not this
  // empty one.
  auto none = RunTool({"--program-folder", empty.Path(), "product-dataset"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "");
}

TEST_F(StoreTool, WorksCartNewWorkAndDeleteWork) {
  TMainData data(app.config, app.log, app.ports);
  std::string error;
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;
  TWorkInfo work(app.config);
  work.saveBookName = "我的相册";
  work.ProdArgs = "mip=2";
  work.price = 9.5;
  work.GoodType = 17;
  TBook book;
  book.BookTitle = "相册";
  book.BookType = 17;
  // The cover is handed over as Base64 PNG text of 280x70; the listing then reports 140x35.
  ASSERT_TRUE(data.SaveLocalGood(work, book, EncodeBase64(PngBytes(280, 70)), error)) << error;
  ASSERT_TRUE(data.SaveLocalCard("3001", "3001", work, book, error)) << error;

  auto works = Run({"works"});
  ASSERT_EQ(works.exitCode, 0) << works.err;
  EXPECT_EQ(works.out, work.workid.Text() + "\t我的相册\t17\t相册\tmip=2\t9.5\t140x35\n");
  // The type filter drops every row, while --asc on the matching type gives the same single line.
  EXPECT_EQ(Run({"works", "--type", "1"}).out, "");
  EXPECT_EQ(Run({"works", "--asc", "--type", "17"}).out, works.out);
  auto cart = Run({"cart"});
  ASSERT_EQ(cart.exitCode, 0) << cart.err;
  EXPECT_EQ(cart.out, "3001\t3001\t" + work.workid.Text() + "\t我的相册\t17\t0\t-2\n");

  TProductsInfo catalogue;
  AddProduct(catalogue, 42, 17, 0, "照片书");
  ASSERT_TRUE(SaveStoredProductsInfo(app.config, catalogue, error)) << error;
  auto made = Run({"new-work", "42", "1001"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // The first output line is the new work's 32-character id; the product's XML follows it.
  const std::string id = made.out.substr(0, made.out.find('\n'));
  EXPECT_EQ(id.size(), 32u);
  EXPECT_NE(made.out.find("<prod_id>42</prod_id><prodinfo_ptid>17</prodinfo_ptid><prodinfo_name>照片书</prodinfo_name>"),
            std::string::npos) << made.out;
  EXPECT_NE(made.out.find("<templateid>1001</templateid>"), std::string::npos);

  // A path-like argument is refused before anything is removed, and the real work folder is
  // checked to be still there.
  auto refused = Run({"delete-work", "../../etc"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("not a work id"), std::string::npos);
  ASSERT_TRUE(FolderExists(work.userWorkRoot));
  auto deleted = Run({"delete-work", work.workid.Text()});
  ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
  EXPECT_FALSE(FolderExists(work.userWorkRoot));
  EXPECT_EQ(Run({"works"}).out, "");
}

TEST_F(StoreTool, ABrokenDatabaseGivesTheOpenError) {
  // The file is not an SQLite database. The tool must report SQLite's reason and leave the file's
  // bytes untouched.
  dir.Write("Data/TynDiy.db", "this is a text file, not a database, and long enough to have a header.......");
  auto r = Run({"cart"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "打开本地数据出错，原因：file is not a database\n");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir.Path() + "Data/TynDiy.db", bytes));
  EXPECT_TRUE(StartsWith(bytes, "this is a text file"));
}

}  // namespace
}  // namespace albumist::test
