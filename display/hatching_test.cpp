/*
 * Feeds boundary chains to HATSET and HATCH and checks the segments that come out for spacing,
 * direction, cross families, holes and limits; the label test goes through the plane drawer
 * instead. The fixture fills the shared point buffer, decodes the pattern and captures the
 * drawing, and its helpers reduce the segments to line offsets, steps and families. The hatch
 * settings, plane record, line-type scale and PIXMM are globals, so a value changed by one test
 * has to be put back before the next.
 */
#include "display/hatching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "database/local_axes.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "display/fakes/display_services_fakes.h"
#include "display/plane_boundary.h"
#include "geometry/fakes/views_fakes_view.h"
#include "runtime/trace.h"
#include "text/line_pipeline.h"
#include "graphics/kernel.h"
#include "text/line_state.h"
#include "text/upcalls.h"
#include "display/testing/display_fixture.h"

namespace {

struct XY {
  double x, y;
};

class Hatching : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    XJLOCA.plane_in_use = 0;
    // HATCH_SCALE turns a stored 0 into 1, so the base spacings are not multiplied.
    XJPLAN.rec.set_dbl(plane_word::kPatternScale, 0.0);
    reset_hatch_state();
  }
  void TearDown() override {
    // HATCH multiplies its least spacing by PIXMM, so the 5 set by one test would spread the lines
    // of later ones.
    XJMCDP.PIXMM = 1.0;
    PipelineTest::TearDown();
  }
  // The hatch of the boundary (a chain of points) with the pattern, fill
  // code, origin point and angle word given, as the segments drawn.
  static std::vector<Segment> hatch(const std::vector<XY>& chain, int32_t pattern, int32_t fill = 0,
                                    int32_t origin = 0, int32_t angle = 0) {
    double* b = shared_point_buffer();
    for (size_t i = 0; i < chain.size(); ++i) {
      b[3 * i] = chain[i].x;
      b[3 * i + 1] = chain[i].y;
      b[3 * i + 2] = 0.0;
    }
    // HATSET must come before HATCH, which draws from the settings it leaves in XJHAT. Both read
    // the pattern scale from the plane record, so a test sets that before calling this.
    HATSET(pattern, fill, origin, angle);
    int32_t n = static_cast<int32_t>(chain.size());
    double theta = 0.0;
    return draws([&] { HATCH(n, theta); });
  }
  static std::vector<XY> rectangle(double x0, double y0, double x1, double y1) {
    // The first corner is repeated because edges are made only between neighbouring points; the
    // chain is not closed by itself.
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  }
  // The distinct offsets of the segments across the direction (degrees).
  static std::vector<double> offsets(const std::vector<Segment>& s, double degrees) {
    const double a = degrees * M_PI / 180.0;
    std::set<double> found;
    for (const Segment& g : s) {
      // Lines are drawn alternately back and forth, so whole half turns are taken off first: 180
      // degrees against an expected 0 becomes 180 - 180 = 0.
      EXPECT_NEAR(std::atan2(g.y2 - g.y1, g.x2 - g.x1) - std::round((std::atan2(g.y2 - g.y1, g.x2 - g.x1) - a) / M_PI) * M_PI,
                  a, 1e-6);
      // The signed distance from the origin across the direction, which is y for 0 degrees and -x
      // for 90. Rounding to four decimals lets the pieces of one line fall together in the set.
      found.insert(std::round((-g.x1 * std::sin(a) + g.y1 * std::cos(a)) * 1e4) / 1e4);
    }
    return {found.begin(), found.end()};
  }
  static std::vector<double> steps(const std::vector<double>& v) {
    std::vector<double> out;
    for (size_t i = 1; i < v.size(); ++i) out.push_back(std::round((v[i] - v[i - 1]) * 1e4) / 1e4);
    return out;
  }
  // The segments of one family (direction in degrees, either way round).
  static std::vector<Segment> family(const std::vector<Segment>& s, double degrees) {
    const double a = degrees * M_PI / 180.0;
    std::vector<Segment> out;
    for (const Segment& g : s) {
      const double cross = (g.x2 - g.x1) * std::sin(a) - (g.y2 - g.y1) * std::cos(a);
      // The cross product over the length is the sine of the angle between them, near 0 for either
      // way round.
      if (std::fabs(cross) < 1e-6 * g.length()) out.push_back(g);
    }
    return out;
  }
};

