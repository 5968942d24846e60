// Shop service commands: templates, catalogue, fonts, cart, printing orders and accounts, all
// against the addresses of the configuration in the program folder.
#include <iostream>
#include <ostream>

#include "foundation/fileutils.h"
#include "foundation/globalinfo.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "command.h"
#include "model/xmlpersistent.h"
#include "services/accountoperations.h"
#include "services/rememberedlogin.h"
#include "services/tmpoperations.h"

namespace albumist::tool {
namespace {

// Secrets stay off the command line when the user wants: "-" reads the value from standard input.
std::string SecretArgument(const std::string& arg) {
  // Only the exact argument "-" reads standard input; any other text, an empty one included, is
  // used as it stands.
  if (arg != "-") return arg;
  std::string line;
  std::getline(std::cin, line);
  // A CRLF line would otherwise keep its \r in the value; if getline fails, line stays empty and
  // the empty text is returned.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

Registration fetchTemplate("fetch-template", "ID", [](Context& ctx) {
  if (ctx.args.size() != 1) return UsageError(ctx, "fetch-template");
  // The id must parse as a 32-bit integer; anything else fails before any request is made.
  auto id = ParseInt32(ctx.args[0]);
  if (!id) return Fail(ctx, "not a template id: " + ctx.args[0]);
  const TGlobalInfo& info = ctx.app.config;
  std::unique_ptr<TBook> book;
  std::string errorMsg;
  if (!FetchTemplate(info, *id, book, errorMsg)) return Fail(ctx, errorMsg);
  // PrintObject dereferences book, so this relies on FetchTemplate having filled it whenever it
  // returns true.
  return PrintObject(ctx, "Book", *book);
});

Registration fetchProducts("fetch-products", "", [](Context& ctx) {
  // Takes no arguments at all; any extra argument is a usage error.
  if (!ctx.args.empty()) return UsageError(ctx, "fetch-products");
  const TGlobalInfo& info = ctx.app.config;
  TProductsInfo products;
  std::string errorMsg;
  if (!FetchProductList(info, products, errorMsg)) return Fail(ctx, errorMsg);
  return PrintObject(ctx, "TProductsInfo", products);
});

Registration fetchFonts("fetch-fonts", "", [](Context& ctx) {
  if (!ctx.args.empty()) return UsageError(ctx, "fetch-fonts");
  const TGlobalInfo& info = ctx.app.config;
  std::unique_ptr<TFontsClass> fonts;
  std::string errorMsg;
  if (!FetchServerFonts(info, fonts, errorMsg)) return Fail(ctx, errorMsg);
  return PrintObject(ctx, "TFontsClass", *fonts);
});

// Arguments are the book XML file, a file whose trimmed text is passed as the preview, and the
// ticket or "-".
Registration addToCart("add-to-cart", "BOOKFILE WIMGFILE TICKET|-", [](Context& ctx) {
  if (ctx.args.size() != 3) return UsageError(ctx, "add-to-cart");
  const TGlobalInfo& info = ctx.app.config;
  TBook book;
  std::string errorMsg;
  if (!TMXMLPersistent::LoadObjFromXMLFile(book, ctx.args[0], errorMsg)) return Fail(ctx, ctx.args[0] + ": " + errorMsg);
  std::string preview;
  if (!ReadTextFile(ctx.args[1], preview)) return Fail(ctx, "cannot read " + ctx.args[1]);
  std::string workId;
  // SecretArgument runs only here, so with "-" standard input is read only after both files have
  // loaded.
  const bool ok = AddWorkToCart(info, book, Trim(preview), SecretArgument(ctx.args[2]), workId, errorMsg);
  // Both lines are written whether or not the call succeeded, either may be empty, and the exit
  // code alone tells success from failure.
  ctx.out << workId << "\n" << errorMsg << "\n";
  return ok ? 0 : 1;
});

Registration reportUploadComplete("report-upload-complete", "WID TICKET|-", [](Context& ctx) {
  if (ctx.args.size() != 2) return UsageError(ctx, "report-upload-complete");
  auto wid = ParseInt32(ctx.args[0]);
  // A server work id that does not parse as a 32-bit integer fails before any request.
  if (!wid) return Fail(ctx, "not a server work id: " + ctx.args[0]);
  const TGlobalInfo& info = ctx.app.config;
  std::string errorMsg;
  const bool ok = ReportUploadComplete(info, *wid, SecretArgument(ctx.args[1]), errorMsg);
  ctx.out << errorMsg << "\n";
  return ok ? 0 : 1;
});

Registration submitPrintingOrder("submit-printing-order", "ORDERFILE TICKET|-", [](Context& ctx) {
  if (ctx.args.size() != 2) return UsageError(ctx, "submit-printing-order");
  const TGlobalInfo& info = ctx.app.config;
  TPrintingOrder order;
  std::string errorMsg;
  if (!TMXMLPersistent::LoadObjFromXMLFile(order, ctx.args[0], errorMsg)) return Fail(ctx, ctx.args[0] + ": " + errorMsg);
  std::string answer;
  const bool ok = SubmitPrintingOrder(info, order, SecretArgument(ctx.args[1]), answer, errorMsg);
  // As with add-to-cart, the server's answer and the error message are both printed on out, and
  // only ok decides the exit code.
  ctx.out << answer << "\n" << errorMsg << "\n";
  return ok ? 0 : 1;
});

Registration login("login", "USER PASSWORD|-", [](Context& ctx) {
  if (ctx.args.size() != 2) return UsageError(ctx, "login");
  // Unlike the other commands here, the configuration is taken as mutable, since LoginToShop
  // receives it by non-const reference.
  TGlobalInfo& info = ctx.app.config;
  std::string reason;
  regsvc::ClientUser user;
  const bool ok = LoginToShop(info, ctx.args[0], SecretArgument(ctx.args[1]), user, reason);
  // The nickname line may be empty on failure; only whether a ticket was obtained is printed,
  // never the ticket itself.
  ctx.out << user.NickName.Value() << "\n" << (ok ? "ticket: yes" : "ticket: no") << "\n";
  if (!ok) ctx.err << reason << "\n";
  return ok ? 0 : 1;
});

Registration registerUser("register", "EMAIL PASSWORD|- QQ NICKNAME", [](Context& ctx) {
  if (ctx.args.size() != 4) return UsageError(ctx, "register");
  const TGlobalInfo& info = ctx.app.config;
  std::string reason;
  const bool ok = RegisterShopUser(info, ctx.args[0], SecretArgument(ctx.args[1]), ctx.args[2], ctx.args[3], reason);
  // Success and failure both go to out: "success" or the reason, with the exit code telling them
  // apart.
  ctx.out << (ok ? "success" : reason) << "\n";
  return ok ? 0 : 1;
});

Registration rememberedEncrypt("remembered-encrypt", "TEXT", [](Context& ctx) {
  if (ctx.args.size() != 1) return UsageError(ctx, "remembered-encrypt");
  const TGlobalInfo& info = ctx.app.config;
  // Both remembered commands pass the same key from this folder's configuration, 128 and the
  // legacy code page, and always exit 0 because no failure is reported back here.
  ctx.out << EncryptRememberedText(ctx.args[0], RememberedPasswordKey(info), 128, info.FLegacyCodePage) << "\n";
  return 0;
});

Registration rememberedDecrypt("remembered-decrypt", "HEX", [](Context& ctx) {
  if (ctx.args.size() != 1) return UsageError(ctx, "remembered-decrypt");
  const TGlobalInfo& info = ctx.app.config;
  ctx.out << DecryptRememberedText(ctx.args[0], RememberedPasswordKey(info), 128, info.FLegacyCodePage) << "\n";
  return 0;
});

}  // namespace
}  // namespace albumist::tool
