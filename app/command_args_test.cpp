#include "app/command_args.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildArgv, WordsQuotesAndLimits) {
  struct Case {
    const char* text;
    ArgList expected;
  } cases[] = {
      {"", {"main.exe"}},
      {"   ", {"main.exe"}},
      {"a.dwg  /ne ", {"main.exe", "a.dwg", "/ne"}},
      {"\"my plan.dwg\" b.dxf", {"main.exe", "my plan.dwg", "b.dxf"}},
      {"\"\" x", {"main.exe", "x"}},                        // an empty quoted word is not kept
      {"a\"b c", {"main.exe", "a\"b", "c"}},                // a quote inside a word is a character
      {"\"ab\"cd", {"main.exe", "ab", "cd"}},               // the word ends at its closing quote
      {"x \"unclosed rest y", {"main.exe", "x"}},           // an unclosed quote drops the rest
  };
  for (const Case& c : cases) {
    ArgList list{"stale"};
    EXPECT_EQ(build_argv(c.text, list, kMaxArgs), static_cast<int32_t>(c.expected.size())) << c.text;
    EXPECT_EQ(list, c.expected) << c.text;
  }
}

TEST(BuildArgv, KeepsAtMostTheMaximum) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "w" + std::to_string(i) + " ";
  ArgList list;
  EXPECT_EQ(build_argv(text, list, kMaxArgs), 256);
  EXPECT_EQ(list.front(), "main.exe");
  EXPECT_EQ(list.back(), "w254");
  EXPECT_EQ(build_argv("a b c", list, 2), 2);
  free_argv(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
