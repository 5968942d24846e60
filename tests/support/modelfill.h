#pragma once
// Gives every property of an object a value of its own (lists get two entries each, filled the
// same way), so that a property dropped, swapped or read into the wrong place shows in the next
// write. Walks the property tables: a new property is covered without touching the tests.
#include "model/persistent.h"

namespace albumist::test {

struct FillOptions {
  int listDepth = 3;         // nesting below which lists stay empty
  bool skipNotOnWire = false;  // leave TMWireRule::Never properties at their defaults
};

void FillDistinct(TMPersistent& obj, int& counter, const FillOptions& options = {}, int depth = 0);

}  // namespace albumist::test
