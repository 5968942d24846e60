// Texts carried into scripts: whatever they hold, a script reads them back as the same text.
#include <gtest/gtest.h>

#include "foundation/scriptliteral.h"

namespace albumist {
namespace {

TEST(ScriptStringLiteral, EveryTextStaysText) {
  struct Case {
    std::string text, literal;
  } cases[] = {
      {"", R"("")"},
      {"旅行/相册", R"("旅行/相册")"},
      {R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
      {"a\r\nb\tc", R"("a\r\nb\tc")"},
      {std::string("x\x01y\x1f", 4), R"("x\u0001y\u001f")"},
      {"</script><script>alert(1)</script>", R"("\u003c/script>\u003cscript>alert(1)\u003c/script>")"},
      {"');alert(1);('", R"("');alert(1);('")"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptStringLiteral(c.text), c.literal) << c.text;
}

}  // namespace
}  // namespace albumist
