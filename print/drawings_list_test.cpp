/*
 * Runs two tables of cases through parse_drawings_list and format_drawings_list and compares the
 * whole result, then parses the formatted text of one list back and expects the same list.
 */
#include "print/drawings_list.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawingsList, TextToDrawingNumbers) {
  struct Case {
    const char* text;
    int32_t open;
    std::vector<int32_t> list;
  };
  const Case cases[] = {
      {"1,3-5", 5, {1, 3, 4, 5}},
      {"5-3", 5, {5}},
      {"-3", 5, {1, 2, 3}},
      {"2 2", 5, {2, 2}},
      {"7", 5, {5}},
      {"0", 5, {}},
      {"", 5, {}},
      {"3-", 5, {3}},
      {"2-99999999999999999999", 4, {2, 3, 4}},
      {"99999999999999999999999", 3, {3}},
      {"1,1,1,1,1", 3, {1, 1, 1}},
      {"1-10,1-10", 4, {1, 2, 3, 4}},
      {"4,2", 5, {4, 2}},
      {"1;2/3", 5, {1, 2, 3}},
      {"1-3", 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_drawings_list(c.text, c.open), c.list) << c.text << " of " << c.open;
  // 300 is clamped to 240 open drawings: "1" goes in first and the range then adds 2 to 240.
  EXPECT_EQ(parse_drawings_list("1-300", 300).size(), 240u) << "never more than can be open";
}

TEST(DrawingsList, NumbersToText) {
  struct Case {
    std::vector<int32_t> list;
    const char* text;
  };
  const Case cases[] = {
      {{1, 2, 3, 5, 7, 8}, "1-3,5,7-8"},
      {{4, 2}, "4,2"},
      {{2, 2}, "2,2"},
      {{3, 2, 1}, "3,2,1"},
      {{}, ""},
      {{9}, "9"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_drawings_list(c.list), c.text) << c.text;
  // What the text gives back is the list it came from.
  const std::vector<int32_t> list = {1, 3, 4, 5, 9, 2};
  // The text in between is "1,3-5,9,2"; with fewer than 9 open, the 9 would be lowered to their
  // number.
  EXPECT_EQ(parse_drawings_list(format_drawings_list(list), 9), list);
}

}  // namespace
