// A program that loads fontconfig's configuration (whose global state is suppressed as a leak)
// and then drops memory of its own: LeakSanitizer must still report the second, naming the
// function, while the first stays silent.
#include <cstdio>
#include <string>

#include "foundation/fonts.h"

namespace {

// The last pointer to the allocation passes through here and is overwritten, so the compiler
// must make the allocation and nothing keeps it reachable.
void* volatile lastPointer = nullptr;

// Not inlined, so the report's stack names it.
[[gnu::noinline]] void LeakOnPurpose() {
  lastPointer = new std::string(64, 'x');
  lastPointer = nullptr;
}

}  // namespace

int main() {
  std::printf("%zu font families\n", albumist::InstalledFontFamilies().size());
  LeakOnPurpose();
  return 0;
}
