/*
 * Checks the trimming, splitting and replacing helpers on short texts whose results can be worked
 * out by hand. Where many inputs go through one call, a local table pairs input with expected
 * output and a loop runs it, printing the input of a failing row.
 */
#include "runtime/text_edit.h"

#include <gtest/gtest.h>

namespace {
TEST(TextEdit, Trims) {
  std::string s = "  ab c  ";
  EXPECT_EQ(rtrim(s), 6);
  EXPECT_EQ(s, "  ab c");
  ltrim(s);
  EXPECT_EQ(s, "ab c");
  s = "    ";
  strip_leading(s);
  EXPECT_EQ(s, "");
  // An all-blank text has nothing to keep, so the length is 0; STRIP gives 1 for such a text.
  s = "   ";
  EXPECT_EQ(rtrim(s), 0);
  s = "  x ";
  trim_both(s);
  EXPECT_EQ(s, "x");
  // skip_chars stops at the x, so the "+-" behind it is left for rstrip_chars.
  s = "--+x+-";
  skip_chars(s, "-+");
  EXPECT_EQ(s, "x+-");
  rstrip_chars(s, "-+");
  EXPECT_EQ(s, "x");
}

// The row ".0" loses its zero and then its dot, which leaves an empty text of length 0.
TEST(TextEdit, StripZeros) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"10.50", "10.5"}, {"10.0", "10"}, {"100", "100"}, {"2.000", "2"},
               {"0.0", "0"},      {"1.25", "1.25"}, {"-3.", "-3"}, {".0", ""}};
  for (const auto& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(strip_zeros(s), static_cast<int>(std::string(c.out).size())) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(TextEdit, SplitsAtCharacter) {
  std::string head, tail;
  split_at_char("key=value=x", head, tail, '=');
  EXPECT_EQ(head, "key");
  EXPECT_EQ(tail, "value=x");
  // tail still holds "value=x" from the call before, so this also shows that it is cleared.
  split_at_char("plain", head, tail, '=');
  EXPECT_EQ(head, "plain");
  EXPECT_EQ(tail, "");
}

TEST(TextEdit, ReplacesTheFirst) {
  std::string s = "My%20Plan%20A.dwg";
  replace_first(s, "%20", " ");
  EXPECT_EQ(s, "My Plan%20A.dwg");
}

TEST(TextEdit, ReplacesAll) {
  // match_case 1: letter case must match; 0: it is ignored (the text keeps
  // its capitals).
  const struct {
    const char* in;
    const char* from;
    const char* to;
    int match_case;
    const char* out;
  } cases[] = {
      {"My%20Plan%20A.dwg", "%20", " ", 0, "My Plan A.dwg"},
      {"A~b~C", "~", "_tilde_", 1, "A_tilde_b_tilde_C"},
      {"Plan.DWG and plan.dwg", "plan", "x", 1, "Plan.DWG and x.dwg"},
      {"Plan.DWG and plan.dwg", "PLAN", "x", 0, "x.DWG and x.dwg"},
      // Rescanning from the start also replaces what a replacement forms with
      // its neighbours.
      {"aabb", "ab", "", 1, ""},
      // A replacement that contains the searched text ends after one pass.
      {"a-b-c", "-", "--", 1, "a--b--c"},
      {"AbAB", "ab", "[ab]", 0, "[ab][ab]"},
      {"", "x", "y", 0, ""},
      {"abc", "", "y", 0, "abc"},
  };
  // In the "AbAB" row the first hit gives "[ab]AB"; the search goes on at 4, behind the inserted
  // text, and finds "AB".
  for (const auto& c : cases) {
    std::string s = c.in;
    replace_all(s, c.from, c.to, c.match_case);
    EXPECT_EQ(s, c.out) << c.in << " / " << c.from << " / " << c.match_case;
  }
}

TEST(TextEdit, AlnumAndSwaps) {
  EXPECT_EQ(has_alnum(" -+ "), 0);
  EXPECT_EQ(has_alnum(" -7 "), 1);
  EXPECT_EQ(has_alnum(""), 0);
  double a = 1, b = 2;
  swap_double(a, b);
  EXPECT_EQ(a, 2);
  int i = 1, j = 2;
  swap_int(i, j);
  EXPECT_EQ(i, 2);
  swap_int2(i, j);
  EXPECT_EQ(i, 1);
}
}  // namespace
