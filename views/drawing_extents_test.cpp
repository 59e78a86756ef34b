// The range walk gives the answer of the walk before it only when it starts
// from the state that walk started from; any change in between that the
// walk reads makes it walk again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/add_points_lines.h"
#include "database/link_cells.h"
#include "database/record_stores.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "geometry/pick_tests.h"
#include "geometry/view_matrices.h"
#include "views/testing/view_fixture.h"
#include "views/zoom.h"

namespace {

// What a walk gives and leaves behind.
struct WalkOutcome {
  double ext[6];
  double drawing[6];
  XjCircBlock circle;
  XjCurvBlock curve;
  XjPlanBlock plane;
  XjTextBlock symbol;
  XjLlayBlock attributes;
  double corners[8][3];
  int32_t out_of_limit;

  static WalkOutcome of_walk() {
    WalkOutcome o;
    std::memset(static_cast<void*>(&o), 0, sizeof o);
    RECKRA(o.ext);
    std::memcpy(o.drawing, XJCONT.extents, sizeof o.drawing);
    std::memcpy(static_cast<void*>(&o.circle), &XJCIRC, sizeof o.circle);
    std::memcpy(static_cast<void*>(&o.curve), &XJCURV, sizeof o.curve);
    std::memcpy(static_cast<void*>(&o.plane), &XJPLAN, sizeof o.plane);
    std::memcpy(static_cast<void*>(&o.symbol), &XJTEXT, sizeof o.symbol);
    std::memcpy(static_cast<void*>(&o.attributes), &XJLLAY, sizeof o.attributes);
    std::memcpy(o.corners, pick_corners, sizeof o.corners);
    o.out_of_limit = out_of_limit_flag();
    return o;
  }
  bool operator==(const WalkOutcome& w) const { return std::memcmp(this, &w, sizeof *this) == 0; }
  bool same_extents(const WalkOutcome& w) const {
    return std::memcmp(ext, w.ext, sizeof ext) == 0 && std::memcmp(drawing, w.drawing, sizeof drawing) == 0;
  }
};

// The working records and marks a walk starts from, put back as they were.
struct WorkingState {
  XjCircBlock circle = XJCIRC;
  XjCurvBlock curve = XJCURV;
  XjPlanBlock plane = XJPLAN;
  XjTextBlock symbol = XJTEXT;
  XjLlayBlock attributes = XJLLAY;
  double corners[8][3];
  int32_t out_of_limit = out_of_limit_flag();
  WorkingState() { std::memcpy(corners, pick_corners, sizeof corners); }
  void put_back() const {
    XJCIRC = circle;
    XJCURV = curve;
    XJPLAN = plane;
    XJTEXT = symbol;
    XJLLAY = attributes;
    std::memcpy(pick_corners, corners, sizeof corners);
    out_of_limit_flag() = out_of_limit;
  }
};

class RangeWalk : public ViewTest {
 public:
  // Lines, a circle, a curve, a text and a point beyond the coordinate
  // limit; working records left on other entities than the walk leaves.
  void draw() {
    test_line(test_point(0.0, 0.0), test_point(40.0, 10.0));
    line_b = test_line(test_point(-5.0, 2.0), test_point(12.0, 30.0));
    circle = test_circle(test_point(20.0, 20.0), test_point(26.0, 20.0));
    test_circle(test_point(70.0, 40.0), test_point(71.0, 40.0));  // its box reaches above its points
    test_curve({test_point(1.0, 1.0), test_point(3.0, -8.0)});
    text = test_symbol(1);
    beyond = test_point(2e14, 1.0);
    // Point 2's list ends in a cell that has a successor already: a user
    // entered there is written into that cell alone.
    int32_t cell = 2, value = 0, next = 0;
    for (LPTBRK(cell, value, next); value != 0; LPTBRK(cell, value, next)) cell = next;
    int32_t zero = 0, spare = XJNEXT.next_cell;
    XJNEXT.next_cell += 1;
    LPTPCK(cell, zero, spare);
    int32_t one = 1;
    GSTCIR(one);
    GSTSTR(one);
    XJLLAY = XjLlayBlock{};
  }
  // A 3-D view: entity boxes are projected through the corners.
  static void turn_view() {
    XJM11.view_mode = 1;
    const double c = 0.8, s = 0.6;
    const double m[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(XJM11.view_matrix, m, sizeof m);
  }
  int32_t line_b = 0, circle = 0, text = 0, beyond = 0;
};

TEST_F(RangeWalk, AWalkFromTheStateTheWalkBeforeStartedFromGivesAndLeavesWhatThatWalkGaveAndLeft) {
  for (const bool in_3d : {false, true}) {
    if (in_3d) restart();
    draw();
    if (in_3d) turn_view();
    const WorkingState start;
    const WalkOutcome first = WalkOutcome::of_walk();
    EXPECT_EQ(first.out_of_limit, 1) << "the point beyond the limit marks it";
    EXPECT_EQ(first.ext[0] > first.ext[1], true);
    // Something else ran between the walks and loaded other records.
    int32_t two = 2;
    GSTCIR(two);
    start.put_back();
    const int32_t reused = plain_range_walks_reused();
    const WalkOutcome second = WalkOutcome::of_walk();
    EXPECT_EQ(plain_range_walks_reused(), reused + 1) << in_3d;
    EXPECT_TRUE(second == first) << in_3d;
    // From another state of the working records it walks, and a walk of the
    // same database gives the same extents.
    const WalkOutcome third = WalkOutcome::of_walk();
    EXPECT_EQ(plain_range_walks_reused(), reused + 1) << in_3d;
    EXPECT_TRUE(third.same_extents(first)) << in_3d;
  }
}

TEST_F(RangeWalk, AnyChangeTheWalkReadsMakesTheNextWalkWalkAgain) {
  // Each change but those of the working records and marks is made with
  // those put back as they were, so that the change alone is in the state.
  struct Case {
    const char* what;
    std::function<void(RangeWalk&)> change;
    bool answer_changes;
    bool of_working_state = false;
  };
  const auto moved = [](int32_t p, double x, double y) {
    double xyz[3] = {x, y, 0.0};
    PUTXYZ(p, xyz);
  };
  const std::vector<Case> cases = {
      {"a point moved", [&](RangeWalk&) { moved(1, -30.0, 0.0); }, true},
      {"a point of the paged part moved",
       [&](RangeWalk&) {
         moved(kPntStaticLast + 5, 500.0, 500.0);
         XJCONT.highest[kPoint - 1] = kPntStaticLast + 5;
       },
       true},
      {"a point moved by the same amount written again", [&](RangeWalk&) { moved(2, 40.0, 10.0); }, false},
      {"a line disabled", [](RangeWalk& t) { DISABLE_LINE(t.line_b); }, true},
      {"a line's attribute words stored",
       [](RangeWalk& t) {
         NSTLIN(t.line_b);
         PNSTLI(t.line_b);
       },
       false},
      {"the layer turned off", [](RangeWalk&) { XJLAY0.state_array[0] = 0; }, true},
      {"a circle's extents stored",
       [](RangeWalk& t) {
         XJCIRC.current = 0;
         GSTCIR(t.circle);
         XJCIRC.rec.set_dbl(circle_word::kExtents, 300.0);
         PSTCIR(t.circle);
       },
       true},
      {"a circle's record changed in its working buffer only",
       [](RangeWalk& t) {
         GSTCIR(t.circle);
         XJCIRC.rec.set_dbl(circle_word::kExtents, 300.0);
       },
       false, true},
      {"a text's extents stored",
       [](RangeWalk& t) {
         GSTSTR(t.text);
         XJTEXT.rec.set_dbl(symbol_word::kExtents, 250.0);
         XJTEXT.rec.set_dbl(symbol_word::kExtents + 2, 240.0);
         PSTSTR(t.text);
       },
       true},
      {"a user entered in a point's list", [](RangeWalk& t) { build::use(2, kCircleIdBase + t.circle); }, false},
      {"a user entered in the cell that ends a point's list",
       [](RangeWalk& t) {
         const int32_t next_cell = XJNEXT.next_cell;
         int32_t p = 2, ref = kCircleIdBase + t.circle;
         GSETXX(p, ref);
         ASSERT_EQ(XJNEXT.next_cell, next_cell) << "no cell taken";
       },
       false},
      {"the view turned", [](RangeWalk&) { turn_view(); }, true},
      {"the coordinate limit lowered", [](RangeWalk&) { XJCONT.coord_limit = 4.0; }, true},
      {"the range box switched on",
       [](RangeWalk&) {
         const double box[6] = {0.0, 10.0, 0.0, 10.0, -1.0, 1.0};
         std::memcpy(XJCONT.range_box, box, sizeof box);
         XJCONT.range_box_on = 1;
       },
       true},
      {"fewer circles counted", [](RangeWalk&) { XJCONT.highest[kCircle - 1] = 1; }, true},
      {"the points' limit lowered", [](RangeWalk&) { XJLIMT.limit[kPoint - 1] = 3; }, true},
      {"the cell counter moved", [](RangeWalk&) { XJNEXT.next_cell += 1; }, false},
      {"the out-of-limit mark cleared", [](RangeWalk&) { out_of_limit_flag() = 0; }, false, true},
      {"the stores made anew with the same drawing",
       [](RangeWalk& t) {
         end_empty_database();
         start_empty_database();
         t.draw();
       },
       false},
  };
  for (const Case& c : cases) {
    restart();
    draw();
    const WorkingState start;
    const WalkOutcome first = WalkOutcome::of_walk();
    start.put_back();
    c.change(*this);
    if (!c.of_working_state) start.put_back();
    const WorkingState changed;
    const int32_t reused = plain_range_walks_reused();
    const WalkOutcome second = WalkOutcome::of_walk();
    EXPECT_EQ(plain_range_walks_reused(), reused) << c.what;
    EXPECT_EQ(!second.same_extents(first), c.answer_changes) << c.what;
    // The walk again, from the changed state, answers as the one just made.
    changed.put_back();
    const WalkOutcome again = WalkOutcome::of_walk();
    EXPECT_EQ(plain_range_walks_reused(), reused + 1) << c.what;
    EXPECT_TRUE(again == second) << c.what;
  }
}

}  // namespace
