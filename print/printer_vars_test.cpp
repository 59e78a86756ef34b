#include <gtest/gtest.h>

#include <tuple>

#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "print/print_state.h"
#include "views/upcalls.h"
#include "views/view_commands.h"

namespace {

class PrinterVars : public ::testing::Test {
 protected:
  void SetUp() override { start_empty_database(); }
  void TearDown() override {
    XJPRNT.printing = 0;
    XJNOCH = XjNochBlock{};
    inside_window_flag() = 0;
    end_empty_database();
  }
  static void set_switches(int32_t fixed, int32_t clip_on, int32_t never) {
    XJNOCH.range_fixed = fixed;
    inside_window_flag() = clip_on;
    XJNOCH.never_clip = never;
  }
  static std::tuple<int32_t, int32_t, int32_t> switches() {
    return {XJNOCH.range_fixed, inside_window_flag(), XJNOCH.never_clip};
  }
};

// While printing, the store frees the fixed range and marks the drawing
// inside the window; outside a print it only keeps copies. Either way the
// restore gives back exactly what was stored.
TEST_F(PrinterVars, StoreFreesTheRangeOnlyWhilePrintingAndRestoreGivesItBack) {
  struct Case {
    int32_t printing;
    std::tuple<int32_t, int32_t, int32_t> before, during;
  };
  for (const Case& c : {Case{1, {1, 0, 1}, {0, 1, 1}}, Case{1, {1, 0, 0}, {0, 1, 0}},
                        Case{0, {1, 0, 1}, {1, 0, 1}}, Case{0, {0, 1, 0}, {0, 1, 0}}}) {
    XJPRNT.printing = c.printing;
    std::apply(set_switches, c.before);
    STORE_PRINTER_VARS();
    EXPECT_EQ(switches(), c.during) << "printing " << c.printing;
    set_switches(7, 7, 7);
    RESTORE_PRINTER_VARS();
    EXPECT_EQ(switches(), c.before) << "printing " << c.printing;
  }
}

// A Zoom All made in the middle of a print leaves the print range's switches
// as the print had set them.
TEST_F(PrinterVars, ZoomAllDuringAPrintKeepsThePrintRangeSwitches) {
  build::line(build::point(0.0, 0.0), build::point(100.0, 50.0));
  XJPRNT.printing = 1;
  set_switches(1, 0, 1);
  ZOOM_ALL();
  EXPECT_EQ(switches(), std::make_tuple(1, 0, 1));
}

}  // namespace
