/*
 * Draws small planes into a simulated viewport and checks pixels, hatch segments and stored
 * extents. A test builds a plane record with a chosen fill word, then runs either the walker over
 * all plane numbers, which applies the pass, tag, opacity and window filters, or the drawer on one
 * plane, which bypasses them. The redraw state, the plane record buffer and the viewport are
 * shared globals, so the fixture resets the flags, and tests that draw more than once clear the
 * viewport where old pixels would mislead.
 */
#include "display/plane_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/fakes/markup_fakes.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/bulge_words.h"
#include "display/curves.h"
#include "display/fakes/display_services_fakes.h"
#include "display/plane_boundary.h"
#include "display/redraw.h"
#include "geometry/fakes/views_fakes_view.h"
#include "graphics/drag_capture.h"
#include "graphics/input_events.h"
#include "runtime/trace.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "display/testing/display_fixture.h"

namespace {

constexpr QRgb kRedFill = 0xff0000;

class PlaneDrawer : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    markup_fake.drawing_markups = 0;
    // The walker's filters read these globals: a has_wipeouts left set would hold back fill 14,
    // and a nonzero opaque_planes would stop polygon fills altogether.
    redraw_state = RedrawState{};
    XJDMOD.opaque_planes = 0;
    fake_device_world().linetypes_on = 1;  // pens in their own colours
    reset_pen_map();
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    redraw_state = RedrawState{};
    PipelineTest::TearDown();
  }
  static int32_t pt(double x, double y) { return test_point(x, y); }
  // A plane of pen 1 (red) over the vertex words with the fill code and
  // hatch pattern given.
  static int32_t plane(const std::vector<int32_t>& words, int32_t fill, int32_t pattern = 0) {
    const int32_t n = build::plane_over(words, 1 << 16, 1);
    int32_t n1 = n;
    GSTPLA(n1);
    // Fill code in the low half, pattern in the high half: fill 1 with pattern 5 gives 5 * 65536 +
    // 1 = 327681. The mask matters for negative codes, since the sign bits of -3 would otherwise
    // overwrite the pattern.
    XJPLAN.rec.word(plane_word::kFill) = static_cast<int32_t>((static_cast<uint32_t>(pattern) << 16) |
                                                              (static_cast<uint32_t>(fill) & 0xffff));
    PSTPLA(n1);
    return n;
  }
  // The square (x0, y0) .. (x1, y1) as a plane.
  static int32_t square(double x0, double y0, double x1, double y1, int32_t fill, int32_t pattern = 0) {
    return plane({pt(x0, y0), pt(x1, y0), pt(x1, y1), pt(x0, y1)}, fill, pattern);
  }
  // Expects an uninterrupted walk, so a test of a break has to call XJWPL itself.
  static void walk(int32_t tag = 0, int32_t wipeout = 0, int32_t highlight = 0) {
    int32_t first = 1, last = XJCONT.highest[kPlane - 1], stop = 0;
    XJWPL(first, last, stop, tag, wipeout, highlight);
    EXPECT_EQ(stop, 0);
  }
  // XJWP1 takes the colour mode by reference and may change it; the result is the value it leaves
  // behind.
  static int32_t draw(int32_t n, int32_t colour_mode = 0, int32_t raster = 0) {
    int32_t plane = n, stop = 0, fill_mode = 0;
    XJWP1(plane, raster, colour_mode, stop, fill_mode);
    return colour_mode;
  }
  static std::vector<std::string> trace() {
    std::vector<std::string> out;
    std::istringstream in(ctrace_capture_take());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static bool traced(const std::vector<std::string>& t, const std::string& prefix) {
    return std::any_of(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  // Counts the pixels that are not white, with both corners of the rectangle included.
  static int32_t coloured_in(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) n += at(x, y) != white() ? 1 : 0;
    return n;
  }
  // Reloads the shared record buffer. By index: 0 is the largest x, 1 the smallest x, 2 the
  // largest y and 3 the smallest y; each double takes two words, hence the step of 2.
  static double extent(int32_t n, int32_t i) {
    GSTPLA(n);
    return XJPLAN.rec.dbl(plane_word::kExtents + 2 * i);
  }
};

TEST_F(PlaneDrawer, ASolidFillCoversItsInsideInThePenColour) {
  square(10, 10, 30, 25, 1);
  walk();
  EXPECT_EQ(at(20, 17), kRedFill);
  EXPECT_EQ(at(11, 11), kRedFill);
  EXPECT_EQ(at(35, 17), white());
  EXPECT_EQ(at(20, 28), white());
  EXPECT_LT(extent(1, 0), -1e13) << "a drawn plane keeps the extents it had";
}

TEST_F(PlaneDrawer, ABulgeEdgeFillsAHalfDisc) {
  // The chord is 30 long, so the half circle has radius 15 about (25, 24) and reaches down to y =
  // 9. The point (12, 12) is about 17.7 from that centre, inside the arc's box but outside the
  // disc.
  const int32_t a = pt(10, 24), b = pt(40, 24);
  int32_t mode = 1, word = 0;
  double bulge = 1.0;
  CONV_BULGE(mode, bulge, word);
  plane({a, -b, word}, 1);
  walk();
  EXPECT_EQ(at(25, 12), kRedFill) << "the arc runs below the chord";
  EXPECT_EQ(at(25, 30), white());
  EXPECT_EQ(at(12, 12), white()) << "outside the disc";
}

// A filled plane whose extents were never set, with its corners above the
// view and its arc edge bulging down into it: the window test must not take
// the box of its corners alone. Drawn, it widens its extents by the arc, so
// the next redraw takes it too.
TEST_F(PlaneDrawer, AFilledPlaneWithUnsetExtentsIsDrawnWhereOnlyItsArcEntersTheView) {
  // Radius 52 about (32, 60), so the lowest point is y = 60 - 52 = 8, while both vertices lie at y
  // = 60, outside the view.
  const int32_t a = pt(-20, 60), b = pt(84, 60);
  int32_t mode = 1, word = 0;
  double bulge = 1.0;
  CONV_BULGE(mode, bulge, word);
  const int32_t n = plane({a, -b, word}, 1);
  ASSERT_LT(extent(n, 0), -1e13);
  walk();
  EXPECT_EQ(at(32, 20), kRedFill) << "the half disc reaches down to y = 8";
  EXPECT_EQ(at(32, 40), kRedFill);
  EXPECT_EQ(at(32, 4), white());
  // The arc is walked as a series of points, which need not hit its lowest point exactly, hence
  // the tolerance.
  EXPECT_NEAR(extent(n, 3), 8.0, 0.5) << "the arc widened the stored extents";
  EXPECT_GE(extent(n, 2), 60.0);
}

TEST_F(PlaneDrawer, FillWordZeroIsNeverDrawnButGetsItsExtentsOnce) {
  const int32_t n = square(10, 10, 30, 25, 0);
  EXPECT_LT(extent(n, 0), -1e13);
  walk();
  EXPECT_EQ(coloured_in(0, 0, 63, 47), 0);
  EXPECT_EQ(extent(n, 0), 30.0);
  EXPECT_EQ(extent(n, 1), 10.0);
  EXPECT_EQ(extent(n, 2), 25.0);
  // Once stored they stay, even when the boundary moves.
  int32_t moved = pt(50, 40);
  // Puts the new point into the plane's cell, so the boundary now reaches x = 50. The extent
  // staying at 30 shows that the walker works extents out only while they are unset.
  int32_t cell = NSHIFT.plane_base + n, value = 0, next = 0;
  LPTBRK(cell, value, next);
  LPTSTO(moved, cell);
  walk();
  EXPECT_EQ(extent(n, 0), 30.0);
  draw(n);
  EXPECT_EQ(coloured_in(0, 0, 63, 47), 0) << "the drawer of one plane shows no bare boundary either";
}

TEST_F(PlaneDrawer, EachPassTakesItsOwnFillCodes) {
  struct Case {
    const char* what;
    int32_t fill, wipeouts, tag, wipeout_pass, highlight_pass;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"solid fill, main pass", 1, 0, 0, 0, 0, true},
      {"solid fill, highlight pass", 1, 0, 0, 0, 1, false},
      {"highlighter, main pass", 13, 0, 0, 0, 0, false},
      {"highlighter, highlight pass", 13, 0, 0, 0, 1, true},
      {"highlighter, wipe-out pass", 13, 1, 0, 1, 0, false},
      {"held back, no wipe-outs", 14, 0, 0, 0, 0, true},
      {"held back, with wipe-outs", 14, 1, 0, 0, 0, false},
      {"held back, wipe-out pass", 14, 1, 0, 1, 0, true},
      {"shaded fill 5", 5, 0, 0, 0, 0, true},
      {"text background", 15, 0, 0, 0, 0, true},
      {"solid fill 40", 40, 0, 0, 0, 0, true},
      {"no key: thick-line planes only", 1, 0, 1, 0, 0, false},
      {"no key: untagged planes", 1, 0, -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    // The cases rely on starting without earlier planes: the walk takes every plane number, and a
    // solid square left from the first case would colour the area where the third expects nothing.
    start_line_types();
    int32_t view = 1;
    clear_viewport(view);
    square(10, 10, 30, 25, c.fill);
    redraw_state.has_wipeouts = c.wipeouts;
    walk(c.tag, c.wipeout_pass, c.highlight_pass);
    EXPECT_EQ(coloured_in(12, 12, 28, 23) > 0, c.drawn) << c.what;
    end_line_types();
  }
  // The last case ended the line types, so they are started again before the fixture tears down.
  start_line_types();
}

TEST_F(PlaneDrawer, TagModesSplitThickLinePlanesFromTheRest) {
  const int32_t tagged = square(5, 5, 20, 20, 1), plain = square(30, 5, 45, 20, 1);
  redraw_state.thick_line_key = 7;
  int32_t kind = kPlane, n = tagged, key = 7, one = 1;
  // Only the presence of a value under the key counts for the walker, which tests the length of
  // the tag text and not its content.
  IPUTNGA(kind, n, key, one);
  walk(1);
  EXPECT_EQ(at(12, 12), kRedFill);
  EXPECT_EQ(at(37, 12), white());
  int32_t view = 1;
  clear_viewport(view);
  walk(-1);
  EXPECT_EQ(at(12, 12), white());
  EXPECT_EQ(at(37, 12), kRedFill);
  EXPECT_EQ(plain, 2);
}

TEST_F(PlaneDrawer, TheHighlightColourDrawsASolidFillAsItsOutline) {
  const int32_t n = square(10, 10, 30, 25, 1);
  EXPECT_EQ(draw(n, -2), 0) << "the caller's colour mode comes back as 0";
  EXPECT_EQ(at(20, 17), white()) << "not filled";
  EXPECT_NE(at(20, 10), white());
  // The list holds four vertices and does not repeat the first, so this side exists only through
  // the closing line from (10, 25) back to (10, 10).
  EXPECT_NE(at(10, 17), white());
  EXPECT_NE(at(30, 20), white());
  EXPECT_NE(at(20, 25), white()) << "closed back to its start";
}

TEST_F(PlaneDrawer, MarkersShowEveryVertexOnceWithoutFilling) {
  // The closing vertex repeats the first; marking it twice would take the
  // inverting marker away again.
  const int32_t a = pt(10, 10), b = pt(40, 10), c = pt(40, 35), d = pt(10, 35);
  // The closing vertex must be the same point number as the first, because the drawer recognises
  // it by number and not by position.
  const int32_t n = plane({a, b, c, d, a}, 0);
  EXPECT_EQ(draw(n, -1000), -1000);
  for (auto [x, y] : {std::pair{10, 10}, {40, 10}, {40, 35}, {10, 35}})
    EXPECT_GT(coloured_in(x - 5, y - 5, x + 5, y + 5), 0) << x << "," << y;
  EXPECT_EQ(coloured_in(15, 15, 35, 30), 0) << "a bare boundary is not filled";
}

TEST_F(PlaneDrawer, PatternsHatchOrFillByTheFillCode) {
  struct Case {
    int32_t fill, pattern;
    bool filled, hatched;
  };
  // Codes 1 to 49 fill the polygon and ignore the pattern; other codes leave the pattern to be
  // hatched. Text fill needs a code above 1000, so 1200 selects text 200 while 1000 with pattern 0
  // draws nothing.
  const std::vector<Case> cases = {
      {1, 5, true, false},  {0, 5, false, true},     {50, 5, false, true},
      {-3, 5, false, true}, {1200, 5, false, true}, {1200, 0, false, false},
      {1000, 0, false, false},
  };
  for (const Case& c : cases) {
    start_line_types();
    int32_t view = 1;
    clear_viewport(view);
    square(10, 10, 30, 25, c.fill, c.pattern);
    const std::vector<Segment> hatch = draws([] { walk(); });
    const std::string what = std::to_string(c.fill) + "/" + std::to_string(c.pattern);
    EXPECT_EQ(at(20, 17) != white(), c.filled) << what;
    EXPECT_EQ(!hatch.empty(), c.hatched) << what;
    end_line_types();
  }
  start_line_types();
}

TEST_F(PlaneDrawer, AnOverlongBoundaryFillsItsStoredPartAndWarnsOnce) {
  // The square's corners, then 48,100 more vertices down its left side.
  std::vector<int32_t> words{pt(10, 10), pt(30, 10), pt(30, 30), pt(10, 30)};
  // These points run down x = 10 from y = 30 to y = 11, so cutting the list short still leaves a
  // polygon that covers the square.
  for (int32_t i = 1; i <= 48100; ++i) words.push_back(pt(10, 30 - 19.0 * i / 48100));
  plane(words, 1);
  // No vertex lies at x = -7, so an entry that still holds it was not written.
  std::fill(std::begin(XJTMP_PL.x), std::end(XJTMP_PL.x), -7);
  fake_device_world().status_messages.clear();
  walk();
  EXPECT_EQ(at(20, 20), kRedFill);
  EXPECT_NE(XJTMP_PL.x[47996], -7) << "the 47,997th point is stored";
  EXPECT_EQ(XJTMP_PL.x[47997], -7) << "and no later one";
  // The walk breaks off at the first point that is refused, so the remaining vertices add no
  // further warnings.
  ASSERT_EQ(fake_device_world().status_messages.size(), 1u);
  EXPECT_EQ(fake_device_world().status_messages.back(), "Exceeded limit :    48000");
}

TEST_F(PlaneDrawer, RemovedInactiveAndHiddenPlanesAreLeftOut) {
  int32_t n = square(10, 10, 30, 25, 1);
  GSTPLA(n);
  // A negative pen word marks the plane as removed, and the walker skips it before any other
  // filter.
  XJPLAN.rec.word(plane_word::kPen) = -(1 << 16);
  PSTPLA(n);
  walk();
  EXPECT_EQ(at(20, 17), white());
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = 1 << 16;
  PSTPLA(n);
  XJDMOD.opaque_planes = 1;
  walk();
  EXPECT_EQ(at(20, 17), white()) << "the shaded view collects opaque planes only";
  XJDMOD.opaque_planes = 0;
  // The plane shows again once both settings are restored, which proves that the blank results
  // came from the filters.
  walk();
  EXPECT_EQ(at(20, 17), kRedFill);
}

TEST_F(PlaneDrawer, ABreakEndsTheWalkAndIsHandedBack) {
  square(10, 10, 30, 25, 1);
  // The queued events are there for the drawer's check for a break, which comes before it loads or
  // draws the plane. XJWPL clears stop on entry, so the 1 must come from that check.
  queue_event(4);
  queue_event(0);
  int32_t first = 1, last = 1, stop = 0, zero = 0;
  XJWPL(first, last, stop, zero, zero, zero);
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(at(20, 17), white());
  // Keeps the break from carrying over into a later test.
  clear_redraw_interrupt();
}

}  // namespace
