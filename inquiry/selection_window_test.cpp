// The selection window tests: entities against the whole drawing, the
// selection list, the window rectangle and a refining polygon.
#include "inquiry/selection_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/layer_states.h"
#include "database/selection_range.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/paged_store.h"
#include "views/fakes/app_fakes.h"
#include "views/text_search.h"

namespace {

// Tests entities and points against the selection state in XJRANG, which the tests set directly.
// SetUp starts an empty database and puts XJRANG in window mode over 0..10 by 0..10; a test then
// changes the window, adds a polygon, fills the selection list or takes the whole drawing, and
// asks KENTOT through test(). The last two tests reach the same state through the text search,
// where INIT_TEXT_SEARCH has to set the window before DO_SEARCH_DRAWING walks the texts.
class SelectionWindow : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    start_empty_database();
    reset_text_store();
    XJRANG = XjRangBlock{};
    window(0, 0, 10, 10);
  }
  void TearDown() override {
    // The list goes first: its handle lies in XJRANG and would be lost when the block is
    // overwritten.
    parray_free(XJRANG.selection_list);
    XJRANG = XjRangBlock{};
    free_text_store();
    end_empty_database();
    KernelTest::TearDown();
  }
  // The window x0..x1 by y0..y1 in window mode, no polygon.
  static void window(double x0, double y0, double x1, double y1) {
    // The order is x max, x min, y max, y min, as outside_window reads them; swapped pairs would
    // put every point outside.
    const double e[6] = {x1, x0, y1, y0, 0, 0};
    std::copy(e, e + 6, XJRANG.extents);
    XJRANG.corner_count = 0;
    XJRANG.whole_drawing = 0;
    // It must be negative: from 0 up KENTOT asks the list instead of the window, and OUTSI3 calls
    // every point outside.
    XJRANG.selection_count = -1;
  }
  // The caller repeats the first vertex as the last, because outside_polygon tests only the edges
  // between successive vertices and doesn't close the ring. The window's rectangle stays as it was
  // and still makes the first rejection for entities.
  static void polygon(std::initializer_list<std::pair<double, double>> vertices) {
    int32_t i = 0;
    for (const auto& v : vertices) {
      XJRANG.corner[i][0] = v.first;
      XJRANG.corner[i][1] = v.second;
      XJRANG.corner[i][2] = 0.0;
      ++i;
    }
    XJRANG.corner_count = i;
  }
  static int32_t line(double x1, double y1, double x2, double y2) {
    return build::line(build::point(x1, y1), build::point(x2, y2));
  }
  // A text whose stored extents are x0..x1 by y0..y1.
  static int32_t text_over(double x0, double y0, double x1, double y1) {
    const int32_t n = build::symbol(kCodeText, "T");
    int32_t m = n;
    // GSTSTR loads the symbol into the shared XJTEXT record; the extents are changed there and
    // reach the store only with PSTSTR.
    GSTSTR(m);
    const double e[6] = {x1, x0, y1, y0, 0, 0};
    for (int32_t i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, e[i]);
    PSTSTR(m);
    return n;
  }
  // KENTOT takes references; the by-value parameters here let the tests pass literals.
  static int32_t test(int32_t kind, int32_t n) { return KENTOT(kind, n); }
  static void set_layer_shown(int32_t layer, int32_t on) {
    int32_t l = layer, state = on;
    IDX_ACTIVATE_LAY(l, state);
  }
};

TEST_F(SelectionWindow, LinesAreInsideOutsideOrCrossingByTheirEnds) {
  const int32_t inside = line(1, 1, 9, 9);
  // One end in and one out: the two OUTSI3 results add up to 1, which is crossing.
  const int32_t one_out = line(5, 5, 15, 5);
  // The bounds don't reject it, since its ends lie beyond different sides, but both ends are out,
  // so the sum of 2 makes it outside although it runs through the window.
  const int32_t across = line(-5, 5, 15, 5);  // both ends out on opposite sides
  const int32_t beside = line(11, 1, 12, 9);
  EXPECT_EQ(test(2, inside), 0);
  EXPECT_EQ(test(2, one_out), 2);
  EXPECT_EQ(test(2, across), 1);
  EXPECT_EQ(test(2, beside), 1);
  set_layer_shown(1, 0);
  EXPECT_EQ(test(2, inside), -1) << "on a layer that is off";
  set_layer_shown(1, 1);
  EXPECT_EQ(test(2, 99), -1) << "no such line";
}

