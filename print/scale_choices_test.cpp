// The scale list of the print options, the custom values as text, the fit
// and the centred offsets, and the custom values across a change of units.
#include "print/scale_choices.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(ScaleChoices, TheListHoldsRatiosAndArchitecturalScales) {
  struct Entry {
    int32_t index;
    const char* label;
    double factor;
  };
  const Entry entries[] = {
      {0, "Custom", 0.0},           {1, "Fit to page", 0.0},     {2, "1:1", 1.0},         {11, "1:50", 50.0},
      {12, "1:100", 100.0},         {13, "2:1", 0.5},            {17, "100:1", 0.01},     {18, "1/128\" = 1.0'", 1536.0},
      {22, "3/32\" = 1.0'", 128.0}, {23, "1/8\" = 1.0'", 96.0},  {29, "1\" = 1.0'", 12.0}, {31, "6\" = 1.0'", 2.0},
      {32, "", 0.0},                {-1, "", 0.0},
  };
  for (const Entry& e : entries) {
    EXPECT_EQ(scale_choice_label(e.index), e.label) << e.index;
    EXPECT_EQ(scale_choice_factor(e.index), e.factor) << e.index;
  }
  // Every architectural factor is 12 over its fraction of an inch.
  const double fractions[] = {1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 3.0 / 32, 1.0 / 8, 3.0 / 16,
                              1.0 / 4,   3.0 / 8,  1.0 / 2,  3.0 / 4,  1.0,      3.0,      6.0};
  for (int32_t k = 0; k < 14; ++k) EXPECT_DOUBLE_EQ(scale_choice_factor(18 + k), 12.0 / fractions[k]) << 18 + k;
}

TEST(ScaleChoices, CustomValuesShowWithoutTrailingZeros) {
  const std::pair<double, const char*> values[] = {
      {50.0, "50"}, {0.125, "0.125"}, {1.23456, "1.2346"}, {2.5, "2.5"}, {1270.0, "1270"}, {0.00001, "0"},
  };
  for (const auto& [v, text] : values) EXPECT_EQ(scale_value_text(v), text) << v;
  EXPECT_EQ(scale_ratio_text(1.0, 50.0), "( 1  :  50 )");
}

TEST(ScaleChoices, TheFitTakesTheLargerNeedAndTheOffsetsCentre) {
  const double wide[4] = {400.0, 0.0, 0.0, 100.0};  // corners in any order
  EXPECT_DOUBLE_EQ(fit_to_area_scale(wide, 1, 1, 200.0, 287.0), 2.0);
  EXPECT_DOUBLE_EQ(fit_to_area_scale(wide, 2, 1, 200.0, 287.0), 1.0);
  const double tall[4] = {0.0, 0.0, 100.0, 574.0};
  EXPECT_DOUBLE_EQ(fit_to_area_scale(tall, 1, 1, 200.0, 287.0), 2.0);
  EXPECT_DOUBLE_EQ(fit_to_area_scale(tall, 1, 2, 200.0, 287.0), 1.0);
  double x = -1.0, y = -1.0;
  centred_offsets(wide, 2.0, 200.0, 287.0, x, y);
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, (287.0 - 50.0) / 2);
  centred_offsets(wide, 0.0, 200.0, 287.0, x, y);
  EXPECT_DOUBLE_EQ(x, 0.0) << "no scale leaves the offsets";
}

// "1:50" then inches: 50 drawing units a millimetre are 1270 an inch, and the
// choice becomes Custom; a paper value other than 1 is folded in first;
// values too small become 1 : 1; Fit to page stays.
TEST(ScaleChoices, ChangingUnitsConvertsTheCustomValues) {
  struct Case {
    int32_t to_inches;
    double paper, drawing;
    int32_t choice;
    double paper_after, drawing_after;
    int32_t choice_after;
  };
  const double inch = double(25.4f);
  const Case cases[] = {
      {1, 1.0, 50.0, 11, 1.0, 50.0 * inch, 0},
      {0, 1.0, 1270.0, 0, 1.0, 1270.0 / inch, 0},
      {1, 2.0, 100.0, 0, 1.0, 50.0 * inch, 0},
      {1, 0.0, 100.0, 5, 1.0, 1.0, 0},
      {1, 1.0, 3.0, 1, 1.0, 3.0 * inch, 1},
  };
  for (const Case& c : cases) {
    double paper = c.paper, drawing = c.drawing;
    int32_t choice = c.choice;
    convert_custom_scale(c.to_inches, paper, drawing, choice);
    EXPECT_DOUBLE_EQ(paper, c.paper_after) << c.drawing;
    EXPECT_DOUBLE_EQ(drawing, c.drawing_after) << c.drawing;
    EXPECT_EQ(choice, c.choice_after) << c.drawing;
  }
}

}  // namespace
