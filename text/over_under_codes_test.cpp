#include "text/over_under_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entity_records.h"
#include "text/text_layout.h"

namespace {

std::vector<int32_t> bounds(const LineSections& list) {
  return std::vector<int32_t>(list.bounds, list.bounds + list.count);
}

// Prepares text for drawing as the record's code flags say; the code-free text.
std::string prepare(const std::string& text, int32_t code_flags = 1) {
  XJTEXT.rec.word(symbol_word::kTextCodes) = code_flags;
  FixedText<256> in(text), out;
  int32_t n = static_cast<int32_t>(text.size()), length = -1;
  HANDLE_OVER_UNDER_ESCS(in, n, out, length);
  EXPECT_EQ(out.view().substr(static_cast<size_t>(length)).find_first_not_of(' '), std::string::npos)
      << "the rest of the output is blank";
  return std::string(out.view().substr(0, static_cast<size_t>(length)));
}

TEST(OverUnderCodes, SectionsOfTheCodeFreeText) {
  struct Case {
    const char* text;
    const char* code_free;
    std::vector<int32_t> under, over, strike;
  };
  const Case cases[] = {
      // A closing code at the very end records nothing: the section runs on.
      {"%%uAB%%u", "AB", {1}, {}},
      {"%%uA%%uB", "AB", {1, 2}, {}},
      // Blanks after an opening and before a closing code are not underlined.
      {"A %%U B %%U C", "A  B  C", {4, 5}, {}},
      {"%%UAB", "AB", {1}, {}},
      {"AB%%U", "AB", {}, {}},
      {"%%OA%%O%%UB%%U", "AB", {2}, {1, 2}},
      {"50%%%d", "50%%%d", {}, {}},
      {"%%", "%%", {}, {}},
      {"x%%o", "x", {}, {}},
      // Strike-through counts in the same code-free text as the other two.
      {"%%kA%%kB", "AB", {}, {}, {1, 2}},
      {"%%OA%%K%%UB%%o%%uC%%k", "ABC", {2, 3}, {1, 3}, {2}},
      {"%%KAB%%K", "AB", {}, {}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(prepare(c.text), c.code_free);
    EXPECT_EQ(bounds(XJPRTW.under), c.under);
    EXPECT_EQ(bounds(XJPRTW.over), c.over);
    EXPECT_EQ(bounds(XJPRTW.strike), c.strike);
  }
}

TEST(OverUnderCodes, ARecordWithoutCodesKeepsThemVisible) {
  prepare("%%UA%%UB");  // leaves sections behind
  EXPECT_EQ(prepare("%%UA%%UB", 2), "%%UA%%UB");
  EXPECT_EQ(XJPRTW.under.count, 0);
  EXPECT_EQ(XJPRTW.over.count, 0);
  prepare("%%KA%%KB");
  EXPECT_EQ(prepare("%%KA%%KB", 2), "%%KA%%KB");
  EXPECT_EQ(XJPRTW.strike.count, 0);
}

TEST(OverUnderCodes, RemovingOneKindKeepsTheOther) {
  FixedText<256> in("%%OA%%uB%%o"), out;
  int32_t n = 11, length = 0;
  PREP_OVER_UNDER_INDEXING(in, n, out, length, 'O');
  EXPECT_EQ(out.view().substr(0, static_cast<size_t>(length)), "A%%uB");
  PREP_OVER_UNDER_INDEXING(in, n, out, length, 'U');
  EXPECT_EQ(out.view().substr(0, static_cast<size_t>(length)), "%%OAB%%o");
  // Never more than the engine's 256 characters, nor past the output.
  std::string longer(300, 'x');
  FixedText<300> big(longer);
  FixedText<10> small;
  int32_t m = 300;
  PREP_OVER_UNDER_INDEXING(big, m, small, length, 'U');
  EXPECT_EQ(length, 10);
}

TEST(OverUnderCodes, SectionQueries) {
  prepare("%%UAB");
  int32_t start = -1, end = -1, length = 2, index = -1;
  for (int32_t position : {1, 2}) {
    EXPECT_EQ(LOCATE_UND_SECTION(position, start, end, length), 1);
    EXPECT_EQ(start, position);
    EXPECT_EQ(end, 3);
  }
  int32_t none = 1;
  EXPECT_EQ(LOCATE_OVER_SECTION(none, start, end, length), 0);
  EXPECT_EQ(start, 0);

  // "A  B  C" underlines B (4 to 5): a query before it finds it ahead; at its
  // end boundary the state is off; after it nothing is left.
  prepare("A %%U B %%U C");
  length = 7;
  int32_t before = 1, at_start = 4, at_end = 5, after = 6;
  EXPECT_EQ(IUND_STATE(at_start, index), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(IUND_STATE(at_end, index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(IUND_STATE(before, index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(LOCATE_UND_SECTION(before, start, end, length), 1);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(LOCATE_UND_SECTION(after, start, end, length), 0);

  // An over- and an underline in one text: the overline over A, the open
  // underline from B to the end.
  prepare("%%OA%%O%%UB%%U");
  length = 2;
  int32_t first = 1, second = 2;
  EXPECT_EQ(LOCATE_OVER_SECTION(first, start, end, length), 1);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(LOCATE_UND_SECTION(first, start, end, length), 1);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(IOVER_STATE(second, index), 0);
}

}  // namespace
