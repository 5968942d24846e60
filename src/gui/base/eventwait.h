#pragma once
// Waiting on the main thread for something that other events bring about (a page's answer, a
// worker's result) while the window stays alive: the event loop runs, and the condition is
// asked every few milliseconds, without spinning between events.
#include <functional>

namespace albumist::gui {

// Runs the event loop until `done` holds or `ms` passed (no limit when `ms` is negative); true
// when it holds.
bool RunEventsUntil(const std::function<bool()>& done, int ms);

}  // namespace albumist::gui
