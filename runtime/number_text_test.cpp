/*
 * Checks the conversions between numbers and short text fields, including what a failed read
 * leaves behind. Outputs are preset to recognisable values, so that untouched and overwritten ones
 * can be told apart. The readers differ in how they report failure: STRINT leaves a message in the
 * popup collection, STRREA shows a dialog, and STRINX and STRREX only set error.
 */
#include "runtime/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "runtime/engine_messages.h"
#include "runtime/fakes/display_fakes_messages.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/fakes/app_fakes_messages.h"

namespace {
std::string reastr(double x, int32_t* length = nullptr) {
  FixedText<20> text;
  int32_t l = -1;
  REASTR(x, text, l);
  EXPECT_EQ(text.str().size(), static_cast<size_t>(l)) << x;
  if (length) *length = l;
  return std::string(text.view().substr(0, static_cast<size_t>(l)));
}

class NumberText : public ::testing::Test {
 protected:
  void SetUp() override {
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    reset_fake_graphics_messages();
    reset_fake_dialogs();
    g_fake_quiet_flag = 1;
  }
};
}  // namespace

TEST(Intstr, WritesLeftJustifiedDigits) {
  struct Case {
    int32_t i;
    const char* text;
  } cases[] = {{0, "0"}, {-45, "-45"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    // The field starts full of x so that the blank in its last position proves INTSTR cleared the
    // rest; the longest case has 11 characters.
    FixedText<20> text("xxxxxxxxxxxxxxxxxxxx");
    int32_t i = c.i, l = 0;
    INTSTR(i, text, l);
    EXPECT_EQ(text.str(), c.text);
    EXPECT_EQ(l, static_cast<int32_t>(std::string(c.text).size()));
    EXPECT_EQ(text.view().back(), ' ');
  }
}

TEST(Reastr, ChoosesTheShortestReadableForm) {
  // 10000000 is not above the limit and stays fixed point; 10000001 takes the exponent form.
  // 99.9999999 is below 100, so it gets six decimals, rounds to 100.000000 and loses zeros and
  // point. 0.0000004 is formatted too and ends as 0, while 1e-21 is below 1e-20 and gives 0.0
  // directly.
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {2.5, "2.5"},          {3.0, "3"},           {0.25, "0.25"},         {-0.5, "-0.5"},
      {1234.5, "1234.5"},    {100.0, "100"},       {1.0 / 3.0, "0.333333"}, {0.0000004, "0"},
      {-0.0000004, "-0"},    {0.0, "0.0"},         {1e-21, "0.0"},         {-1e-21, "0.0"},
      {10000000.0, "10000000"}, {10000001.0, "0.1000E+08"}, {12345678.0, "0.1235E+08"},
      {-12345678.0, "-0.1235E+08"}, {99.9999999, "100"}, {-250.125, "-250.125"},
      {1e200, "0.1000+201"}, {-1e-7, "-0"},
  };
  for (const Case& c : cases) EXPECT_EQ(reastr(c.x), c.text) << c.x;
  int32_t l = 0;
  reastr(1.0 / 3.0, &l);
  EXPECT_EQ(l, 8);
  reastr(0.0, &l);
  EXPECT_EQ(l, 3);
}

