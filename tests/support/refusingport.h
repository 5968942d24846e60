#pragma once
// Addresses that are known closed, whatever else runs on the machine: a test that needs a
// service nobody answers asks for one here instead of naming a fixed port.
#include <string>

namespace albumist::test {

// A port on 127.0.0.1 where nothing listens: bound by the system's choice, then closed.
int RefusingPort();
// "127.0.0.1:PORT" on such a port, for a configuration's host settings.
std::string RefusingHost();

}  // namespace albumist::test
