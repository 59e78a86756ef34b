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
  s = "   ";
  EXPECT_EQ(rtrim(s), 0);
  s = "  x ";
  trim_both(s);
  EXPECT_EQ(s, "x");
  s = "--+x+-";
  skip_chars(s, "-+");
  EXPECT_EQ(s, "x+-");
  rstrip_chars(s, "-+");
  EXPECT_EQ(s, "x");
}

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
  split_at_char("plain", head, tail, '=');
  EXPECT_EQ(head, "plain");
  EXPECT_EQ(tail, "");
}

TEST(TextEdit, Replaces) {
  std::string s = "My%20Plan%20A.dwg";
  replace_first(s, "%20", " ");
  EXPECT_EQ(s, "My Plan%20A.dwg");
  s = "My%20Plan%20A.dwg";
  replace_all(s, "%20", " ", 0);
  EXPECT_EQ(s, "My Plan A.dwg");  // capitals kept

  s = "A~b~C";
  replace_all(s, "~", "_tilde_", 1);
  EXPECT_EQ(s, "A_tilde_b_tilde_C");

  s = "Plan.DWG and plan.dwg";
  replace_all(s, "plan", "x", 1);
  EXPECT_EQ(s, "Plan.DWG and x.dwg");
  s = "Plan.DWG and plan.dwg";
  replace_all(s, "PLAN", "x", 0);
  EXPECT_EQ(s, "x.DWG and x.dwg");

  // Rescanning from the start also replaces what a replacement forms with its
  // neighbours.
  s = "aabb";
  replace_all(s, "ab", "", 1);
  EXPECT_EQ(s, "");

  // A replacement that contains the searched text ends after one pass.
  s = "a-b-c";
  replace_all(s, "-", "--", 1);
  EXPECT_EQ(s, "a--b--c");
  s = "AbAB";
  replace_all(s, "ab", "[ab]", 0);
  EXPECT_EQ(s, "[ab][ab]");

  s = "";
  replace_all(s, "x", "y", 0);
  EXPECT_EQ(s, "");
  s = "abc";
  replace_all(s, "", "y", 0);
  EXPECT_EQ(s, "abc");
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
