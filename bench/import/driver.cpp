// bench_import_driver [--no-analysis] WORKDIR SCALE BOXW BOXH WORKERS FILE...
// Imports the files into WORKDIR as the work designer does (WORKERS 0: one per core) and writes
// the four lists; prints the number of photos listed. --no-analysis leaves out the quality
// signals, faces and salient region, to measure what they cost.
#include <iostream>
#include <string>
#include <vector>

#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "store/photoimport.h"
#include "store/workfiles.h"

namespace albumist {
namespace {

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  PhotoImportOptions options;
  if (!args.empty() && args.front() == "--no-analysis") {
    options.analyse = false;
    args.erase(args.begin());
  }
  std::optional<int32_t> width, height, workers;
  if (args.size() < 6 || !TextToDouble(args[1], options.scale) || !(width = ParseInt32(args[2])) ||
      !(height = ParseInt32(args[3])) || !(workers = ParseInt32(args[4]))) {
    std::cerr << "usage: bench_import_driver [--no-analysis] WORKDIR SCALE BOXW BOXH WORKERS FILE...\n";
    return 2;
  }
  options.workFolder = args[0];
  options.maxWidth = *width;
  options.maxHeight = *height;
  options.workerCount = *workers;
  const std::vector<std::string> chosen(args.begin() + 5, args.end());
  PhotoLists lists;
  const auto failed = ImportPhotosAndWait(options, chosen, lists, MessagePorts());
  std::string error;
  if (!WritePhotoLists(options.workFolder, lists, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << lists.imported.size() << "\n";
  return failed.empty() ? 0 : 1;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
