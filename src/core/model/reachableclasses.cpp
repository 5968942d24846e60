#include "model/reachableclasses.h"

#include <algorithm>

namespace albumist {

namespace {

void Visit(const TMClassInfo& info, std::vector<const TMClassInfo*>& found) {
  // A class may hold a list of its own kind (or of a class that leads back to it).
  if (std::find(found.begin(), found.end(), &info) != found.end()) return;
  found.push_back(&info);
  for (const TMPropInfo* prop : info.Props())
    if (prop->itemClass) Visit(prop->itemClass(), found);
}

}  // namespace

std::vector<const TMClassInfo*> ReachableClasses(const TMClassInfo& root) {
  std::vector<const TMClassInfo*> found;
  Visit(root, found);
  return found;
}

}  // namespace albumist