// Dashed hatch lines scale with the hatch: its scale is the drawing's
// line-type scale while the lines are drawn, and the drawing's comes back.
TEST_F(Hatching, TheHatchScaleIsTheLineTypeScaleWhileItsLinesAreDrawn) {
  XJGSCA.LTSCAL = 2.0;
  XJPLAN.rec.set_dbl(plane_word::kPatternScale, 3.0);
  fake_display_services().line_type_scales.clear();
  EXPECT_FALSE(hatch(rectangle(0, 0, 10, 10), 8).empty());
  // HATCH sets the scale twice, first to the hatch's 3 and then back to the saved 2.
  EXPECT_EQ(fake_display_services().line_type_scales, (std::vector<double>{3.0, 2.0}));
  EXPECT_DOUBLE_EQ(XJGSCA.LTSCAL, 2.0);
  // HATCH has restored the 2 set above, so the test itself puts back 1.
  XJGSCA.LTSCAL = 1.0;
}

TEST_F(Hatching, PatternEightIsHorizontalLinesTwoApartThroughTheOrigin) {
  const int32_t origin = test_point(3, 1);
  const std::vector<Segment> s = hatch(rectangle(0, 0, 20, 10), 8, 0, origin);
  // The origin at y = 1 gives an offset of 1, moved down one period to -1. That line lies below
  // the boundary and is skipped, and steps of 2 then give 1, 3, 5, 7 and 9.
  EXPECT_EQ(offsets(s, 0), (std::vector<double>{1, 3, 5, 7, 9}));
  for (const Segment& g : s) {
    EXPECT_DOUBLE_EQ(std::min(g.x1, g.x2), 0.0);
    EXPECT_DOUBLE_EQ(std::max(g.x1, g.x2), 20.0);
  }
  // The pen runs back and forth.
  ASSERT_GE(s.size(), 2u);
  EXPECT_LT(s[0].x1, s[0].x2);
  EXPECT_GT(s[1].x1, s[1].x2);
}

TEST_F(Hatching, SpacingSchemesAndDirections) {
  struct Case {
    int32_t pattern, angle;
    double degrees;
    std::vector<double> cycle;  // the steps between lines, repeating
  };
  // Pattern 27 has direction index 27 % 8 + 1 = 4, which is 60 degrees, and density 26 / 8 + 1 =
  // 4, which takes the two base spacings 4 and 2. The angle is in tenths of a degree, so 450
  // replaces the pattern's own direction with 45. Steps within a cycle must differ, since the
  // search below takes the first match.
  const std::vector<Case> cases = {
      {27, 0, 60, {4, 2}},
      {33, 0, 30, {6, 4, 2}},
      {1, 0, 30, {2}},
      {12, 0, -90, {4}},
      {8, 450, 45, {2}},
  };
  for (const Case& c : cases) {
    const std::vector<Segment> s = hatch(rectangle(0, 0, 60, 60), c.pattern, 0, 0, c.angle);
    const std::vector<double> d = steps(offsets(s, c.degrees));
    // This has to stop the test on a short list before d[0] is read; six steps also cover the
    // longest cycle twice.
    ASSERT_GE(d.size(), 6u) << c.pattern;
    // The cycle may start anywhere; each step is the one after its
    // predecessor in the cycle.
    const auto at = std::find(c.cycle.begin(), c.cycle.end(), d[0]);
    ASSERT_NE(at, c.cycle.end()) << c.pattern;
    size_t k = static_cast<size_t>(at - c.cycle.begin());
    for (double step : d) EXPECT_EQ(step, c.cycle[k++ % c.cycle.size()]) << c.pattern;
  }
}

