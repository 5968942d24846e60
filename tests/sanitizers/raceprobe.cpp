// A program that has libvips render and encode a picture on its worker threads (whose hand-overs
// ThreadSanitizer cannot see) and then races on a counter of its own: ThreadSanitizer must still
// report the second, naming the function, while the first stays silent.
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "imaging/imagecodec.h"

namespace {

int counter = 0;

// Not inlined, so the report's stack names it.
[[gnu::noinline]] void RaceOnPurpose() {
  std::thread other([] { ++counter; });
  ++counter;
  other.join();
}

}  // namespace

int main() {
  namespace images = albumist::images;
  images::EnsureImageLibrary();
  const std::string target = (std::filesystem::temp_directory_path() / "albumist-race-probe.jpg").string();
  std::string error;
  const vips::VImage picture = vips::VImage::black(1600, 1200, vips::VImage::option()->set("bands", 3)).gaussblur(3);
  const bool saved = images::SaveImage(picture, target, images::Encoder::Jpeg, 90, error);
  std::filesystem::remove(target);
  std::printf("picture %s\n", saved ? "saved" : error.c_str());
  RaceOnPurpose();
  return saved ? 0 : 2;
}
