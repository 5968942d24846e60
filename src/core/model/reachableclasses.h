#pragma once
// The classes a stored document can hold, found from its root class through the property
// tables: what a reader of the document (the designer pages, a generated schema) must know.
#include <vector>

#include "model/persistent.h"

namespace albumist {

// The root first, then every class named as the item class of a list or object property, each
// once, in the order a depth-first walk of the tables meets them (properties in declaration
// order). Entries are taken as their declared item class; a class derived from it that the
// registry could also create is not followed.
std::vector<const TMClassInfo*> ReachableClasses(const TMClassInfo& root);

}  // namespace albumist
