#pragma once
// Makes every model class that the XML reader creates by name known to the class registry.
// Each program's main (and each test main) calls it once before reading any stored object.

namespace albumist {

// Idempotent; safe to call again.
void RegisterModelClasses();

}  // namespace albumist
