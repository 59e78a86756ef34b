/*
 * Checks GET_SAVE_IMAGE_RANGE against views, turns and stored windows that each test sets up
 * through the print engine fixture. The function reads and writes global blocks, so the tests put
 * the print source, the clip switches and the rotation into a known state before a call and look
 * at both the returned window and the globals afterwards.
 */
#include <gtest/gtest.h>

#include "database/testing/entity_builders.h"
#include "documents/upcalls.h"
#include "print/testing/print_engine_fixture.h"

namespace {

class SaveImageRange : public PrintEngineTest {};

// A quarter turn of the view marks the range turned whatever the range
// type, a half turn not.
TEST_F(SaveImageRange, TurnedForAQuarterTurnOfTheView) {
  build::line(build::point(-3.0, 2.0), build::point(7.0, 12.0));
  view(400, 200, 0.0, 0.0, 1.0);
  for (int32_t type = 0; type <= 4; ++type) {
    // The angle's sign is dropped and the value rounded to whole degrees before the comparison:
    // -90 counts as 90 and 270.2 as 270, both quarter turns.
    for (const auto& [angle, quarter] : {std::pair{90.0, 1}, {180.0, 0}, {-90.0, 1}, {270.2, 1}, {0.0, 0}}) {
      turn(angle, 0.0, 1.0);
      // Starting at -1 makes a call that never sets the flag fail, even where 0 is expected.
      int32_t range = type, extents = 1, turned = -1;
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GET_SAVE_IMAGE_RANGE(range, extents, x1, y1, x2, y2, turned);
      EXPECT_EQ(turned, quarter) << type << " " << angle;
    }
    // The angle alone must not count: ROTANG stays at 90 while IROT is 0.
    XJGROT.IROT = 0;
    XJGROT.ROTANG = 90.0;
    int32_t range = type, extents = 0, turned = -1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GET_SAVE_IMAGE_RANGE(range, extents, x1, y1, x2, y2, turned);
    EXPECT_EQ(turned, 0) << "no rotation in force, type " << type;
  }
}

// The window of each range type, sorted or as stored, and the clip
// switches that only a picked window sets; the print window stays.
TEST_F(SaveImageRange, WindowsOfEachRangeType) {
  build::line(build::point(-3.0, 2.0), build::point(7.0, 12.0));
  // The limits are stored as x max, x min, y max, y min, so these values are expected back as (0,
  // 0) to (420, 297).
  XJCONT.limits[0] = 420.0, XJCONT.limits[1] = 0.0, XJCONT.limits[2] = 297.0, XJCONT.limits[3] = 0.0;
  // At scale 2 the 400 by 200 view covers 200 by 100 drawing units from (10, 20), hence the
  // display window up to (210, 120).
  view(400, 200, 10.0, 20.0, 2.0);
  // The first corner is the larger one in both directions. Type 2 must swap the corners into
  // order, while type 4 must return them as they are.
  const double picked[4] = {50, 40, 10, 20};
  std::copy(picked, picked + 4, VWPRNT.stored_window);
  const double handed[4] = {1, 2, 3, 4};
  double h[4] = {handed[0], handed[1], handed[2], handed[3]};
  SET_SAVE_IMAGE_RANGE(h[0], h[1], h[2], h[3]);
  struct Case {
    const char* what;
    int32_t type, source;
    double window[4];
    int32_t switches;
  };
  const Case cases[] = {
      {"whole drawing", 0, 1, {-3, 2, 7, 12}, 0},
      {"display", 1, 1, {10, 20, 210, 120}, 0},
      {"window picked from top right to bottom left", 2, 1, {10, 20, 50, 40}, 1},
      {"limits", 3, 1, {0, 0, 420, 297}, 0},
      {"named view as stored", 4, 1, {50, 40, 10, 20}, 0},
      {"shaded view: the kept extents", 2, 11, {-3, 2, 7, 12}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Source 11 is handled before the range type, so the last case returns the extents and leaves
    // the switches alone although its type is 2.
    XJPRNT.print_source = c.source;
    // The call sets the switches but never clears them; without this reset the picked window's 1
    // would carry over into the cases after it.
    XJNOCH.range_fixed = 0;
    inside_window_flag() = 0;
    int32_t range = c.type, extents = 0, turned = -1;
    double w[4] = {};
    GET_SAVE_IMAGE_RANGE(range, extents, w[0], w[1], w[2], w[3], turned);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], c.window[i], 1e-9) << i;
    EXPECT_EQ(XJNOCH.range_fixed, c.switches);
    EXPECT_EQ(inside_window_flag(), c.switches);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(XJPRNT.print_window[i], handed[i]) << "handed over, kept";
  }
}

// The display range of a turned view spans the drawing points under the
// two view corners, sorted, and the view stays turned.
TEST_F(SaveImageRange, TheDisplayOfATurnedViewStaysTurned) {
  view(400, 200, 0.0, 0.0, 1.0);
  turn(90.0, 0.0, 1.0);
  double ax = 0, ay = 0, bx = 0, by = 0;
  int32_t zero = 0, w = 400, h = 200;
  ZCNIXY(zero, zero, ax, ay);
  ZCNIXY(w, h, bx, by);
  // Without a reversed pair of corners the comparisons below would pass even if nothing were
  // sorted.
  ASSERT_GT(ay, by) << "the corners come unsorted from a turned view";
  int32_t range = 1, extents = 0, turned = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GET_SAVE_IMAGE_RANGE(range, extents, x1, y1, x2, y2, turned);
  EXPECT_EQ(turned, 1);
  EXPECT_DOUBLE_EQ(x1, std::min(ax, bx));
  EXPECT_DOUBLE_EQ(y1, std::min(ay, by));
  EXPECT_DOUBLE_EQ(x2, std::max(ax, bx));
  EXPECT_DOUBLE_EQ(y2, std::max(ay, by));
  EXPECT_EQ(XJGROT.IROT, 1);
}

}  // namespace
