/*
 * Gives properties values derived from one counter that runs across the whole object tree. The
 * counter goes up once per property, even for a skipped one, and goes on through nested list
 * entries. Two properties therefore never get the same number.
 */
#include "support/modelfill.h"

#include <string>

namespace albumist::test {

void FillDistinct(TMPersistent& obj, int& counter, const FillOptions& options, int depth) {
  for (const TMPropInfo* prop : obj.ClassInfo().Props()) {
    ++counter;
    // The counter has already moved, so skipping a property leaves a gap and does not shift the
    // values that follow.
    if (options.skipNotOnWire && prop->wire == TMWireRule::Never) continue;
    switch (prop->kind) {
      // For example, counter 1 gives the integer -1007 and the unsigned 4000000001.
      case TMPropKind::Integer: prop->Integer(obj) = -counter * 1000 - 7; break;
      case TMPropKind::Unsigned: prop->Unsigned(obj) = 4000000000u + uint32_t(counter); break;
      // Counter 1 gives 1.125. Counter 3 is divisible by 3, so it gives 3.125 + 1E-7, a double
      // that needs more digits to write exactly.
      case TMPropKind::Double: prop->Double(obj) = counter + 0.125 + (counter % 3 ? 0 : 1E-7); break;
      case TMPropKind::Boolean: prop->Boolean(obj) = counter % 2 == 0; break;
      // The text holds markup characters, non-ASCII text and a line break, so a write has to carry
      // them all.
      case TMPropKind::Text: prop->Text(obj) = "v" + std::to_string(counter) + " <&> 文字\nnext"; break;
      case TMPropKind::Enumeration: prop->setOrdinal(obj, 0); break;
      case TMPropKind::IntegerList: prop->IntegerList(obj) = {counter, -counter}; break;
      case TMPropKind::TextList: prop->TextList(obj) = {"t" + std::to_string(counter)}; break;
      case TMPropKind::ObjectList:
        // With the default listDepth of 3, lists at depths 0, 1 and 2 get entries and the lists in
        // the deepest entries stay empty.
        if (depth < options.listDepth) {
          for (int i = 0; i < 2; ++i) {
            std::unique_ptr<TMPersistent> entry = prop->itemClass().Create();
            // Each entry shares the same counter, so the second entry's values differ from the
            // first's.
            FillDistinct(*entry, counter, options, depth + 1);
            prop->ObjectList(obj).Append(std::move(entry));
          }
        }
        break;
      // Single object properties keep whatever the object was made with.
      case TMPropKind::Object: break;
    }
  }
}

}  // namespace albumist::test