TEST_F(SelectionWindow, SymbolsAreTestedByTheirExtentsOrElseTheirInsertionPoint) {
  const int32_t inside = text_over(2, 2, 4, 3);
  const int32_t straddling = text_over(8, 2, 12, 3);
  const int32_t outside = text_over(20, 2, 24, 3);
  // Its stored x max lies below kNoExtents, so the insertion point is tested instead. The origin
  // is inside 0..10, as the window's edges belong to it, and outside once the window starts at 1.
  const int32_t no_extents = build::symbol(kCodeText, "P");  // inserted at the origin
  for (int32_t kind : {5, 15, 75}) {
    EXPECT_EQ(test(kind, inside), 0) << kind;
    EXPECT_EQ(test(kind, straddling), 2) << kind;
    EXPECT_EQ(test(kind, outside), 1) << kind;
  }
  EXPECT_EQ(test(-5, inside), -1) << "kind -5 takes no texts";
  EXPECT_EQ(test(75, no_extents), 0);
  window(1, 1, 10, 10);
  EXPECT_EQ(test(75, no_extents), 1);
  // An unknown kind is refused before its activity is looked at, hence 1 and not -1.
  EXPECT_EQ(test(4, inside), 1) << "circles are not tested here";
}

TEST_F(SelectionWindow, TheWholeDrawingTakesEveryActiveEntity) {
  const int32_t far = text_over(200, 200, 210, 210);
  int32_t whole = 1;
  SET_WHOLDR(whole);
  // The count goes from -1 to 0, which means no list to KENTOT while the flag is set. OUTSI3 still
  // calls every point outside at 0; OUTSI2 looks at the flag alone.
  EXPECT_EQ(XJRANG.selection_count, 0);
  EXPECT_EQ(test(75, far), 0);
  int32_t n = far;
  GSTSTR(n);
  // A negated code makes the symbol inactive, and KENTOT checks that before the whole-drawing
  // flag.
  XJTEXT.rec.word(symbol_word::kCode) = -kCodeText;
  PSTSTR(n);
  EXPECT_EQ(test(75, far), -1);
  double u = 500, v = 500;
  EXPECT_EQ(OUTSI2(u, v), 0);
}

TEST_F(SelectionWindow, AListInForceDecidesByMembershipAndEveryPointIsOutside) {
  for (int32_t i = 0; i < 6; ++i) line(1, 1, 2, 2);
  for (int32_t i = 0; i < 7; ++i) build::curve({});
  for (int32_t i = 0; i < 2; ++i) build::plane();
  int32_t element = 4, per_page = 1024, status = 0;
  parray_create(XJRANG.selection_list, element, per_page, status);
  // A line's id is its plain number; curves and planes add their base, so equal numbers of
  // different kinds stay apart.
  const int32_t ids[] = {5, kCurveIdBase + 7, kPlaneIdBase + 2};
  for (int32_t i = 1; i <= 3; ++i) {
    int32_t id = ids[i - 1];
    ilist_put(XJRANG.selection_list, i, id);
  }
  XJRANG.selection_count = 3;
  EXPECT_EQ(test(3, 7), 0);
  EXPECT_EQ(test(6, 2), 0);
  EXPECT_EQ(test(2, 5), 0);
  EXPECT_EQ(test(2, 6), 1) << "an active line off the list, wherever it lies";
  EXPECT_EQ(test(3, 7), 0) << "found again after the search moved on";
  EXPECT_EQ(selection_list_count(), 3);
  EXPECT_EQ(selection_list_entry(2), kCurveIdBase + 7);
  int32_t kind = 2, n = 6;
  EXPECT_EQ(KENTOT_X(kind, n), 1) << "the window ignores the list, and every point is outside";
  double x = 1, y = 1, z = 0;
  EXPECT_EQ(OUTSI3(x, y, z), 1);
}