TEST_F(Hatching, CrossFamiliesKeepTheirOffsetFromTheFirst) {
  // Code 49 is pattern 9 (30 degrees, spacing 4) with cross index 40 / 40 + 1 = 2, which adds 30
  // degrees for the second family.
  const std::vector<Segment> a = hatch(rectangle(0, 0, 40, 40), 49);
  EXPECT_FALSE(family(a, 30).empty());
  EXPECT_FALSE(family(a, 60).empty());
  EXPECT_EQ(family(a, 30).size() + family(a, 60).size(), a.size());
  EXPECT_EQ(steps(offsets(family(a, 60), 60)).front(), 4.0);
  // Code 168 is pattern 8 with cross index 5. Its -90 degrees is turned up to 90 in HATSET.
  const std::vector<Segment> b = hatch(rectangle(0, 0, 40, 40), 168);
  EXPECT_EQ(family(b, 0).size() + family(b, 90).size(), b.size());
  EXPECT_EQ(steps(offsets(family(b, 90), 90)).front(), 2.0);
  EXPECT_EQ(steps(offsets(family(b, 0), 0)).front(), 2.0);
  const std::vector<Segment> c = hatch(rectangle(0, 0, 40, 40), 49, 0, 0, 450);
  EXPECT_EQ(family(c, 45).size() + family(c, 75).size(), c.size()) << "the cross family keeps its 30 degrees";
  EXPECT_FALSE(family(c, 75).empty());
}

TEST_F(Hatching, SpacingsAreNeverBelowTheLeastAndFillOneLooksSolid) {
  // Fill 1 replaces the pattern's own step of 2 with 0.999, which hatch_family then raises to the
  // least spacing of 1.
  EXPECT_EQ(steps(offsets(hatch(rectangle(0, 0, 10, 10), 1, 1), 30)).front(), 1.0)
      << "0.999 of a pixel raised to a pixel";
  XJMCDP.PIXMM = 5.0;
  EXPECT_EQ(steps(offsets(hatch(rectangle(0, 0, 60, 60), 8), 0)).front(), 5.0) << "2 raised to 5";
}

TEST_F(Hatching, VerticesOnALineCountAsTheBoundaryPasses) {
  // A peak on a line gives a zero-length piece, which is dropped.
  EXPECT_TRUE(hatch({{0, 0}, {10, 0}, {5, 2}, {0, 0}}, 8).empty());
  // A vertex where the boundary passes through counts once; a valley not at all.
  const std::vector<Segment> s = hatch({{0, 0}, {10, 0}, {10, 4}, {5, 2}, {0, 4}, {0, 2}, {0, 0}}, 8);
  // A line meets an edge only if the lower end is strictly below it. At y = 2 that leaves the
  // right side at 10 and the lower left edge at 0. At y = 4 the crossings pair as 10, 10 and 0, 0,
  // and both pieces have no length.
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(std::fabs(s[0].x2 - s[0].x1), 10.0);
  EXPECT_DOUBLE_EQ(s[0].y1, 2.0);
}

TEST_F(Hatching, HolesAreHatchedAround) {
  std::vector<XY> chain = rectangle(0, 0, 20, 10);
  for (XY p : rectangle(5, 3, 15, 7)) chain.push_back(p);
  // Returning to the start runs the seam between outline and hole a second time. Both runs cross a
  // line at the same x, so the pieces on either side meet there and are joined: at y = 2 the
  // crossings 0, 3.33, 3.33, 20 give one piece.
  chain.push_back({0, 0});
  const std::vector<Segment> s = hatch(chain, 8);
  for (const Segment& g : s) {
    if (g.y1 <= 3 || g.y1 >= 7) continue;
    const double lo = std::min(g.x1, g.x2), hi = std::max(g.x1, g.x2);
    EXPECT_TRUE(hi <= 5 + 1e-9 || lo >= 15 - 1e-9) << g.y1 << ": " << lo << " " << hi;
  }
  // No edge has its lower end below y = 0, so the bottom gets no line, while the sides still reach
  // up to y = 10.
  EXPECT_EQ(offsets(s, 0), (std::vector<double>{2, 4, 6, 8, 10}));
}

