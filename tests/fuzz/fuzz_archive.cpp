// A work archive from outside unpacked into a fresh folder. Nothing may land outside that
// folder or below a folder of its own, no link is made, a refused or unreadable archive leaves
// the folder empty, and every name the reader reports is UTF-8.
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "store/archivereader.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  // The work folder lies two levels down, with a file beside it, so that an entry that climbs
  // out of it shows in the listing.
  fuzz::TempFolder root;
  const std::string archive = root.Write("work.zip", fuzz::AsText(data, size));
  std::filesystem::create_directories(root.File("works/work"));
  root.Write("works/keep.txt", "keep");
  const std::string folder = root.File("works/work/");
  const std::vector<std::string> before = fuzz::ListTree(root.Path());

  UnpackLimits limits;
  limits.maxTotalBytes = 8 << 20;
  limits.maxEntries = 64;
  std::vector<std::string> unpacked;
  std::string error;
  const UnpackOutcome outcome = UnpackFlat(archive, folder, "GBK", limits, unpacked, error);

  fuzz::Expect(IsValidUtf8(error), "the reader's message is no UTF-8: " + error);
  std::vector<std::string> after = fuzz::ListTree(root.Path());
  std::vector<std::string> outside;
  for (const std::string& entry : after) {
    const bool inside = entry.starts_with("works/work/") && entry.find('/', 11) == std::string::npos &&
                        !entry.ends_with(" -> link");
    if (!inside) outside.push_back(entry);
  }
  std::string listing;
  for (const std::string& entry : after) listing += entry + "\n";
  fuzz::Expect(outside == before, "the archive wrote outside its folder:\n" + listing);
  if (outcome == UnpackOutcome::Refused || outcome == UnpackOutcome::Unreadable)
    fuzz::Expect(after == before, "a refused archive left files behind:\n" + listing);

  for (const std::string& path : unpacked) {
    fuzz::Expect(path.starts_with(folder) && std::filesystem::is_regular_file(path),
                 "an unpacked file that is not in the folder: " + path);
    fuzz::Expect(IsValidUtf8(path), "an unpacked name is no UTF-8: " + path);
  }
  return 0;
}
