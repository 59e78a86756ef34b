/*
 * Checks the date, handle and arc helpers against worked values, then the plot style table reader.
 * The reader's input is written as plain text and packed by ctb() into the compressed form, so no
 * table file is needed on disk.
 */
#include "dwgkit/utilities.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "dwgkit/plot_styles.h"

namespace dwgkit {
namespace {

TEST(Utilities, JulianDates) {
  // The fraction comes to 79114999.968 ms, so rounding to whole milliseconds gives 35 seconds
  // where cutting it off would give 34.
  CalendarDate d = julian_to_calendar(2451544.91568287);
  EXPECT_EQ(d.year, 1999);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 31);
  EXPECT_EQ(d.hour, 21);
  EXPECT_EQ(d.minute, 58);
  EXPECT_EQ(d.second, 35);
  // NaN fails both range comparisons, so the negated test in julian_to_calendar sends it to 1990
  // with the others.
  for (double empty : {0.0, -5.0, 1e300, std::nan("")}) {
    CalendarDate e = julian_to_calendar(empty);
    EXPECT_EQ(e.year, 1990);
    EXPECT_EQ(e.month, 1);
    EXPECT_EQ(e.day, 1);
    EXPECT_EQ(e.hour, 0);
  }
  CalendarDate leap{2024, 2, 29, 23, 59, 59, 500};
  // A double of this size steps by about 0.04 ms, fine enough to bring the 500 ms back.
  double j = calendar_to_julian(leap);
  CalendarDate back = julian_to_calendar(j);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.second, 59);
  EXPECT_EQ(back.millisecond, 500);
  EXPECT_EQ(calendar_to_julian(CalendarDate{}), 2447893.0);
}

TEST(Utilities, HandlesFromHexText) {
  Handle h = 99;
  ASSERT_TRUE(handle_from_hex("1F", h));
  EXPECT_EQ(h, 0x1Fu);
  uint8_t b[8];
  handle_to_bytes(h, b);
  EXPECT_EQ(b[7], 0x1F);
  EXPECT_EQ(b[0], 0);
  ASSERT_TRUE(handle_from_hex("FFFFFFFFFFFFFFFF", h));
  EXPECT_EQ(h, ~Handle(0));
  EXPECT_FALSE(handle_from_hex("1G", h));
  // h held all ones before, so this shows that a refused text clears it.
  EXPECT_EQ(h, 0u);
  EXPECT_FALSE(handle_from_hex("10000000000000000", h));  // more than 8 bytes
  EXPECT_FALSE(handle_from_hex("", h));
  EXPECT_EQ(handle_to_hex(0x2AB), "2AB");
}

TEST(Utilities, ArcFromChord) {
  // r = 0 marks a case whose centre isn't compared. In the first case the chord is 1.414 and the
  // sine of half the angle 0.707, so the radius is 1.414 / (2 * 0.707) = 1.
  struct Case {
    double x1, y1, x2, y2, angle, cx, cy, r;
  } cases[] = {
      {1, 0, 0, 1, M_PI / 2, 0, 0, 1},    // a quarter counter-clockwise about the origin
      {1, 0, 0, 1, -M_PI / 2, 1, 1, 1},   // clockwise: the centre on the other side
      {0, 0, 2, 0, M_PI, 1, 0, 1},        // half a turn: the centre is the midpoint
      {1, 0, 1, 0.0001, 1.5 * M_PI, 0, 0, 0},  // three quarters: checked by radius below
  };
  for (const Case& c : cases) {
    double cx, cy, r;
    ASSERT_TRUE(arc_from_chord(c.x1, c.y1, c.x2, c.y2, c.angle, cx, cy, r));
    // Both ends lie on the circle.
    EXPECT_NEAR(std::hypot(c.x1 - cx, c.y1 - cy), r, 1e-9);
    EXPECT_NEAR(std::hypot(c.x2 - cx, c.y2 - cy), r, 1e-9);
    if (c.r > 0) {
      EXPECT_NEAR(cx, c.cx, 1e-12);
      EXPECT_NEAR(cy, c.cy, 1e-12);
      EXPECT_NEAR(r, c.r, 1e-12);
    }
  }
  double cx, cy, r;
  EXPECT_FALSE(arc_from_chord(1, 1, 1, 1, 1, cx, cy, r));
  EXPECT_FALSE(arc_from_chord(0, 0, 1, 0, 0, cx, cy, r));
}

// compress changes size from the room given to the bytes used, hence the second resize. The
// header's 48 characters are filled up with zero bytes to 60, and the zlib stream starts right
// after.
std::string ctb(const std::string& text) {
  uLongf size = compressBound(uLong(text.size()));
  std::string body(size, '\0');
  compress(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
  body.resize(size);
  std::string header = "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec";
  header.resize(60, '\0');
  return header + body;
}

// Entry 0 is colour 1, so keys are one below the colour. Its lineweight=5 picks 5=0.15 from the
// custom table; a colour without an entry, such as 100, has index 0.
TEST(PlotStyles, LineWeightsByColour) {
  std::string text =
      "description=\"test\n"
      "aci_table_available=TRUE\n"
      "plot_style{\n"
      " 0{\n  name=\"Color_1\n  lineweight=5\n }\n"
      " 1{\n  name=\"Color_2\n  lineweight=0\n }\n"
      " 254{\n  name=\"Color_255\n  lineweight=3\n }\n"
      "}\n"
      "custom_lineweight_table{\n 0=0.00\n 1=0.05\n 2=0.09\n 3=0.10\n 4=0.13\n 5=0.15\n}\n";
  text += '\0';
  PlotStyleTable t;
  std::string error;
  ASSERT_TRUE(parse_plot_style_table(ctb(text), t, error)) << error;
  EXPECT_EQ(t.lineweight_index[1], 5);
  EXPECT_DOUBLE_EQ(t.lineweight_mm[1], 0.15);
  EXPECT_EQ(t.lineweight_index[2], 0);
  EXPECT_EQ(t.lineweight_mm[2], 0.0);
  EXPECT_DOUBLE_EQ(t.lineweight_mm[255], 0.10);
  EXPECT_EQ(t.lineweight_index[100], 0);
}

TEST(PlotStyles, DamagedTablesAreRefused) {
  PlotStyleTable t;
  std::string error;
  EXPECT_FALSE(parse_plot_style_table("hello", t, error));
  std::string good = ctb("plot_style{\n 0{\n  lineweight=1\n }\n}\n");
  // Cuts off the 4-byte checksum that ends a zlib stream and 2 bytes before it, so unpacking can't
  // finish.
  EXPECT_FALSE(parse_plot_style_table(good.substr(0, good.size() - 6), t, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(load_plot_style_table("/tmp/no/such.ctb", t, error));
  // An index beyond the weight table gives no weight.
  ASSERT_TRUE(parse_plot_style_table(ctb("plot_style{\n 0{\n  lineweight=40\n }\n}\n"), t, error));
  EXPECT_EQ(t.lineweight_mm[1], 0.0);
}

}  // namespace
}  // namespace dwgkit
