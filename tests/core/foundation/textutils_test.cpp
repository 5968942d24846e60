/*
 * Pins down the exact results of the foundation's small text, code-page, digest, naming, XML and
 * command-line helpers on ordinary and edge-case input. Each test calls its routine directly with
 * fixed inputs and compares the result with literal expected values. Most tests use tables that
 * attach the input to the failure message, so a changed edge case names the input that broke. The
 * tests share no state and can run in any order.
 */
#include "foundation/textutils.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <sstream>

#include "foundation/codepage.h"
#include "foundation/digest.h"
#include "foundation/numbertext.h"
#include "foundation/runmode.h"
#include "foundation/safenames.h"
#include "foundation/xmlutils.h"

namespace albumist {

namespace {

TEST(TextRoutines, SmallFilters) {
  char32_t key = U'[';
  // FilterKey changes its argument in place: '[' becomes 0, while the round bracket, a letter and
  // a CJK character pass unchanged.
  FilterKey(key);
  EXPECT_EQ(key, 0u);
  for (char32_t pass : {U'(', U'a', U'中'}) {
    char32_t k = pass;
    FilterKey(k);
    EXPECT_EQ(k, pass);
  }
  // Quote, asterisk, slash, colon, angle brackets, question mark, backslash and bar are dropped;
  // the tab and the CJK character are kept.
  EXPECT_EQ(RemoveInvalidFileNameChars("a\"*/:<>?\\|b\tc照"), "ab\tc照");
  // The match is case-sensitive: Beta at index 1 does not contain beta, so only beta2 at index 2
  // matches; no match gives -1.
  EXPECT_EQ(IndexOfContaining({"alpha", "Beta", "beta2"}, "beta"), 2);
  EXPECT_EQ(IndexOfContaining({"alpha"}, "x"), -1);
}

TEST(TextRoutines, UrlFileName) {
  struct Case {
    const char* url;
    const char* name;
  };
  // The name is the last path segment, cut at the first ? or #, so a slash inside a query or
  // fragment does not count. A URL with only a host, or a path ending in a slash, gives an empty
  // name.
  const Case cases[] = {
      {"http://h/x/a.jpg", "a.jpg"},
      {"http://h/x/a.jpg?key=1&s=0.5", "a.jpg"},
      {"http://h/x/a.jpg?next=/y/b.png", "a.jpg"},
      {"http://h/x/a.jpg#part/2", "a.jpg"},
      {"http://h:8080/a.jpg", "a.jpg"},
      {"https://user@h.example:443/p/q/", ""},
      {"http://h/dir/", ""},
      {"http://h/", ""},
      {"http://h", ""},  // no path segment, so no file
      {"http://h:8080", ""},
      {"http://h?x=/a.jpg", ""},
      {"http://h#/a.jpg", ""},
      {"//h/a.jpg", "a.jpg"},
      {"//h", ""},
      {"file:///tmp/a.jpg", "a.jpg"},
      {"x/a.jpg", "a.jpg"},
      {"a.jpg", "a.jpg"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlFileName(c.url), c.name) << c.url;
}

TEST(TextRoutines, TypeIdFolding) {
  struct Case {
    int in, out;
  };
  // Ids 100 to 199 fold to 17, 200 to 299 to 18 and 300 to 399 to 10. Each boundary is checked on
  // both sides, and ids outside those ranges, negatives included, come back unchanged.
  for (Case c : {Case{99, 99}, Case{100, 17}, Case{199, 17}, Case{200, 18}, Case{299, 18}, Case{300, 10},
                 Case{399, 10}, Case{400, 400}, Case{17, 17}, Case{-1, -1}})
    EXPECT_EQ(NormalizeTypeId(c.in), c.out) << c.in;
}

TEST(TextRoutines, IntegerParsingAndTemplates) {
  // Surrounding blanks and a leading sign are accepted; the result is optional, so a failed parse
  // tests as false.
  EXPECT_EQ(albumist::ParseInt32(" 42 "), 42);
  EXPECT_EQ(albumist::ParseInt32("-7"), -7);
  EXPECT_EQ(albumist::ParseInt32("+7"), 7);
  // 2147483648 is one past the largest 32-bit value, so it overflows ParseInt32 but fits
  // ParseInt64 below.
  for (const char* bad : {"", "abc", "12x", "1.5", "2147483648"}) EXPECT_FALSE(albumist::ParseInt32(bad)) << bad;
  EXPECT_EQ(albumist::ParseInt64("2147483648"), 2147483648LL);
  // Each %s takes the next value in order; once the values run out, the remaining placeholders,
  // including %d, stay as written.
  EXPECT_EQ(albumist::FillTemplate("http://%s/x?Type=%d&&Size=%d", {"h"}), "http://h/x?Type=%d&&Size=%d");
  EXPECT_EQ(albumist::FillTemplate("UserData/Card/%s/%s/", {"1", "2"}), "UserData/Card/1/2/");
}

TEST(Digests, Md5OverLegacyBytesAndWorkIds) {
  EXPECT_EQ(MD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(MD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // "中文" in GBK is D6 D0 CE C4; the digest is over those bytes, not UTF-8.
  EXPECT_EQ(MD5Hex("中文"), albumist::Md5HexOfBytes("\xD6\xD0\xCE\xC4"));
  // Each key is 32 uppercase hex digits; putting 100 of them into a set checks that none repeat.
  std::set<std::string> keys;
  for (int i = 0; i < 100; ++i) {
    std::string key = NewGuidKey();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 100u);
}

TEST(CodePages, LegacyConversionBothWays) {
  EXPECT_EQ(albumist::ToLegacyCodePage("中文a"), "\xD6\xD0\xCE\xC4" "a");
  EXPECT_EQ(albumist::FromLegacyCodePage("\xD6\xD0\xCE\xC4" "a"), "中文a");
  EXPECT_EQ(albumist::ToLegacyCodePage("a😀b"), "a?b");  // not in GBK
  // A byte that is no valid legacy character decodes to U+FFFD, written in UTF-8 as EF BF BD.
  EXPECT_EQ(albumist::FromLegacyCodePage("a\xFF"), "a\xEF\xBF\xBD");
  std::string out = "untouched";
  // WideToCodePage takes a Windows code page number (65001 UTF-8, 936 GBK) and writes into out
  // only on success. Empty input and a character the code page lacks both leave out as it was,
  // whereas ToLegacyCodePage puts a ? in its place.
  WideToCodePage("", 65001, out);
  EXPECT_EQ(out, "untouched");
  WideToCodePage("中", 936, out);
  EXPECT_EQ(out, "\xD6\xD0");
  out = "untouched";
  WideToCodePage("😀", 936, out);
  EXPECT_EQ(out, "untouched");
}

TEST(SafeNames, OutsideNamesStayInTheirFolder) {
  // Leading or inner dots are allowed; only the names . and .. themselves, the empty name,
  // separators of either kind, a drive prefix and an absolute path are refused.
  for (const char* ok : {"a.jpg", "照片.png", "..a", "a..b"}) EXPECT_TRUE(albumist::IsSafeFileName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:x", "/etc"}) EXPECT_FALSE(albumist::IsSafeFileName(bad)) << bad;
  // Backslashes in the inner part become forward slashes. A part that climbs out, is absolute,
  // carries a drive, has an empty segment or is empty gives no result.
  EXPECT_EQ(albumist::JoinInside("/w/", "Fonts\\a.ttf"), "/w/Fonts/a.ttf");
  for (const char* bad : {"../x", "a/../../x", "/abs", "\\abs", "C:\\x", "a//b", ""})
    EXPECT_FALSE(albumist::JoinInside("/w", bad)) << bad;
}

TEST(XmlChildren, CopiesOnlyPlainTextFields) {
  pugi::xml_document source;
  source.load_string("<list><item><a>1</a><b/><nested><x>2</x></nested></item><item><c>3</c></item></list>");
  pugi::xml_document target;
  auto root = target.append_child("root");
  // Each child of list becomes an Entry under root, holding copies of only those of its children
  // that have text or are empty; the nested element, which holds another element, is dropped.
  CopyXmlChildren("Entry", source.child("list"), root);
  std::ostringstream out;
  target.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  EXPECT_EQ(out.str(), "<root><Entry><a>1</a><b/></Entry><Entry><c>3</c></Entry></root>");
}

TEST(RunModes, OnlyTheFirstArgumentDecides) {
  using albumist::RunMode;
  // Only the first argument is compared, ignoring case but requiring the whole word; no arguments,
  // a later UPLOAD or UPLOADS all fall back to DesignClient.
  EXPECT_EQ(albumist::SelectRunMode({}), RunMode::DesignClient);
  EXPECT_EQ(albumist::SelectRunMode({"upload"}), RunMode::UploadManager);
  EXPECT_EQ(albumist::SelectRunMode({"UPLOAD", "u", "p", "x", "y", "z", "3"}), RunMode::UploadManager);
  EXPECT_EQ(albumist::SelectRunMode({"x", "UPLOAD"}), RunMode::DesignClient);
  EXPECT_EQ(albumist::SelectRunMode({"UPLOADS"}), RunMode::DesignClient);
}

}  // namespace

}  // namespace albumist

namespace albumist {
namespace {

// Entries are split at commas or blanks, with surrounding blanks trimmed; two commas in a row give
// an empty entry, and a trailing comma adds one.
TEST(DelimitedText, BlanksSeparateQuotesGroupAndATrailingDelimiterAddsAnEntry) {
  using List = std::vector<std::string>;
  struct Case {
    std::string text;
    List entries;
  } cases[] = {
      {"", {}},
      {"a,b", {"a", "b"}},
      {"  a , b  ", {"a", "b"}},
      {"a b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"\"a b\",c", {"a b", "c"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"ab\"cd,e", {"ab", "cd", "e"}},
      {"k1,k2;k3", {"k1", "k2;k3"}},
  };
  // In the quoted cases a doubled quote inside quotes stands for one quote, and text right after a
  // closing quote starts a new entry. A semicolon is kept as ordinary text.
  for (const auto& c : cases) EXPECT_EQ(SplitDelimitedText(c.text), c.entries) << c.text;
}

}  // namespace
}  // namespace albumist
