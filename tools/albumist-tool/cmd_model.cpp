// Stored-object commands: bring an XML file into the stored form, read a designer print order.
#include <memory>
#include <ostream>

#include "foundation/fileutils.h"
#include "command.h"
#include "model/persistent.h"
#include "model/printingorder.h"
#include "model/xmlpersistent.h"

namespace albumist::tool {

// Nothing reaches out until the whole text is built, so a failed conversion leaves out untouched
// and only the message reaches err.
int PrintObject(Context& ctx, std::string_view rootName, const TMPersistent& obj) {
  std::string text, errorMsg;
  if (!TMXMLPersistent::ObjToXMLText(rootName, obj, text, errorMsg)) return Fail(ctx, errorMsg);
  ctx.out << text;
  return 0;
}

namespace {

// The three arguments are class, root and file, in that order; the class name picks an empty
// object, the file fills it, and it is printed again under ROOT, giving the file as that class
// writes it.
Registration xmlNormalize("xml-normalize", "CLASS ROOT FILE", [](Context& ctx) {
  if (ctx.args.size() != 3) return UsageError(ctx, "xml-normalize");
  std::unique_ptr<TMPersistent> obj = TMClassRegistry::Create(ctx.args[0]);
  // A class name the registry does not know yields null, which is reported here instead of being
  // dereferenced.
  if (!obj) return Fail(ctx, "class \"" + ctx.args[0] + "\" is not registered");
  std::string errorMsg;
  if (!TMXMLPersistent::LoadObjFromXMLFile(*obj, ctx.args[2], errorMsg)) return Fail(ctx, errorMsg);
  return PrintObject(ctx, ctx.args[1], *obj);
});

Registration printingOrder("printing-order", "FILE", [](Context& ctx) {
  if (ctx.args.size() != 1) return UsageError(ctx, "printing-order");
  std::string text;
  if (!ReadTextFile(ctx.args[0], text)) return Fail(ctx, "cannot read file: " + ctx.args[0]);
  TPrintingOrder order;
  std::string errorMsg;
  // The whole file is handed over as text to LoadPrintingOrder, not to the XML file loader, and
  // the result is printed under the fixed root "PrintingOrder".
  if (!LoadPrintingOrder(text, order, errorMsg)) return Fail(ctx, errorMsg);
  return PrintObject(ctx, "PrintingOrder", order);
});

}  // namespace
}  // namespace albumist::tool
