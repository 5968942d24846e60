#pragma once
// libvips speaks through GLib's log, for the whole process and often from its own worker
// threads: one truncated PNG gives hundreds of identical warnings. They belong in the day log,
// once per photo and routine, and never on the terminal.
#include <memory>
#include <string>

#include "foundation/log.h"

namespace albumist::images {

// Sends every message of the VIPS log domain here instead of to standard error. Called once,
// when the image library starts.
void RouteImageLibraryMessages();

// While alive, the messages libvips gives are gathered for this routine and photo; at its end
// one line in `log` names the photo, the first message and how many there were. A message from
// one of libvips' own threads while several photos are in work cannot be told apart: each of
// them hears it.
class ImageMessageScope {
 public:
  ImageMessageScope(const DayLog& log, std::string routine, std::string photo);
  ~ImageMessageScope();
  ImageMessageScope(const ImageMessageScope&) = delete;
  ImageMessageScope& operator=(const ImageMessageScope&) = delete;

  struct Gathered;

 private:
  std::shared_ptr<Gathered> gathered;
  Gathered* outerScope;
};

}  // namespace albumist::images
