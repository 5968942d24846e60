// What libvips says about a damaged photo goes to the day log, once per photo and routine, and
// never to the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/log.h"
#include "imaging/imageroutines.h"
#include "photofixtures.h"
#include "support/noisephoto.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist {

using namespace albumist::test;

namespace {

// Reads today's log file in the program folder's Log folder. If that file does not exist the
// stream fails and the list comes back empty.
std::vector<std::string> DayLogLines(const std::string& programFolder) {
  std::ifstream in(std::filesystem::path(programFolder) / "Log" /
                   albumist::LogFileNameFor(std::chrono::system_clock::now()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A PNG cut after a quarter of its bytes: libvips fills the missing rows and warns for each.
std::string MakeCutPng(const TempDir& dir) {
  // The fixture photo is a 400x300 noise PNG; WriteNoisePhoto's last argument is left at its
  // default.
  WriteNoisePhoto(dir.File("whole.png"), 400, 300);
  const std::string png = FileBytes(dir.File("whole.png"));
  // Write returns the path of the written file, and that path is what the tests pass as the
  // source.
  return dir.Write("cut.png", png.substr(0, png.size() / 4));
}

// Both routines must succeed on the cut file. The scaled copy must still be 200x150, half of
// 400x300. The log must hold exactly two lines, one per routine, however many warnings libvips
// raised.
TEST(ImageMessages, ACutPhotoIsCopiedWholeAndNamedOnceInTheDayLog) {
  TempDir program, dir;
  const std::string cut = MakeCutPng(dir);
  const albumist::DayLog log(program.Path());
  std::string scale, second, error;
  const bool scaled = ScaleImage(log, cut, dir.File("copy.png"), {.defaultScale = 0.5}, scale, second, error);
  const bool split = SplitImageHalves(log, cut, dir.File("l.jpg"), dir.File("r.jpg"), {}, error);
  ASSERT_TRUE(scaled) << error;
  ASSERT_TRUE(split) << error;
  PictureInfo info = ReadPicture(dir.File("copy.png"));
  EXPECT_EQ(info.width, 200);
  EXPECT_EQ(info.height, 150);

  const auto lines = DayLogLines(program.Path());
  ASSERT_EQ(lines.size(), 2u);
  // Each line carries the routine's name, the photo's path and a "libvips:" prefix after the
  // stamp's closing bracket.
  EXPECT_NE(lines[0].find("] ScaleImage: " + cut + ": libvips: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("] SplitImageHalves: " + cut + ": libvips: "), std::string::npos) << lines[1];
}

// Runs the command-line tool on the cut photo. Its standard error must stay empty, and the message
// must still reach the day log once.
TEST(ImageMessages, NothingReachesTheTerminal) {
  // Without the built tool the test is skipped, not failed.
  if (!ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
  TempDir program, dir;
  const std::string cut = MakeCutPng(dir);
  auto r = RunTool({"--program-folder", program.Path(), "scale-image", cut, dir.File("copy.jpg"), "0", "0", "0.5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = DayLogLines(program.Path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ScaleImage: " + cut), std::string::npos) << lines[0];
}

}  // namespace

}  // namespace albumist
