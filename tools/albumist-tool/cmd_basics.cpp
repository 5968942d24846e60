// Cipher, digest, identifier and configuration commands.
#include <ostream>

#include "foundation/digest.h"
#include "foundation/globalinfo.h"
#include "foundation/textcipher.h"
#include "command.h"

namespace albumist::tool {
namespace {

// Returns the argument at `index` when the command was given one, else the configured FDecKey; for
// "encrypt-hex abc" there is no argument 1, so the configured key is used.
std::string KeyArgument(Context& ctx, size_t index) {
  return ctx.args.size() > index ? ctx.args[index] : ctx.app.config.FDecKey;
}

// Takes the text and an optional key (one or two arguments, anything else is a usage error), and
// prints the hex the cipher makes with that key and the configured legacy code page.
Registration encryptHex("encrypt-hex", "TEXT [KEY]", [](Context& ctx) {
  if (ctx.args.empty() || ctx.args.size() > 2) return UsageError(ctx, "encrypt-hex");
  std::string key = KeyArgument(ctx, 1);
  ctx.out << EncipherSetting(ctx.args[0], key, ctx.app.config.FLegacyCodePage) << "\n";
  return 0;
});

// The counterpart of encrypt-hex, with the same argument count and the same key fallback and code
// page.
Registration decryptHex("decrypt-hex", "HEX [KEY]", [](Context& ctx) {
  if (ctx.args.empty() || ctx.args.size() > 2) return UsageError(ctx, "decrypt-hex");
  std::string key = KeyArgument(ctx, 1);
  ctx.out << DecipherSetting(ctx.args[0], key, ctx.app.config.FLegacyCodePage) << "\n";
  return 0;
});

Registration md5("md5", "TEXT", [](Context& ctx) {
  // Exactly one argument; the configured legacy code page is handed to the digest along with the
  // text.
  if (ctx.args.size() != 1) return UsageError(ctx, "md5");
  ctx.out << MD5Hex(ctx.args[0], ctx.app.config.FLegacyCodePage) << "\n";
  return 0;
});

Registration guid("guid", "", [](Context& ctx) {
  // Takes no arguments; each run prints the key NewGuidKey makes for it.
  if (!ctx.args.empty()) return UsageError(ctx, "guid");
  ctx.out << NewGuidKey() << "\n";
  return 0;
});

// Prints every name=value pair of the configuration, then three blocks over the goods types (ids,
// names, enabled flags), so lines are grouped by kind rather than by type.
Registration config("config", "", [](Context& ctx) {
  if (!ctx.args.empty()) return UsageError(ctx, "config");
  for (const auto& [name, value] : DescribeGlobalInfo(ctx.app.config)) ctx.out << name << "=" << value << "\n";
  // Every integer from 0 below kGoodTypeCount is cast to TGoodType, so the types are taken to run
  // contiguously from 0.
  for (int i = 0; i < kGoodTypeCount; ++i)
    ctx.out << "GoodTypeIds[" << GoodTypeSymbol(TGoodType(i)) << "]=" << GoodTypeId(TGoodType(i)) << "\n";
  for (int i = 0; i < kGoodTypeCount; ++i)
    ctx.out << "GoodTypeNames[" << GoodTypeSymbol(TGoodType(i)) << "]=" << ctx.app.goodTypes.Name(TGoodType(i)) << "\n";
  for (int i = 0; i < kGoodTypeCount; ++i)
    ctx.out << "GoodTypeEnabled[" << GoodTypeSymbol(TGoodType(i)) << "]="
            << (ctx.app.goodTypes.IsEnabled(TGoodType(i)) ? "true" : "false") << "\n";
  return 0;
});

}  // namespace
}  // namespace albumist::tool
