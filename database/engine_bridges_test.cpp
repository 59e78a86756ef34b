/*
 * Checks the bridges with a fake reader and a string slot set by hand, and the date parser with
 * plain texts. Several output texts start with old contents, so leftovers would show.
 */
#include "database/engine_bridges.h"

#include <gtest/gtest.h>

#include "database/fakes/dwgread_fakes.h"
#include "runtime/string_slots.h"

namespace {

TEST(EngineBridges, FileNameComesFromSlotOneOrIsBlank) {
  put_cstring(1, "/d/plan.dwg");
  FixedText<256> name("left over");
  int32_t n = -1;
  DB_GET_FNAME(name, n);
  EXPECT_EQ(n, 11);
  EXPECT_EQ(name.ref().str(), "/d/plan.dwg");
  put_cstring(1, "");
  DB_GET_FNAME(name, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(name.ref().str(), "");
}

TEST(EngineBridges, ReaderTextsAreBlankedAndCut) {
  // The fake is global; resetting it drops what an earlier test left.
  dwgread_fake = DwgreadFake{};
  dwgread_fake.text = "LONGUCSNAME";
  dwgread_fake.len = 11;
  dwgread_fake.status = 1;
  // Element 3 of the fake's points is expected as the first x-axis value.
  dwgread_fake.point[3] = 1.0;
  FixedText<8> ucs("old");
  double origin[3], x_axis[3], y_axis[3];
  int32_t n = 0, status = 0;
  GETDXF_UCS(ucs, n, origin, x_axis, y_axis, status);
  EXPECT_EQ(ucs.ref().str(), "LONGUCSN");
  EXPECT_EQ(n, 8);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(x_axis[0], 1.0);

  dwgread_fake.len = -1;
  FixedText<256> value("old value");
  GETDXF_ATTRIB_VALUE(value, n);
  EXPECT_EQ(value.ref().str(), "");
  EXPECT_EQ(n, 1);

  dwgread_fake.text = "Layer1";
  dwgread_fake.len = 0;  // below 1: blank name
  FixedText<56> layer("old");
  int32_t number = 3, colour, ltype, state, weight, current;
  // Element 2 of the numbers must arrive as state even though the name is blank.
  dwgread_fake.numbers[2] = 9;
  GETDXF_LAYER(layer, n, number, colour, ltype, state, weight, current);
  EXPECT_EQ(layer.ref().str(), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(state, 9);

  dwgread_fake.text = "Xref door";
  dwgread_fake.len = 9;
  FixedText<256> block;
  int32_t item = 117, which = 4;
  GETDXF_DF3NAME(block, n, item, which, status);
  EXPECT_EQ(block.ref().str(), "Xref door");
  EXPECT_EQ(status, 0);
}

// Each part is read on its own: with the month Foo, month is 13 but year 20 and day 12 still come
// out. Five characters are too few for any part.
TEST(EngineBridges, DateFromTheClockText) {
  struct Case {
    const char* text;
    int32_t year, month, day;
  } cases[] = {{"Mon Mar  7 10:00:00 2011", 11, 3, 7},
               {"Fri Dec 25 23:59:59 2026", 26, 12, 25},
               {"Sat Foo 12 00:00:00 2020", 20, 13, 12},
               {"short", 99, 13, 0},
               {"", 99, 13, 0}};
  for (const Case& c : cases) {
    int32_t y = 0, m = 0, d = 0;
    date_from_clock_text(c.text, y, m, d);
    EXPECT_EQ(y, c.year) << c.text;
    EXPECT_EQ(m, c.month) << c.text;
    EXPECT_EQ(d, c.day) << c.text;
  }
}

}  // namespace
