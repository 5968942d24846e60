// What the upload manager reads back from disk for a cart entry: the list of packed copies
// ("nup.txt"), the list of photos the shop acknowledged ("cup.txt"), the work's "book.xml" for
// its pixel size, and the task list row's ids and edit time that name its folders.
// The input's parts, cut at NUL bytes, are in that order: nup.txt, cup.txt, book.xml, the
// row's edit time, work id and cart key.
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fileutils.h"
#include "foundation/globalinfo.h"
#include "foundation/listfile.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "support/fuzzsupport.h"
#include "upload/uploadworker.h"

namespace albumist {
namespace {

constexpr const char* kWorkId = "0123456789abcdef0123456789ABCDEF";

// A list as read must be written and read back to the same lines.
void CheckList(const fuzz::TempFolder& folder, const std::string& name, const std::string& bytes) {
  std::vector<std::string> lines, again;
  if (!ReadListFile(folder.Write(name, bytes), lines)) return;
  const std::string copy = folder.File("again-" + name);
  fuzz::Expect(WriteListFile(copy, lines), "the list " + name + " does not write");
  fuzz::Expect(ReadListFile(copy, again), "the list " + name + " as written does not read");
  fuzz::Expect(lines == again, "the list " + name + " changes through write and read");
}

}  // namespace
}  // namespace albumist

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  std::vector<std::string> parts = fuzz::SplitAtNul(fuzz::AsText(data, size));
  parts.resize(6);
  fuzz::TempFolder folder;
  CheckList(folder, kSendListName, parts[0]);
  CheckList(folder, kSentListName, parts[1]);

  // One program folder for the process: its configuration is read once, as by the manager.
  static const fuzz::TempFolder program;
  static const TGlobalInfo info(program.Path());
  static const std::string work = [] {
    std::string folder = WithTrailingSlash(WorkId::Parse(kWorkId)->Folder(info));
    std::filesystem::create_directories(folder);
    return folder;
  }();
  fuzz::WriteBytes(work + kBookFileName, parts[2]);
  (void)GetWorkPixelSize(info, kWorkId);

  const std::string pattern = StorePatternOf(parts[3]);
  fuzz::Expect(!pattern.empty() && pattern.find_first_not_of("-0123456789") == std::string::npos,
               "the store pattern is no date: " + pattern);

  CardRow row;
  row.lastEditTime = parts[3];
  row.WorkId = parts[4];
  row.RARID = parts[5];
  // An uploadable row names a folder two levels below the cart root ("<root>/<work>/<cart key>/").
  if (IsUploadableEntry(row)) {
    namespace fs = std::filesystem;
    const std::string root = info.FCardRoot.substr(0, info.FCardRoot.find('%'));
    const fs::path cart = fs::path(EntryCartFolder(info, row)).lexically_normal();
    const fs::path below = cart.lexically_relative(fs::path(root).lexically_normal());
    size_t depth = 0;
    bool climbs = below.empty();
    for (const fs::path& part : below) {
      if (part == "..") climbs = true;
      if (!part.empty()) ++depth;
    }
    fuzz::Expect(!climbs && depth == 2, "an uploadable row's folder is not its own below the cart root: " + cart.string());
  }
  return 0;
}