TEST_F(NumberText, StrintReadsIntegersAndReportsInvalidValues) {
  struct Case {
    const char* text;
    int32_t value;
  } good[] = {{"", 0}, {"42", 42}, {"  -17  ", -17}, {"+8", 8}, {"1 2", 12}, {"2147483647", INT_MAX}};
  for (const Case& c : good) {
    FixedText<20> text(c.text);
    int32_t value = -1, error = -1;
    STRINT(text, value, error);
    EXPECT_EQ(error, 0) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_TRUE(g_fake_graphics_messages.status_lines.empty());

  // 2147483648 passes the limit inside the digit loop, which leaves room for INT_MIN, and is
  // refused by the range check after the sign is applied.
  for (const char* bad : {"12a", "1.5", "-", "2147483648", "x"}) {
    // XJMENU and the fakes are program-wide; resetting them per input makes the line count below
    // that of a single failure.
    SetUp();
    FixedText<20> text(bad);
    int32_t value = 99, error = 0;
    STRINT(text, value, error);
    EXPECT_EQ(error, 1) << bad;
    EXPECT_EQ(value, 99) << bad;
    // The message waits in the popup collection for the caller's message run.
    EXPECT_EQ(XJMENU.popup_state, 1);
    ASSERT_EQ(XJMENU.line_count, 2) << bad;
    EXPECT_EQ(std::string(XJMENU.lines[0]), "*** Invalid value");
    EXPECT_EQ(g_fake_graphics_messages.beeps.size(), 0u);  // quiet
  }
}

TEST_F(NumberText, StrreaReadsRealsThenIntegersAndShowsConversionErrors) {
  struct Case {
    const char* text;
    double value;
  } good[] = {{"1.5", 1.5},   {"-2", -2.0},     {"1.5E3", 1500.0}, {"2.5e-1", 0.25},
              {"1.5D2", 150.0}, {"1.5+2", 150.0}, {" 3 . 25", 3.25}, {"", 0.0}, {".5", 0.5}};
  for (const Case& c : good) {
    FixedText<20> text(c.text);
    double value = -1;
    int32_t error = -1;
    STRREA(text, value, error);
    EXPECT_EQ(error, 0) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  EXPECT_TRUE(g_fake_dialogs.calls.empty());

  // With the quiet flag off the bell is counted. Both the real and the integer read fail at the
  // comma, so value keeps its 7.
  g_fake_quiet_flag = 0;
  FixedText<20> text("1,5");
  double value = 7;
  int32_t error = 0;
  STRREA(text, value, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(g_fake_graphics_messages.beeps.size(), 1u);
  bool shown = false;
  for (const std::string& call : g_fake_dialogs.calls)
    shown |= call.find("|Error in Conversion from String to Real Value|") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(XJMENU.popup_state, 0);
}

TEST(Strinx, ReadsDigitsAndStopsAtOthers) {
  // STRINX multiplies by ten before it tests the character, so 12x stops with 12 * 10 = 120 and "1
  // 2" with 10. A lone minus has no digits to loop over and gives 0 without error.
  struct Case {
    const char* text;
    int32_t n, value, error;
  } cases[] = {{"-12", 3, -12, 0}, {"+12", 3, 0, 1}, {"1 2", 3, 10, 1}, {"345", 2, 34, 0},
               {"7", 1, 7, 0},     {"-", 1, 0, 0},   {"12x", 3, 120, 1}};
  for (const Case& c : cases) {
    FixedText<3> text(c.text);
    int32_t n = c.n, value = -5, error = -5;
    STRINX(text, n, value, error);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST_F(NumberText, StrrexChecksCharactersAndFailsSilently) {
  // STRREX clears value first, so failures give 0.0 and not the 9 set below. Its character check
  // accepts only a capital E, refuses blanks, and allows a sign only in first place or after E. A
  // lone E passes that check but fails in the read.
  struct Case {
    const char* text;
    double value;
    int32_t error;
  } cases[] = {{"1.5E-3", 0.0015, 0}, {"-1.5", -1.5, 0}, {"1,5", 0.0, 1}, {"12", 12.0, 0},
               {"1.5e3", 0.0, 1},     {"1 5", 0.0, 1},   {"1-5", 0.0, 1}, {"E", 0.0, 1}, {"", 0.0, 1}};
  for (const Case& c : cases) {
    FixedText<20> text(c.text);
    double value = 9;
    int32_t error = -1;
    STRREX(text, value, error);
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
  EXPECT_TRUE(g_fake_graphics_messages.status_lines.empty());
  EXPECT_EQ(XJMENU.line_count, 0);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
}
