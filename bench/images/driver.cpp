// bench_images_driver scale MAXW MAXH OUTDIR FILE...
// bench_images_driver compress MAXW MAXH LIMIT QUALITY OUTDIR FILE...
// Runs ScaleImage or CompressImage over the files, one after another, writing OUTDIR/<name>.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "imaging/imageroutines.h"

namespace albumist {
namespace {

// Returns the text after the last '/', or the whole path when it has none; for example
// "in/a/IMG.jpg" gives "IMG.jpg", so every output lands directly in OUTDIR under its input's name.
std::string BaseName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Exit code 2 marks a bad command line, apart from 1, which marks files that failed.
int Usage() {
  std::cerr << "usage: bench_images_driver scale MAXW MAXH OUTDIR FILE...\n"
               "       bench_images_driver compress MAXW MAXH LIMIT QUALITY OUTDIR FILE...\n";
  return 2;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Scale needs the mode, MAXW, MAXH, OUTDIR and at least one file, so five arguments; std::atoi
  // turns non-numeric text into 0 without complaint.
  if (args.size() >= 5 && args[0] == "scale") {
    int maxWidth = std::atoi(args[1].c_str()), maxHeight = std::atoi(args[2].c_str());
    const std::string& out = args[3];
    int failures = 0;
    // Every file is tried even after a failure; one or more failures make the exit code 1.
    for (size_t i = 4; i < args.size(); ++i) {
      albumist::ScaleOptions options;
      options.maxWidth = maxWidth;
      options.maxHeight = maxHeight;
      std::string scale, second, error;
      if (!albumist::ScaleImage(albumist::DayLog(), args[i], out + "/" + BaseName(args[i]), options, scale, second, error)) {
        std::cerr << error << "\n";
        ++failures;
      }
    }
    return failures ? 1 : 0;
  }
  // Compress needs seven arguments: the mode, five settings and at least one file.
  if (args.size() >= 7 && args[0] == "compress") {
    int maxWidth = std::atoi(args[1].c_str()), maxHeight = std::atoi(args[2].c_str());
    long long limit = std::atoll(args[3].c_str());
    int quality = std::atoi(args[4].c_str());
    const std::string& out = args[5];
    int failures = 0;
    for (size_t i = 6; i < args.size(); ++i) {
      albumist::CompressOptions options;
      options.maxWidth = maxWidth;
      options.maxHeight = maxHeight;
      options.sizeLimit = limit;
      options.quality = quality;
      options.orientation = "1";
      std::string error;
      if (!albumist::CompressImage(albumist::DayLog(), args[i], out + "/" + BaseName(args[i]), options, error)) {
        std::cerr << error << "\n";
        ++failures;
      }
    }
    return failures ? 1 : 0;
  }
  // No mode matched, or a mode had too few arguments.
  return Usage();
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
