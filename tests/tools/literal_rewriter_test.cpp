// The build step that writes the program's non-ASCII string literals as CP932 byte escapes.
#include "tools/shift_jis_literals/literal_rewriter.h"

#include <gtest/gtest.h>

namespace shift_jis_literals {
namespace {

// Both strings are C++ source text, so a backslash that the rewriter reads or writes appears
// doubled here.
struct Case {
  const char* name;
  const char* source;
  const char* expected;
};

// 問 is 96E2h in CP932, Ａ 8260h, ■ 81A1h.
const Case kRewrites[] = {
    {"AsciiUnchanged", "const char a[] = \"A:\\\\DREL.EXE\";\n",
     "const char a[] = \"A:\\\\DREL.EXE\";\n"},
    {"KanjiBecomesEscapes", "f(\"問%2d.\");", "f(\"\\x96\\xe2%2d.\");"},
    {"HexDigitAfterKanjiGetsItsOwnLiteral", "\"問A\" \"問9\" \"問g\"",
     "\"\\x96\\xe2\" \"A\" \"\\x96\\xe2\" \"9\" \"\\x96\\xe2g\""},
    {"EscapesAroundKanjiKept", "\"\\n■\\x41■\\t\"", "\"\\n\\x81\\xa1\\x41\\x81\\xa1\\t\""},
    {"EscapedQuoteDoesNotEndTheLiteral", "\"\\\"Ａ\\\"\"", "\"\\\"\\x82\\x60\\\"\""},
    {"CommentsKeepTheirText", "// 問 \"x\"\n/* ■ ' */ \"■\"",
     "// 問 \"x\"\n/* ■ ' */ \"\\x81\\xa1\""},
    {"ApostropheInACommentStartsNoLiteral", "// don't\n\"問\"", "// don't\n\"\\x96\\xe2\""},
    {"DigitSeparatorStartsNoLiteral", "int n = 1'000; const char* s = \"■\";",
     "int n = 1'000; const char* s = \"\\x81\\xa1\";"},
    {"CharLiteralsOfAsciiKept", "char c = '\"'; char d = '\\''; \"問\"",
     "char c = '\"'; char d = '\\''; \"\\x96\\xe2\""},
    {"IdentifierEndingInPrefixLettersIsNoPrefix", "HELLO\"■\"", "HELLO\"\\x81\\xa1\""},
};

// A hex escape in C++ takes in every hex digit that follows, so "\xe2" directly before A would
// read as one longer escape. The expected text closes the literal and opens another, which the
// compiler joins again; g is no hex digit and stays in place. The ASSERT ends the test at the
// first case that is refused.
TEST(LiteralRewriter, RewritesOnlyNonAsciiTextOfOrdinaryLiterals) {
  for (const Case& c : kRewrites) {
    SCOPED_TRACE(c.name);
    const RewriteResult result = rewrite_literals(c.source);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.text, c.expected);
  }
}

// The number that opens each error is the source line of the literal: two line ends before the raw
// string give 3. The "\xff" case is a lone byte that is not UTF-8 at all.
TEST(LiteralRewriter, RefusesWhatItCannotKeepByteIdentical) {
  const struct {
    const char* source;
    const char* error;
  } refused[] = {
      {"char c = 'Ａ';", "1: non-ASCII text in a character literal (write its bytes in a string)"},
      {"auto s = u8\"問\";", "1: non-ASCII text in a prefixed literal"},
      {"auto s = L\"問\";", "1: non-ASCII text in a prefixed literal"},
      {"\n\nauto s = R\"(問)\";", "3: non-ASCII text in a raw string literal"},
      {"\"😀\"", "1: text without a CP932 form in a string literal"},
      {"\"\xff\"", "1: text without a CP932 form in a string literal"},
      {"\"open\n", "1: unterminated string literal"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.source);
    const RewriteResult result = rewrite_literals(c.source);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
  }
}

// The raw string holds )" in its text and ends only at )x". Ending it too early would shift the
// start of the literals after it, and ■ at the end would no longer be rewritten as an ordinary
// literal.
TEST(LiteralRewriter, KeepsAsciiRawAndPrefixedLiterals) {
  const char* source = "R\"x(\"a)\")x\" u8\"a\" L'b' \"■\"";
  const RewriteResult result = rewrite_literals(source);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.text, "R\"x(\"a)\")x\" u8\"a\" L'b' \"\\x81\\xa1\"");
}

}  // namespace
}  // namespace shift_jis_literals
