// Numbers as text: feet and inches with reduced binary fractions, decimals in
// a 16-wide field, the choice between them by units and mode, and the
// engine's slot-based forms.
#include "documents/value_format.h"

#include <gtest/gtest.h>

#include "documents/preferences.h"
#include "runtime/string_slots.h"

namespace {

TEST(ValueFormat, FeetAndInchesRoundCarryAndReduce) {
  const struct {
    double inches;
    int32_t bits;
    const char* text;
  } cases[] = {
      {12.5, 4, " 1'-0 1/2\""},     // 8/16 reduced to 1/2
      {11.99, 4, " 1'-0\""},        // the rounding carries into the feet
      {-30, 0, "-2'-6\""},
      {0, 3, " 0'-0\""},
      {27.375, 3, " 2'-3 3/8\""},
      {27.375, 1, " 2'-3 1/2\""},   // 0.375 to the nearest half
      {27.375, 0, " 2'-3\""},
      {5.99, 1, " 0'-6\""},         // the fraction rounds up into the inches
      {-0.0625, 4, "-0'-0 1/16\""},  // sign, then the fraction alone
      {12.5, 20, " 1'-0 1/2\""},    // precision past the list is the finest entry
  };
  for (const auto& c : cases) EXPECT_EQ(format_feet_inch(c.inches, c.bits), c.text) << c.inches << " " << c.bits;
}

TEST(ValueFormat, RealsFillSixteenColumnsUnlessStripped) {
  EXPECT_EQ(format_real(3.14159, 0, 2), "            3.14");
  EXPECT_EQ(format_real(3.14159, 1, 2), "3.14");
  EXPECT_EQ(format_real(-2, 1, 0), "-2");
  EXPECT_EQ(format_real(1e20, 1, 4), "100000000000000000000.0000");  // wider than the field: nothing cut
  EXPECT_EQ(format_point(0, 0, 0, 1, 2), "0.00,0.00,0.00");
  EXPECT_EQ(format_point(1.5, 2, 7, 0, 2), "1.50,2.00");
}

TEST(ValueFormat, UnitsAndModeChooseTheForm) {
  const UnitsPreference decimal{1, 3, 0}, arch{0, 2, 0}, arch_coords{0, 2, 1}, odd{7, 2, 0};
  const struct {
    UnitsPreference units;
    int32_t mode;
    const char* text;
  } cases[] = {
      {decimal, kFormatDistance, "30.250"},
      {decimal, kFormatCoordinate, "30.250"},
      {arch, kFormatDistance, " 2'-6 1/4\""},
      {arch, kFormatCoordinate, "30.25"},  // coordinates stay decimal without "ArchCoords"
      {arch_coords, kFormatCoordinate, " 2'-6 1/4\""},
      {arch_coords, kFormatDecimal, "30.25"},
      {odd, kFormatDistance, "30.25"},  // an unknown units type is decimal
  };
  for (const auto& c : cases) EXPECT_EQ(format_value(30.25, c.mode, 1, c.units), c.text) << c.mode;
}

TEST(ValueFormat, EngineFormsUseTheUserUnitsAndTheSlots) {
  const ViewerPrefs kept = viewer_prefs;
  viewer_prefs = ViewerPrefs{};
  double value = 30.25;
  int32_t mode = kFormatDistance, strip = 1;
  format_coordinate(value, mode, strip);  // the defaults: decimal, 4 decimals
  EXPECT_EQ(get_cstring(4), "30.2500");
  viewer_prefs.units_type = 0;
  viewer_prefs.units_precision = 2;
  format_coordinate(value, mode, strip);
  EXPECT_EQ(get_cstring(4), " 2'-6 1/4\"");
  EXPECT_EQ(cstring_len(4), 10);
  viewer_prefs = kept;

  double x = 0, y = 0;
  put_cstring(1, "100, 50.5");
  EXPECT_EQ(parse_two_reals(x, y), 1);
  EXPECT_DOUBLE_EQ(x, 100);
  EXPECT_DOUBLE_EQ(y, 50.5);
  put_cstring(1, "100");
  x = y = -1;
  EXPECT_EQ(parse_two_reals(x, y), 0);
  EXPECT_EQ(x, -1);
  put_cstring(1, "012 abc");
  EXPECT_EQ(parse_two_reals(x, y), 0);
}

}  // namespace