TEST_F(Hatching, ALineKeepsAHundredCrossingsAtMost) {
  // A comb of 60 teeth: 120 crossings on every line through the teeth.
  std::vector<XY> comb{{0, 0}, {240, 0}};
  for (int32_t i = 59; i >= 0; --i) {
    comb.push_back({4.0 * i + 4, 10});
    comb.push_back({4.0 * i + 2, 10});
    comb.push_back({4.0 * i + 2, 2});
    comb.push_back({4.0 * i, 2});
  }
  comb.push_back({0, 0});
  std::vector<Segment> s = hatch(comb, 8);
  const auto on = [&](double y) {
    return std::count_if(s.begin(), s.end(), [y](const Segment& g) { return g.y1 == y; });
  };
  EXPECT_EQ(on(2), 1) << "below the teeth the line crosses the comb once";
  EXPECT_GT(on(4), 0);
  // A hundred kept crossings make at most 50 pairs, although the line passes 60 teeth. The sort
  // leaves the order of edges with equal lower ends open, so only the number is checked, not which
  // teeth are hatched.
  EXPECT_LE(on(4), 50);
}

TEST_F(Hatching, PatternsOutsideTheTablesDrawNothing) {
  ctrace_capture_begin();
  // 330 lies above the highest pattern, 320, and is refused with a trace line, as is -5; 512
  // returns earlier without one.
  EXPECT_TRUE(hatch(rectangle(0, 0, 20, 10), 330).empty());
  EXPECT_TRUE(hatch(rectangle(0, 0, 20, 10), -5).empty());
  EXPECT_TRUE(hatch(rectangle(0, 0, 20, 10), 512).empty()) << "512 reduces to no pattern";
  const std::string t = ctrace_capture_take();
  ctrace_capture_end();
  EXPECT_NE(t.find("HATSET: pattern code 330 draws no hatch"), std::string::npos);
  EXPECT_FALSE(hatch(rectangle(0, 0, 20, 10), 520).empty()) << "520 is pattern 8";
}

TEST_F(Hatching, TheAreaLabelsBoxIsLeftFree) {
  int32_t label = build::symbol(1, "AREA");
  GSTSTR(label);
  const double box[6] = {12, 8, 7, 3, 0, 0};  // xmax, xmin, ymax, ymin
  for (int32_t i = 0; i < 6; ++i) XJTEXT.rec.set_dbl(symbol_word::kExtents + 2 * i, box[i]);
  // INQ_REFSYM_EXTENTS loads the symbol again, so the box must be stored back in the record to be
  // found.
  PSTSTR(label);
  const int32_t plane = build::plane_over({test_point(0, 0), test_point(20, 0), test_point(20, 10),
                                           test_point(0, 10)},
                                          1 << 16, 1);
  int32_t n = plane;
  GSTPLA(n);
  // The pattern number sits in the upper half of the fill word.
  XJPLAN.rec.word(plane_word::kFill) = 8 << 16;
  PSTPLA(n);
  fake_display_services().area_label = label;
  std::vector<Segment> s = draws([&] {
    int32_t raster = 0, colour = 0, stop = 0, fill_mode = 0;
    XJWP1(n, raster, colour, stop, fill_mode);
  });
  bool crossed_box = false, line_across = false;
  for (const Segment& g : s) {
    const double lo = std::min(g.x1, g.x2), hi = std::max(g.x1, g.x2);
    if (g.y1 > 3 && g.y1 < 7) {
      line_across = true;
      // A piece may end exactly on the box's side at x = 8 or 12; only one running past it on both
      // sides counts as crossing.
      crossed_box = crossed_box || (lo < 8 - 1e-9 && hi > 8 + 1e-9) || (lo < 12 - 1e-9 && hi > 12 + 1e-9);
    }
  }
  // Without a line at the label's height, the check below would pass with nothing tested.
  EXPECT_TRUE(line_across);
  EXPECT_FALSE(crossed_box);
}

}  // namespace
