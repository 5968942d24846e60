/*
 * Gathers libvips' GLib log messages per routine and photo. Each scope adds a shared record to a
 * process-wide registry and becomes the current scope of its thread. A message goes to the
 * sender's current scope, or to every registered scope when the sender's thread has none. The
 * destructor takes the record out, restores the outer scope and writes one summary line.
 */
#include "imaging/imagemessages.h"

#include <glib.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "foundation/log.h"

namespace albumist::images {

struct ImageMessageScope::Gathered {
  DayLog log;
  std::string routine;
  std::string photo;
  std::string first;
  int count = 0;
};

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<ImageMessageScope::Gathered>> active;
};

Registry& RegistryInstance() {
  static Registry r;
  return r;
}

thread_local ImageMessageScope::Gathered* threadScope = nullptr;

void Note(ImageMessageScope::Gathered& gathered, const char* message) {
  // Only the first text is kept; a null message counts as empty.
  if (gathered.count++ == 0) gathered.first = message ? message : "";
}

// A message outside every routine is not about a user's photo and has no log to go to: dropped.
void HandleMessage(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  Registry& r = RegistryInstance();
  std::lock_guard lock(r.mutex);
  if (threadScope) {
    Note(*threadScope, message);
  } else {
    // With no scopes registered, the message is dropped.
    for (auto& gathered : r.active) Note(*gathered, message);
  }
}

}  // namespace

void RouteImageLibraryMessages() {
  // The fatal and recursion flags make this handler receive those messages as well.
  g_log_set_handler("VIPS", GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION), &HandleMessage,
                    nullptr);
}

ImageMessageScope::ImageMessageScope(const DayLog& log, std::string routine, std::string photo)
    : gathered(std::make_shared<Gathered>(Gathered{log, std::move(routine), std::move(photo), {}, 0})) {
  std::lock_guard lock(RegistryInstance().mutex);
  RegistryInstance().active.push_back(gathered);
  // Saving the enclosing scope lets nested scopes on one thread restore it in destructor order.
  outerScope = threadScope;
  threadScope = gathered.get();
}

ImageMessageScope::~ImageMessageScope() {
  Gathered done;
  {
    std::lock_guard lock(RegistryInstance().mutex);
    std::erase(RegistryInstance().active, gathered);
    threadScope = outerScope;
    // A copy is taken under the lock so that WriteLog runs without holding it.
    done = *gathered;
  }
  if (done.count == 0) return;
  std::string line = done.routine + ": " + done.photo + ": libvips: " + done.first;
  // For example, 300 warnings from one photo give a single line ending in "(300 messages)".
  if (done.count > 1) line += " (" + std::to_string(done.count) + " messages)";
  WriteLog(done.log, line);
}

}  // namespace albumist::images
