// Built into the programs that host Qt WebEngine, in AddressSanitizer builds only. Qt WebEngine's
// Chromium deletes some of its objects through a base class with a sized delete naming the base's
// size (seen whenever a page is destroyed, a bare QWebEngineView program included), which the
// sanitizer reports as a new-delete type mismatch and aborts on. The check is off in these
// programs alone; every other program keeps it, and ASAN_OPTIONS from the environment still
// apply over this default.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "new_delete_type_mismatch=0";
}
