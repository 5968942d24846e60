// The designer's work XML turned into the client's work document. The document the conversion
// writes is itself designer XML it accepts, and converting it again changes nothing.
#include <string>

#include "designer/flexxml.h"
#include "model/workmodel.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  std::string first, error;
  TBook book;
  if (!FlexXMLToBookXML(std::string(fuzz::AsText(data, size)), first, book, error)) return 0;
  (void)CheckAllPage(book, error);

  std::string second;
  TBook again;
  fuzz::Expect(FlexXMLToBookXML(first, second, again, error), "the converted work does not convert again: " + error);
  fuzz::ExpectSameText(first, second, "converting the converted work changes it");
  return 0;
}
