// The stored-object reader on any text: a work, the catalogue, a work's product description and a
// printing order from the photo-print designer. Whatever reads must write, and what is written
// must read back to the same text.
#include <string>

#include "model/catalogue.h"
#include "model/printingorder.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "support/fuzzsupport.h"

namespace albumist {
namespace {

// read → write → read → write: the second text must equal the first.
template <class T>
void ExpectStableText(const char* root, const T& object) {
  std::string first, second, error;
  // A value that reads but cannot be written (a number that is not finite) is refused here as
  // on a save; there is nothing to compare.
  if (!TMXMLPersistent::ObjToXMLText(root, object, first, error)) return;
  T again;
  fuzz::Expect(TMXMLPersistent::LoadObjFromXMLText(first, again, error),
               std::string(root) + " as written does not read back: " + error + "\n" + first);
  fuzz::Expect(TMXMLPersistent::ObjToXMLText(root, again, second, error),
               std::string(root) + " read back does not write: " + error);
  fuzz::ExpectSameText(first, second, std::string(root) + " changes on its way through the file");
}

template <class T>
void ReadAndCompare(const char* root, std::string_view text) {
  T object;
  std::string error;
  if (TMXMLPersistent::LoadObjFromXMLText(text, object, error)) ExpectStableText(root, object);
}

}  // namespace
}  // namespace albumist

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  const std::string_view text = fuzz::AsText(data, size);
  ReadAndCompare<TBook>("Book", text);
  ReadAndCompare<TProductsInfo>("TProductsInfo", text);
  ReadAndCompare<TProductInfo>("TProductInfo", text);

  TPrintingOrder order;
  std::string error;
  if (LoadPrintingOrder(std::string(text), order, error)) ExpectStableText("PrintingOrder", order);
  return 0;
}
