// The designers' photo import on real pictures: reduced copies, the four lists, the order of the
// reports whatever the number of workers, cancel, photos that cannot be imported, the arrivals
// list for the designer and turning a photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "foundation/fileutils.h"
#include "foundation/mainthread.h"
#include "imaging/imagecodec.h"
#include "store/bitmapimage.h"
#include "store/photoimport.h"
#include "storefixtures.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

namespace fs = std::filesystem;

images::PixelSize SizeOf(const std::string& path) {
  images::PixelSize size;
  std::string error;
  EXPECT_TRUE(images::ReadImageSize(path, size, error)) << error;
  return size;
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// The arrivals as the designer has always read them: what the import learnt of each photo
// (the fields after Scale) left out.
std::string PathsAndScales(const std::string& xml) {
  // The lazy match stops at the first closing P_Images after each Scale, so every entry is cut on
  // its own and the entries stay in order. In std::regex's default grammar a dot does not match a
  // line break, so this only cuts entries whose remaining fields sit on one line.
  return std::regex_replace(xml, std::regex("</Scale>.*?</P_Images>"), "</Scale></P_Images>");
}

class PhotoImportTest : public ::testing::Test {
 protected:
  // Every warning text is collected so a test can check how many warnings were raised and what
  // they say. The second argument is ignored.
  PhotoImportTest() {
    messages.warning = [this](const std::string& message, const std::string&) { warnings.push_back(message); };
  }

  // A box of 0 by 0 is how these tests ask for no box, as the photo-print designer does; the photo
  // is then reduced by the requested scale alone.
  PhotoImportOptions Options(double scale, int maxWidth, int maxHeight, int workers = 0) const {
    PhotoImportOptions options;
    options.workFolder = work;
    options.scale = scale;
    options.maxWidth = maxWidth;
    options.maxHeight = maxHeight;
    options.workerCount = workers;
    return options;
  }

  // Writes a patterned JPEG into the temporary folder and returns its full path, so a photo can be
  // made inline inside a case table.
  std::string Jpeg(const std::string& name, int width, int height) const {
    WriteJpeg(dir.File(name), width, height);
    return dir.File(name);
  }

  // The four lists run in parallel: entry i of each list describes the same photo. The list of
  // local files sets the length that the others must match.
  static void ExpectConsistent(const PhotoLists& lists) {
    EXPECT_EQ(lists.imported.size(), lists.localFiles.size());
    EXPECT_EQ(lists.orientation.size(), lists.localFiles.size());
    EXPECT_EQ(lists.scale.size(), lists.localFiles.size());
  }

  TempDir dir;
  // The path ends in a slash, so tests reach subfolders by plain concatenation, as in work + "1".
  std::string work = dir.File("UserData/Work/W/");
  MessagePorts messages;
  std::vector<std::string> warnings;
};

TEST_F(PhotoImportTest, ReducesIntoTheScaleFolderByBoxOrScaleWithTheEncoderOfTheExtension) {
  // The BMP source is made by converting a JPEG into bitmap bytes and writing them to disk. It
  // tests a photo whose extension is neither .jpg nor .png.
  const std::string bmp = dir.File("scan.bmp");
  {
    std::string bytes, error;
    ASSERT_TRUE(ImageFileToBitmap(DayLog(), Jpeg("forbmp.jpg", 80, 60), BitmapOptions{}, bytes, error)) << error;
    std::string written;
    ASSERT_TRUE(WriteFileAtomically(bmp, bytes, written)) << written;
  }
  WritePng(dir.File("UPPER.PNG"), 400, 300);
  struct Case {
    std::string source;
    double scale;
    int boxWidth, boxHeight;
    std::string folder, factor;
    int width, height;
    images::ImageFormat format;
  } cases[] = {
      // Wider and higher than the box: the larger ratio (0.25 of 0.25 and 0.2), so the copy covers it.
      {Jpeg("wide.jpg", 400, 300), 1, 100, 60, "1", "0.25", 100, 75, images::ImageFormat::Jpeg},
      // Higher but not wider: kept at full size.
      {Jpeg("tall.jpg", 90, 300), 1, 100, 60, "1", "1", 90, 300, images::ImageFormat::Jpeg},
      // No box (the photo-print designer): the requested scale, in its own folder.
      {Jpeg("print.jpg", 400, 300), 0.5, 0, 0, "0.5", "0.5", 200, 150, images::ImageFormat::Jpeg},
      {dir.File("UPPER.PNG"), 0.5, 0, 0, "0.5", "0.5", 200, 150, images::ImageFormat::Png},
      // Anything but ".png" is written as JPEG, under the photo's own extension.
      {bmp, 1, 0, 0, "1", "1", 80, 60, images::ImageFormat::Jpeg},
  };
  // Worked example for the wide case: box 100x60 against 400x300 gives ratios 0.25 and 0.2. The
  // larger ratio, 0.25, gives 100x75. For the tall case, 100/90 is above 1, so the photo is not
  // enlarged and stays 90x300.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    PhotoLists lists;
    // Runs a whole import and returns only when it is finished, so the lists can be checked right
    // away.
    ImportPhotosAndWait(Options(c.scale, c.boxWidth, c.boxHeight), {c.source}, lists, messages);
    ASSERT_EQ(lists.localFiles, std::vector<std::string>{c.source});
    ASSERT_EQ(lists.imported.size(), 1u);
    const std::string copy = lists.imported[0];
    // The folder is named after the requested scale, not the factor actually used: wide.jpg is
    // reduced by 0.25 but still lands in "1".
    EXPECT_EQ(fs::path(copy).parent_path().string(), work + c.folder);
    const std::string name = FileNameOf(copy);
    // The name is 32 uppercase hex digits followed by the source's own extension, case kept, so
    // UPPER.PNG gives a name ending in ".PNG".
    EXPECT_EQ(name.size(), 32 + fs::path(c.source).extension().string().size()) << name;
    EXPECT_EQ(name.substr(0, 32).find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
    EXPECT_EQ(fs::path(name).extension(), fs::path(c.source).extension());
    // The scale list records, as text, the factor actually applied to each copy.
    EXPECT_EQ(lists.scale, std::vector<std::string>{c.factor});
    EXPECT_EQ(lists.orientation, std::vector<std::string>{"1"});
    EXPECT_EQ(SizeOf(copy), (images::PixelSize{c.width, c.height}));
    // The format is sniffed from the file's content. This is how the BMP case shows a JPEG stored
    // under a .bmp name.
    EXPECT_EQ(images::SniffImageFormat(copy), c.format);
    // The Default folder is created next to the scale folders. The tool test shows the full-size
    // copies are kept there.
    EXPECT_TRUE(FolderExists(work + "Default"));
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PhotoImportTest, ReportsArriveOnTheMainThreadInChosenOrderWhateverTheWorkers) {
  // The first photos are the largest, so with several workers the later ones are done first.
  std::vector<std::string> chosen;
  // Sizes fall from 900x600 down to 180x120. All are 3:2, so the proportion check below works in
  // integers. The largest come first, so with several workers the small photos finish earlier and
  // reports must wait for their turn.
  for (int i = 0; i < 9; ++i) chosen.push_back(Jpeg("p" + std::to_string(i) + ".jpg", 900 - 90 * i, 600 - 60 * i));
  for (int workers : {1, 2, 4}) {
    SCOPED_TRACE(workers);
    MainThreadPump pump;
    PhotoLists lists;
    std::vector<int> positions;
    bool offThread = false, finished = false;
    PhotoImportPorts ports;
    ports.mainThread = pump.Port();
    // This can only run on the main thread if the import posts each report through the pump's
    // port. Any call from another thread sets offThread.
    ports.setProgress = [&](int max, int position, const std::string& prompt) {
      offThread |= !pump.Port().IsMainThread();
      EXPECT_EQ(max, 9);
      EXPECT_EQ(prompt, kImportingPrompt);
      // Each report finds the lists holding exactly the files before it.
      EXPECT_EQ(lists.localFiles.size(), size_t(position));
      positions.push_back(position);
    };
    ports.finished = [&](const std::vector<std::string>&) { finished = true; };
    PhotoImport import(Options(1, 200, 100, workers), chosen, lists, ports);
    // Reports only arrive while the pump runs. A limit of 60 seconds turns a stuck import into a
    // failure instead of a hang.
    ASSERT_TRUE(pump.RunUntil([&] { return import.Finished(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(offThread);
    // Positions must count up one by one for 1, 2 and 4 workers alike. This is the order
    // guarantee.
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(lists.localFiles, chosen);
    ExpectConsistent(lists);
    // Entry i of every list describes chosen file i: its copy has that photo's proportions.
    for (size_t i = 0; i < chosen.size(); ++i) {
      const images::PixelSize source = SizeOf(chosen[i]), copy = SizeOf(lists.imported[i]);
      // Integer cross-multiplication checks each copy against its own source. For the last photo,
      // 180x120 is kept whole: 180*120/180 = 120.
      EXPECT_EQ(copy.width * source.height / source.width, copy.height) << i;
    }
  }
}

TEST_F(PhotoImportTest, AFileIsImportedOnceAndListedAgainWithTheSameCopy) {
  const std::string a = Jpeg("a.jpg", 40, 30), b = Jpeg("b.jpg", 40, 30);
  PhotoLists lists;
  // Chosen twice in one import, and again (with the other separator) in the next.
  ImportPhotosAndWait(Options(1, 0, 0, 2), {a, a, b}, lists, messages);
  ASSERT_EQ(lists.localFiles, (std::vector<std::string>{a, b}));
  // The same file spelled with a backslash separator. The second import must find the existing
  // entry instead of adding a third one.
  const std::string backslashed = fs::path(a).parent_path().string() + "\\a.jpg";
  ImportPhotosAndWait(Options(1, 0, 0, 2), {backslashed, b}, lists, messages);
  EXPECT_EQ(lists.localFiles, (std::vector<std::string>{a, b}));
  ExpectConsistent(lists);
  TImagesList images;
  // Both spellings resolve to the stored entries. Each Path holds only the copy's file name, not
  // its folder.
  BuildImagesList({backslashed, b}, lists, true, images);
  ASSERT_EQ(images.Images.Count(), 2u);
  EXPECT_EQ(images.Images[0].Path, FileNameOf(lists.imported[0]));
  EXPECT_EQ(images.Images[1].Path, FileNameOf(lists.imported[1]));
  // Exactly two files in the scale folder proves the repeated choices made no further copies.
  EXPECT_EQ(std::distance(fs::directory_iterator(work + "1"), fs::directory_iterator()), 2);
}

TEST_F(PhotoImportTest, PhotosThatCannotBeImportedAreNotListedAndNamedInOneWarning) {
  const std::string good1 = Jpeg("good1.jpg", 40, 30), good2 = Jpeg("good2.jpg", 40, 30);
  const std::string garbage = dir.Write("garbage.jpg", "not a picture at all");
  // The first 200 bytes of a real JPEG: the header can be read but the picture cannot be decoded
  // whole.
  const std::string truncated = dir.Write("cut.jpg", dir.Read("good1.jpg").substr(0, 200));
  const std::string missing = dir.File("missing.jpg");
  const std::vector<std::string> chosen{good1, garbage, missing, good2, truncated};
  PhotoLists lists;
  const auto failed = ImportPhotosAndWait(Options(1, 0, 0, 2), chosen, lists, messages);
  // Failed paths come back in chosen order even though two workers ran.
  EXPECT_EQ(failed, (std::vector<std::string>{garbage, missing, truncated}));
  EXPECT_EQ(lists.localFiles, (std::vector<std::string>{good1, good2}));
  ExpectConsistent(lists);
  for (const std::string& copy : lists.imported) EXPECT_TRUE(FileExists(copy)) << copy;
  ASSERT_EQ(warnings.size(), 1u);
  // One warning in all: the intro line, then each failed path on its own line, in chosen order.
  EXPECT_EQ(warnings[0], std::string(kImportFailedIntro) + "\n" + garbage + "\n" + missing + "\n" + truncated);
  // The designer hears only of the photos that arrived.
  TImagesList images;
  BuildImagesList(chosen, lists, true, images);
  EXPECT_EQ(images.Images.Count(), 2u);
}

TEST_F(PhotoImportTest, CancelStopsTheListsAtOnceAndLeavesThemConsistent) {
  std::vector<std::string> chosen;
  for (int i = 0; i < 8; ++i) chosen.push_back(Jpeg("c" + std::to_string(i) + ".jpg", 300, 200));
  MainThreadPump pump;
  PhotoLists lists;
  std::unique_ptr<PhotoImport> import;
  bool finished = false;
  PhotoImportPorts ports;
  ports.mainThread = pump.Port();
  ports.setProgress = [&](int, int position, const std::string&) {
    // Cancel runs from inside the second report, so the lists end with two entries, even if the
    // workers have already copied later photos.
    if (position == 2) import->Cancel();
  };
  ports.finished = [&](const std::vector<std::string>&) { finished = true; };
  import = std::make_unique<PhotoImport>(Options(1, 0, 0, 2), chosen, lists, ports);
  // Waits for the finished callback, not for Finished(), which shows the callback still arrives
  // after a cancel.
  ASSERT_TRUE(pump.RunUntil([&] { return finished; }, std::chrono::seconds(60)));
  EXPECT_EQ(lists.localFiles, (std::vector<std::string>{chosen[0], chosen[1]}));
  ExpectConsistent(lists);

  // An import dropped before its reports ran leaves the lists alone.
  PhotoLists untouched;
  import = std::make_unique<PhotoImport>(Options(1, 0, 0, 2), chosen, untouched, ports);
  // The pause gives the workers time to post reports. Resetting the pointer then destroys the
  // import before the pump runs any of those reports.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  import.reset();
  // Runs whatever was posted before the import was destroyed. None of it may reach the lists of
  // the dropped import.
  pump.RunPending();
  EXPECT_TRUE(untouched.localFiles.empty());
  ExpectConsistent(untouched);
}

TEST_F(PhotoImportTest, NoPhotosChosenStillFinishes) {
  MainThreadPump pump;
  PhotoLists lists;
  bool finished = false;
  PhotoImportPorts ports;
  ports.mainThread = pump.Port();
  ports.finished = [&](const std::vector<std::string>&) { finished = true; };
  PhotoImport import(Options(1, 0, 0), {}, lists, ports);
  // Even with nothing to import, the finished callback still arrives through the pump. A short
  // limit is enough here.
  ASSERT_TRUE(pump.RunUntil([&] { return finished; }, std::chrono::seconds(5)));
  std::string xml, error;
  TImagesList images;
  BuildImagesList({}, lists, true, images);
  ASSERT_TRUE(ImagesListXml(images, xml, error)) << error;
  // No photos give an empty Images element; the document ends in CRLF.
  EXPECT_EQ(xml, "<ImagesList><Images/></ImagesList>\r\n");
}

TEST(ImagesList, NamesEachArrivalsCopyWithItsFactorOrZeroForThePrintDesigner) {
  PhotoLists lists;
  // The lists use backslashes and a drive letter here, while the choice below uses forward
  // slashes: matching ignores the separator.
  lists.localFiles = {"C:\\photos\\a.jpg", "/home/u/b.png"};
  lists.imported = {"/w/0.5/AAA.jpg", "/w/0.5/BBB.png"};
  lists.orientation = {"1", "1"};
  lists.scale = {"0.3125", "1"};
  std::string xml, error;
  TImagesList images;
  // The output follows the order of the choice (b before a), not the order of the lists. A path
  // with no entry is left out.
  BuildImagesList({"/home/u/b.png", "C:/photos/a.jpg", "/not/imported.jpg"}, lists, true, images);
  ASSERT_TRUE(ImagesListXml(images, xml, error)) << error;
  EXPECT_EQ(PathsAndScales(xml),
            "<ImagesList><Images><P_Images><Path>BBB.png</Path><Scale>1</Scale></P_Images>"
            "<P_Images><Path>AAA.jpg</Path><Scale>0.3125</Scale></P_Images></Images></ImagesList>\r\n");
  // When the third argument is false, Scale is written as 0 whatever the list says.
  BuildImagesList({"C:/photos/a.jpg"}, lists, false, images);
  ASSERT_TRUE(ImagesListXml(images, xml, error)) << error;
  EXPECT_EQ(PathsAndScales(xml),
            "<ImagesList><Images><P_Images><Path>AAA.jpg</Path><Scale>0</Scale></P_Images></Images></ImagesList>\r\n");
}

TEST(PhotoImportBox, IsTheEditSizeWithTheAlbumWidthHalvedAndTruncated) {
  struct Case {
    int bookType;
    double editWidth, editHeight;
    ImportBox box;
  } cases[] = {{17, 801, 600.9, {400, 600}}, {150, 800.9, 300.7, {400, 300}}, {18, 800.9, 300.7, {800, 300}},
               {1, 0, 0, {0, 0}}};
  for (const Case& c : cases) {
    TBook book;
    book.BookType = c.bookType;
    book.EditWidth = c.editWidth;
    book.EditHeight = c.editHeight;
    EXPECT_EQ(PhotoImportBoxOf(book), c.box) << c.bookType;
  }
}

TEST_F(PhotoImportTest, RotateOneUserPhotoTurnsOnlyPhotosInsideTheWorkFolder) {
  ASSERT_TRUE(EnsureFolder(work + "1"));
  WriteJpeg(work + "1/p.jpg", 40, 20);
  WriteJpeg(dir.File("outside.jpg"), 40, 20);
  struct Case {
    std::string root, command;
    bool accepted;
  } cases[] = {
      {work + "1/p.jpg", "rflip1", true},
      {"1\\p.jpg", "rflip3", true},
      {"1/../../../outside.jpg", "rflip1", false},
      {dir.File("outside.jpg"), "rflip1", false},
      {work + "1/../../../../outside.jpg", "rflip2", false},
      {"/etc/passwd", "rflip1", false},
      {"C:\\p.jpg", "rflip1", false},
      {"1/p.jpg", "../rflip1", false},
      {"1/p.jpg", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root + " " + c.command);
    std::string error;
    EXPECT_EQ(RotateOneUserPhoto(DayLog(), work, c.root, c.command, ImageLimits(), error), c.accepted) << error;
  }
  // Both accepted turns swap 40x20 into 20x40.
  EXPECT_EQ(SizeOf(work + "1/rflip1/p.jpg"), (images::PixelSize{20, 40}));
  EXPECT_EQ(SizeOf(work + "1/rflip3/p.jpg"), (images::PixelSize{20, 40}));
  // No command folder appears beside an outside photo or at the work root. rflip2 only came in a
  // rejected case, so its folder must not exist.
  EXPECT_FALSE(fs::exists(dir.File("rflip1")));
  EXPECT_FALSE(fs::exists(work + "rflip1"));
  EXPECT_FALSE(fs::exists(work + "1/rflip2"));
}

TEST_F(PhotoImportTest, ToolPrintsTheArrivalsAndTheListsAndFillsDefault) {
  if (!ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
  const std::string a = Jpeg("a.jpg", 400, 300), bad = dir.Write("bad.jpg", "no picture");
  // An earlier import of the same work: its entry stays first and is listed again.
  PhotoLists earlier;
  // Box 100x60 on a 400x300 photo gives factor 0.25. The lists are then saved, so the tool starts
  // from this earlier entry.
  ImportPhotosAndWait(Options(1, 100, 60), {a}, earlier, messages);
  std::string error;
  ASSERT_TRUE(WritePhotoLists(work, earlier, error)) << error;
  WritePng(dir.File("b.png"), 90, 300);
  const std::string b = dir.File("b.png");

  // The arguments are the work folder, the scale "1", box 100 by 60, then the photos in the order
  // b, bad, a.
  ToolResult result = RunTool({"--program-folder", dir.Path(), "import-photos", work, "1", "100", "60", b, bad, a});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  PhotoLists lists;
  ASSERT_TRUE(ReadPhotoLists(work, lists));
  // The earlier entry a keeps first place and b is added after it. The bad file gets no entry.
  ASSERT_EQ(lists.localFiles, (std::vector<std::string>{a, b}));
  EXPECT_EQ(lists.imported[0], earlier.imported[0]);
  const std::string arrivals = PathsAndScales(result.out);
  EXPECT_NE(result.out.find("<CaptureTime>"), std::string::npos);
  // The arrivals follow command-line order, b then a, even though a comes first in the lists. b is
  // 90x300, not wider than the box, so its factor is 1.
  EXPECT_EQ(arrivals, "<ImagesList><Images><P_Images><Path>" + FileNameOf(lists.imported[1]) +
                            "</Path><Scale>1</Scale></P_Images><P_Images><Path>" + FileNameOf(lists.imported[0]) +
                            "</Path><Scale>0.25</Scale></P_Images></Images></ImagesList>\r\n");
  // The tool writes each list file's lines to stderr, then the photo it could not import.
  EXPECT_EQ(result.err, "localfile.txt:\n" + a + "\n" + b + "\nimported.txt:\n" + lists.imported[0] + "\n" +
                            lists.imported[1] + "\nOrientation.txt:\n1\n1\nScale.txt:\n0.25\n1\nnot imported: " + bad +
                            "\n");
  // The full-size copies, under the reduced copies' names.
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(dir.Read("UserData/Work/W/Default/" + FileNameOf(lists.imported[i])), dir.Read(FileNameOf(lists.localFiles[i])));
}

}  // namespace
}  // namespace albumist::test
