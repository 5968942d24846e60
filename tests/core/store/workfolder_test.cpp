// The current work, its folder's side files and the cart folder, on real files.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "model/xmlpersistent.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "storefixtures.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary program folder and an AppContext rooted there, so every work
// path below resolves inside it. The fixture relies on declaration order: dir is declared before
// app and so is built first, which lets app take dir.Path() in its initializer; swapping the two
// fields would pass an unbuilt folder's path.
class WorkFolder : public ::testing::Test {
 protected:
  WorkFolder() : app(dir.Path()) {}

  TempDir dir;
  AppContext app;
};

// A new TWorkInfo gets an id of 32 upper-case hex digits, different for each instance, and a
// folder path under UserData/Work/<id>/. The constructor does not create that folder. It starts in
// create mode with no book and GoodType 0.
TEST_F(WorkFolder, NewWorkHasAFreshUpperCaseIdAndItsFolderIsNotMadeYet) {
  TWorkInfo first(app.config), second(app.config);
  EXPECT_EQ(first.workid.Text().size(), 32u);
  EXPECT_EQ(first.workid.Text().find_first_not_of("0123456789ABCDEF"), std::string::npos) << first.workid.Text();
  EXPECT_NE(first.workid.Text(), second.workid.Text());
  EXPECT_EQ(first.userWorkRoot, dir.Path() + "UserData/Work/" + first.workid.Text() + "/");
  EXPECT_FALSE(FolderExists(first.userWorkRoot));
  EXPECT_EQ(first.workmode, twCreate);
  EXPECT_FALSE(first.book);
  EXPECT_EQ(first.GoodType, 0);

  CurrentWork current;
  // Replace hands back a reference to the object it now holds, and a second Replace swaps in a
  // different work.
  TWorkInfo& made = current.Replace(std::make_unique<TWorkInfo>(app.config));
  EXPECT_EQ(current.Get(), &made);
  current.Replace(std::make_unique<TWorkInfo>(app.config));
  EXPECT_NE(current.Get()->workid.Text(), "");
}

// The lookup takes the first catalogue row with the product id: two rows share id 42, and the
// expected type 17 and name come from the first. The size id 5 and theme id 9 become their names
// through the size and theme lists.
TEST_F(WorkFolder, ProductInfoComesFromTheCatalogueAndMissingPartsStayEmpty) {
  TProductsInfo catalogue;
  ProductModel& p = AddProduct(catalogue, 42, 17, 0, "精装照片书");
  p.pt_typename = "照片书";
  p.prod_sizeid = 5;
  p.ptheme_id = 9;
  p.prod_bindtype_id = 3;
  AddProduct(catalogue, 42, 18, 0, "a second product with the same id");
  ThemeModel& theme = catalogue.listTheme.Add();
  theme.ptheme_id = 9;
  theme.ptheme_themename = "旅行";
  PicSizeModel& size = catalogue.liPicSize.Add();
  size.pp_id = 5;
  size.pp_sizename = "8寸";

  TWorkInfo work(app.config);
  // The maker text and template number passed here are copied straight into ManuInfo and
  // templateid. The product name also becomes the work's save name.
  work.GrenProdsInfo(catalogue, "maker", 42, 1001);
  EXPECT_EQ(work.productinfo.prod_id, 42);
  EXPECT_EQ(work.productinfo.prodinfo_ptid, 17);
  EXPECT_EQ(work.productinfo.prodinfo_name, "精装照片书");
  EXPECT_EQ(work.productinfo.pt_typename, "照片书");
  EXPECT_EQ(work.productinfo.pp_sizename, "8寸");
  EXPECT_EQ(work.productinfo.ptheme_themename, "旅行");
  EXPECT_EQ(work.productinfo.prod_bindtype_id, 0);  // binding type 3 is not in the catalogue
  EXPECT_EQ(work.productinfo.pbt_bindtype_name, "");
  EXPECT_EQ(work.productinfo.ManuInfo, "maker");
  EXPECT_EQ(work.productinfo.templateid, 1001);
  EXPECT_EQ(work.saveBookName, "精装照片书");

  TWorkInfo unknown(app.config);
  // An id with no catalogue row keeps the id but leaves the name and the save name empty.
  unknown.GrenProdsInfo(catalogue, "maker", 7, 1);
  EXPECT_EQ(unknown.productinfo.prod_id, 7);
  EXPECT_EQ(unknown.productinfo.prodinfo_name, "");
  EXPECT_EQ(unknown.saveBookName, "");
}

