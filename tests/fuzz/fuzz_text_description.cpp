// The text description a designer page sends for a text picture, read without drawing.
#include <string>

#include "foundation/numbertext.h"
#include "designer/textdescription.h"
#include "model/workmodel.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  PText text;
  std::string imageName, error;
  if (!ReadTextDescription(fuzz::AsText(data, size), text, imageName, error)) {
    fuzz::Expect(!error.empty(), "refused without a reason");
    return 0;
  }
  // The size is handed on as a whole number of the 32-bit range.
  fuzz::Expect(ParseInt32(text.FontSize).has_value(), "the font size is no whole number: " + text.FontSize);
  return 0;
}