TEST_F(SelectionWindow, TheDatabaseClearPutsTheWindowBackInCharge) {
  const int32_t inside = line(1, 1, 2, 2), outside = line(20, 20, 30, 30);
  int32_t element = 4, per_page = 1024, status = 0;
  parray_create(XJRANG.selection_list, element, per_page, status);
  int32_t first = 1, id = outside;
  ilist_put(XJRANG.selection_list, first, id);
  XJRANG.selection_count = 1;
  ASSERT_EQ(test(2, inside), 1);
  ASSERT_EQ(test(2, outside), 0);
  // Only the count changes; the list stays allocated until TearDown frees it.
  reset_selection_window_state();
  EXPECT_EQ(XJRANG.selection_count, -1);
  EXPECT_EQ(selection_list_count(), 0);
  EXPECT_EQ(test(2, inside), 0) << "the window decides, not the list of the drawing before";
  EXPECT_EQ(test(2, outside), 1);
  double x = 1, y = 1, z = 0;
  EXPECT_EQ(OUTSI3(x, y, z), 0) << "points are tested again";
}

TEST_F(SelectionWindow, APolygonRefinesTheWindow) {
  // A diamond inside the bounds 0..10 (first vertex repeated as the last).
  polygon({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}});
  struct Case {
    double u, v;
    int32_t expected;
  };
  // Inside means an odd number of edges crossed to the right. From (1, 1) the diamond's edges are
  // met at x = 6 and x = 4, two crossings, so it is outside; from (5, 9.5) only the one at x = 5.5
  // counts, as the other lies at 4.5.
  const Case cases[] = {{5, 5, 0}, {1, 1, 1}, {9, 9, 1}, {5, 0, 1} /* on a vertex */,
                        {7.5, 2.5, 0} /* on an edge, counted crossed */, {5, 9.5, 0}};
  for (const Case& c : cases) {
    double u = c.u, v = c.v;
    EXPECT_EQ(OUTSI2(u, v), c.expected) << c.u << "," << c.v;
  }
  EXPECT_EQ(test(75, text_over(4, 4, 6, 6)), 0);
  EXPECT_EQ(test(75, text_over(0.5, 0.5, 2, 2)), 2) << "a corner outside the diamond";
  const int32_t p1 = build::point(5, 5), p2 = build::point(1, 1);
  // The repeated p1 exercises the skipping of repeats; p2 at (1, 1) is the vertex that decides.
  const int32_t curve = build::curve({p1, p1, p2});
  int32_t c = curve;
  GSTCUR(c);
  // Extents of 1..5 lie wholly within the window's bounds, so the rectangle settles nothing and
  // the vertices are tested.
  const double e[6] = {5, 1, 5, 1, 0, 0};
  for (int32_t i = 0; i < 6; ++i) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * i, e[i]);
  PSTCUR(c);
  EXPECT_EQ(test(3, curve), 2) << "its vertex (1, 1) lies outside the diamond";
  // A separator vertex skips the edges on either side of it: the square's
  // right edge is no longer crossed.
  polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  double u = 5, v = 5;
  EXPECT_EQ(OUTSI2(u, v), 0);
  // From (5, 5) the only edge crossed in the closed square is the right one, at x = 10. With the
  // separator in its middle no crossing is left, and an even count is outside.
  polygon({{0, 0}, {10, 0}, {kPolygonSeparator, 5}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_EQ(OUTSI2(u, v), 1);
}

// Find Text's window: with Screen Only the view (texts reaching beyond it are
// skipped), else the whole drawing; texts hidden by their layer or made
// inactive are never found.
TEST_F(SelectionWindow, FindTextSearchesTheViewOrTheWholeDrawingForShownTextsOnly) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t current = 0;
  OPWIN(x1, y1, x2, y2, current);
  const double left = std::min(x1, x2), right = std::max(x1, x2), bottom = std::min(y1, y2), top = std::max(y1, y2);
  const double mid = (bottom + top) / 2.0;
  // The texts are 2 high and start at mid, so in a view at least 4 high only their x range, layer
  // or activity decides.
  auto valve = [&](double from, double to, int32_t layer = 1) {
    const int32_t n = text_over(from, mid, to, mid + 2);
    int32_t m = n;
    GSTSTR(m);
    XJTEXT.rec.word(symbol_word::kLayer) = layer;
    PSTSTR(m);
    return n;
  };
  const int32_t inside = valve(left + 1, left + 5);
  valve(right - 2, right + 2);             // partly outside the view
  valve(left + 1, left + 5, 2);            // on a layer that is off
  const int32_t inactive = valve(left + 1, left + 5);
  valve(right + 100, right + 110);         // far outside
  int32_t layer = 2, off = 0;
  IDX_ACTIVATE_LAY(layer, off);
  int32_t n = inactive;
  GSTSTR(n);
  XJTEXT.rec.word(symbol_word::kCode) = -kCodeText;
  PSTSTR(n);
  views_app_fake = ViewsAppFake{};
  // text_over gives its texts the string "T", so all of them match and the count depends on
  // window, layer and activity alone.
  views_app_fake.search = "T";
  auto search = [](int32_t screen_only) {
    int32_t screen = screen_only, from_end = 0, was_active = 0, count = 0;
    INIT_TEXT_SEARCH(screen, from_end, was_active);
    DO_SEARCH_DRAWING(count);
    return count;
  };
  EXPECT_EQ(search(1), 1);
  EXPECT_EQ(text_search.first, inside);
  EXPECT_EQ(text_search.last, inside);
  // The text inside, the one partly outside and the far one; the hidden and the inactive text stay
  // out in both searches.
  EXPECT_EQ(search(0), 3) << "the whole drawing takes every shown, active text";
  EXPECT_EQ(search(1), 1) << "the view again after the whole drawing";
}