// The four lists are parallel, one entry per photo, and each goes to its own file. The folder does
// not exist beforehand, so WritePhotoLists must create it.
TEST_F(WorkFolder, PhotoListsAreWrittenTogetherAndReadWithEitherSeparator) {
  const std::string folder = dir.Path() + "UserData/Work/W/";
  PhotoLists lists;
  lists.localFiles = {"/home/u/Pictures/a b.jpg", "/home/u/照片/c.jpg"};
  lists.imported = {folder + "0.5/AAA.jpg", folder + "0.25/BBB.jpg"};
  lists.orientation = {"1", "6"};
  lists.scale = {"0.5", "0.25"};
  std::string error;
  ASSERT_TRUE(WritePhotoLists(folder, lists, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(folder + "Orientation.txt", bytes));
  // Each file is UTF-8 with a byte-order mark and one CRLF-terminated line per entry.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" "1\r\n6\r\n");
  // Exactly these four files are written, and nothing else is left in the folder.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Orientation.txt", "Scale.txt", "imported.txt", "localfile.txt"}));

  PhotoLists read;
  ASSERT_TRUE(ReadPhotoLists(folder, read));
  EXPECT_EQ(read.localFiles, lists.localFiles);
  EXPECT_EQ(read.imported, lists.imported);
  EXPECT_EQ(read.orientation, lists.orientation);
  EXPECT_EQ(read.scale, lists.scale);

  // Written on the old platform: backslashes, plain LF, no mark; the folder named with "\".
  const std::string old = dir.Path() + "old/";
  // The reader accepts LF-only files without a mark and turns backslashes into forward slashes. It
  // also accepts a folder name ending in a backslash.
  dir.Write("old/localfile.txt", "C:\\Users\\u\\a.jpg\nC:\\Users\\u\\b.jpg\n");
  dir.Write("old/imported.txt", "\xEF\xBB\xBF" "D:\\Work\\W\\1\\A.jpg\r\nD:\\Work\\W\\1\\B.jpg\r\n");
  ASSERT_TRUE(ReadPhotoLists(dir.Path() + "old\\", read));
  EXPECT_EQ(read.localFiles, (std::vector<std::string>{"C:/Users/u/a.jpg", "C:/Users/u/b.jpg"}));
  EXPECT_EQ(read.imported, (std::vector<std::string>{"D:/Work/W/1/A.jpg", "D:/Work/W/1/B.jpg"}));
  // Missing orientation and scale files do not make the read fail; those lists just come back
  // empty.
  EXPECT_TRUE(read.orientation.empty());  // missing: the readers fall back to "1"

  // localfile.txt is required: without it the read fails and the output lists are cleared, not
  // left holding the previous read.
  fs::remove(old + "localfile.txt");
  EXPECT_FALSE(ReadPhotoLists(old, read));
  EXPECT_TRUE(read.imported.empty());
}

TEST_F(WorkFolder, BookAndProductInfoFilesReplaceTheOldOnesWhole) {
  TWorkInfo work(app.config);
  work.productinfo.prod_id = 42;
  work.productinfo.prodinfo_name = "A & B";
  std::string error;
  TBook saved;
  saved.BookType = 17;
  saved.BookTitle = "x";
  std::string text;
  ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", saved, text, error)) << error;
  ASSERT_TRUE(EndsWith(text, "\r\n"));
  // Taking off the final CRLF shows that WriteBookXml adds the byte-order mark and one CRLF
  // itself. The expected bytes at the next check are mark + text + CRLF.
  text.resize(text.size() - 2);  // the designer's text, brought into form without the line end
  ASSERT_TRUE(WriteBookXml(work.userWorkRoot, text, error)) << error;
  ASSERT_TRUE(WriteProductInfo(work, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(work.userWorkRoot + "book.xml", bytes));
  EXPECT_EQ(bytes, kUtf8Bom + text + "\r\n");
  TBook book;
  ASSERT_TRUE(ReadBookXml(work.userWorkRoot, book, error)) << error;
  EXPECT_EQ(book.BookType, 17);
  ASSERT_TRUE(ReadFileBytes(work.userWorkRoot + "productinfo.xml", bytes));
  // productinfo.xml is written from the work's productinfo with a mark and fields in declaration
  // order, and "&" is escaped as "&amp;".
  EXPECT_TRUE(StartsWith(bytes, "\xEF\xBB\xBF<TProductInfo><prod_id>42</prod_id><prodinfo_ptid>0</prodinfo_ptid>"
                                "<prodinfo_name>A &amp; B</prodinfo_name>"))
      << bytes;
  // Only the two files: no temporary file is left beside them.
  EXPECT_EQ(FilesIn(work.userWorkRoot), (std::vector<std::string>{"book.xml", "productinfo.xml"}));
}

// book.xml and five photo files lie in the work folder, and secret.jpg sits two levels above its
// Default folder.
TEST_F(WorkFolder, CartFolderGetsTheBookAndEachUsedPhotoOnceWithoutItsMarker) {
  TWorkInfo work(app.config);
  dir.Write("UserData/Work/" + work.workid.Text() + "/book.xml", "<Book/>");
  for (const char* name : {"A.jpg", "B.jpg", "C.jpg", "unused.jpg"})
    dir.Write("UserData/Work/" + work.workid.Text() + "/Default/" + name, name);
  dir.Write("UserData/secret.jpg", "secret");
  TBook book;
  BookPage& first = book.Pages.Add();
  first.Photos.Add().PhotoSrc = "A.jpg";
  // An upper-case RFLIP mark is stripped, so "B.jpgRFLIP1" and "B.jpg" are one source. Empty
  // sources are dropped, and repeats are listed once in first-seen order.
  first.Photos.Add().PhotoSrc = "B.jpgRFLIP1";
  first.Photos.Add().PhotoSrc = "";
  BookPage& second = book.Pages.Add();
  second.Photos.Add().PhotoSrc = "A.jpg";
  second.Photos.Add().PhotoSrc = "B.jpg";
  second.Photos.Add().PhotoSrc = "C.jpgrflip2";  // only the upper-case marks are marks
  second.Photos.Add().PhotoSrc = "../../secret.jpg";
  EXPECT_EQ(PhotoSourcesOf(book),
            (std::vector<std::string>{"A.jpg", "B.jpg", "C.jpgrflip2", "../../secret.jpg"}));

  // The callback checks that every report announces a maximum of 5 and records each position. Six
  // reports are expected in all.
  std::vector<int> positions;
  CartCopyProgress progress{[&](int max, int position, const std::string&) {
    EXPECT_EQ(max, 5);
    positions.push_back(position);
  }};
  std::string error;
  ASSERT_TRUE(CopyWorkToCart(app.config, work, "3001", book, progress, error)) << error;
  // The cart copy lands under UserData/Card/<work id>/<order>/ and holds book.xml and a Default
  // folder. Only A.jpg and B.jpg are copied there: "C.jpgrflip2" names no file, and
  // "../../secret.jpg" is not followed out of the folder.
  const std::string cart = dir.Path() + "UserData/Card/" + work.workid.Text() + "/3001/";
  EXPECT_EQ(FilesIn(cart), (std::vector<std::string>{"Default", "book.xml"}));
  EXPECT_EQ(FilesIn(cart + "Default"), (std::vector<std::string>{"A.jpg", "B.jpg"}));
  EXPECT_EQ(positions.size(), 6u);

  // An order text that climbs out of the work's cart folder is refused with the folder-creation
  // message, and nothing is made at the folder it points to.
  EXPECT_FALSE(CopyWorkToCart(app.config, work, "../1", book, progress, error));
  EXPECT_EQ(error, "创建购物车目录失败");
  EXPECT_FALSE(FolderExists(dir.Path() + "UserData/Card/" + work.workid.Text() + "/1"));
}

TEST_F(WorkFolder, DeletingAWorkRemovesFolderAndRowAndRefusesOtherNames) {
  // A real database is opened in the temporary program folder. SaveLocalGood then stores a row for
  // the work without creating its folder.
  TMainData data(app.config, app.log, app.ports);
  std::string error;
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;
  TWorkInfo work(app.config);
  TBook book;
  ASSERT_TRUE(data.SaveLocalGood(work, book, "", error)) << error;
  dir.Write("UserData/Work/" + work.workid.Text() + "/Default/a.jpg", "a");
  dir.Write("UserData/Work/keep/file.txt", "keep");

  // Only a well-formed work id is accepted: path climbs, the name of another folder, empty text,
  // 32 non-hex letters, and 31 hex digits followed by a slash are all refused. The "keep" folder
  // must survive all of them.
  for (const std::string& bad : std::vector<std::string>{"..", "../Work", "keep", "", std::string(32, 'G'), std::string(31, 'A') + "/"}) {
    EXPECT_FALSE(DeleteLocalWork(app.config, data, bad, error)) << bad;
  }
  EXPECT_TRUE(FileExists(dir.Path() + "UserData/Work/keep/file.txt"));

  ASSERT_TRUE(DeleteLocalWork(app.config, data, work.workid.Text(), error)) << error;
  EXPECT_FALSE(FolderExists(work.userWorkRoot));
  LocalGoodRow row;
  // Deletion removes both the work folder and its database row.
  EXPECT_FALSE(data.FindWork(work.workid.Text(), row, error));
  // A work whose folder is already gone still loses its row.
  TWorkInfo other(app.config);
  ASSERT_TRUE(data.SaveLocalGood(other, book, "", error));
  ASSERT_TRUE(DeleteLocalWork(app.config, data, other.workid.Text(), error)) << error;
  EXPECT_FALSE(data.FindWork(other.workid.Text(), row, error));
}

}  // namespace
}  // namespace albumist::test