// On a view turned by a plan rotation the search window is the turned view
// itself: a text in a corner of its bounding box lies outside it.
TEST_F(SelectionWindow, FindTextOnATurnedViewSearchesTheTurnedViewItself) {
  rotate(M_PI / 6.0);
  int32_t view = 1;
  SELVP(view);
  // The bounds of the turned view, taken over its four corners; they are larger than the view and
  // hold areas it doesn't show.
  double lo_x = 1e30, lo_y = 1e30, hi_x = -1e30, hi_y = -1e30;
  for (auto [ix, iy] : {std::pair{0, 0}, {XJMCDP.IVWID, 0}, {0, XJMCDP.IVHGT}, {XJMCDP.IVWID, XJMCDP.IVHGT}}) {
    double x = 0, y = 0;
    ZCNIXY(ix, iy, x, y);
    lo_x = std::min(lo_x, x), lo_y = std::min(lo_y, y), hi_x = std::max(hi_x, x), hi_y = std::max(hi_y, y);
  }
  const double cx = (lo_x + hi_x) / 2.0, cy = (lo_y + hi_y) / 2.0;
  const int32_t middle = text_over(cx - 1, cy - 1, cx + 1, cy + 1);
  text_over(lo_x + 0.5, lo_y + 0.5, lo_x + 1.5, lo_y + 1.5);  // a corner of the bounds
  text_over(hi_x - 1.5, lo_y + 0.5, hi_x - 0.5, lo_y + 1.5);
  // Texts just inside the view's corners (a fifth of the way to its middle).
  std::vector<int32_t> near_corners;
  for (auto [ix, iy] : {std::pair{0, 0}, {XJMCDP.IVWID, 0}, {0, XJMCDP.IVHGT}, {XJMCDP.IVWID, XJMCDP.IVHGT}}) {
    double x = 0, y = 0;
    ZCNIXY(ix, iy, x, y);
    // Moved inwards so that the whole text fits in the turned view; a search polygon that is too
    // small would miss some of them.
    x += (cx - x) / 5.0, y += (cy - y) / 5.0;
    near_corners.push_back(text_over(x - 0.5, y - 0.5, x + 0.5, y + 0.5));
  }
  views_app_fake = ViewsAppFake{};
  views_app_fake.search = "T";
  int32_t screen = 1, from_end = 0, was_active = 0, count = 0;
  INIT_TEXT_SEARCH(screen, from_end, was_active);
  EXPECT_EQ(XJRANG.corner_count, 5) << "the turned view is tested as a polygon";
  DO_SEARCH_DRAWING(count);
  rotate(0.0);
  // A search of the plain bounds would also take the two texts in their corners and count 7.
  EXPECT_EQ(count, 5) << "the middle and the four texts near the corners";
  EXPECT_EQ(text_search.first, middle);
  EXPECT_EQ(text_search.last, near_corners.back());
}

}  // namespace
