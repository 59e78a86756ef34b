#include "display/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "database/counters.h"
#include "database/fakes/views_fakes_tolerance.h"
#include "database/link_cells.h"
#include "database/local_axes.h"
#include "database/local_frames.h"
#include "display/bulge_words.h"
#include "display/fakes/display_services_fakes.h"
#include "geometry/fakes/views_fakes_view.h"
#include "geometry/half_words.h"
#include "geometry/plane_geometry.h"
#include "graphics/input_events.h"
#include "display/testing/display_fixture.h"

namespace {

constexpr int32_t kArc = 60000000;

struct Point {
  double x, y;
};

class Curves : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    view_views_fakes.pick_distance = 0.5;
    IROTL0();
    XJGWID.IWIDTH = 64;
    XJGWID.IHEIGHT = 48;
  }
  void TearDown() override {
    g_print_running = 0;
    XJCUMD = XjCumdBlock{};
    PipelineTest::TearDown();
  }
  static int32_t pt(double x, double y) { return test_point(x, y); }
  // A curve of the type over the vertex words given, in pen 1 on layer 1.
  static int32_t curve(int32_t type, const std::vector<int32_t>& words) {
    int32_t n = 0, ierr = 0;
    CURINC(ierr, n);
    GSTCUR(n);
    XJCURV.rec.word(curve_word::kPen) = 1 << 16;
    XJCURV.rec.word(curve_word::kLayer) = 1;
    XJCURV.rec.word(curve_word::kType) = type;
    set_unset_extents(XJCURV.rec, curve_word::kExtents);
    PSTCUR(n);
    int32_t cell = NSHIFT.curve_base + n;
    std::set<int32_t> users;
    for (int32_t w : words) {
      LPTSTO(w, cell);
      int32_t p = std::abs(w);
      if (p <= kArc && users.insert(p).second) GSETCU(p, n);
    }
    return n;
  }
  // The type word of a B-spline of the degree whose points are a chain of
  // Bezier pieces.
  static int32_t chain_type(int32_t degree) {
    int32_t type = 10 * degree + 4, chain = curve_word::kBezierChain, word = 0;
    PACK(word, type, chain);
    return word;
  }
  static int32_t bulge(double b) {
    int32_t mode = 1, word = 0;
    CONV_BULGE(mode, b, word);
    return word;
  }
  // The entries CURPUP generates for curve n: x of each (markers as they are).
  static std::vector<double> entries_x(int32_t n, int32_t* type_out = nullptr) {
    int32_t count = 0, type = 0;
    CURPUP(n, count, type);
    if (type_out != nullptr) *type_out = type;
    std::vector<double> xs;
    for (int32_t i = 1; i <= count; ++i) xs.push_back(XJTMP2.entry(i).x);
    return xs;
  }
  static std::vector<Segment> draw(int32_t n) {
    return draws([&] {
      int32_t mode = 0, stop = 0;
      XJWC1(n, mode, stop);
    });
  }
  static double measure(int32_t n) {
    double length = 0.0;
    XJWC2(n, length);
    return length;
  }
  // Fills the entry buffer with the points.
  static void fill(std::initializer_list<Point> points) {
    int32_t i = 0;
    for (Point p : points) XJTMP2.entry(++i) = {p.x, p.y, 0.0};
    XJTMP2.entry(i + 1) = XJTMP2.entry(i + 2) = {0.0, 0.0, 0.0};
  }
  // The largest turn (radians) between consecutive drawn segments.
  static double sharpest_turn(const std::vector<Segment>& s) {
    double worst = 0.0;
    for (size_t i = 1; i < s.size(); ++i) {
      double a = std::atan2(s[i - 1].y2 - s[i - 1].y1, s[i - 1].x2 - s[i - 1].x1);
      double b = std::atan2(s[i].y2 - s[i].y1, s[i].x2 - s[i].x1);
      double d = std::fabs(std::remainder(b - a, 2 * M_PI));
      worst = std::max(worst, d);
    }
    return worst;
  }
};

const double B = kBreakMarker;

TEST(BulgeWords, EncodeDecodeAndInvert) {
  struct Case {
    double bulge;
    int32_t word;
    double decoded;
  };
  for (const Case& c : {Case{0.5, 375000000, 0.5}, Case{-2.0, 355000000, -2.0}, Case{2.5, 384000000, 2.5},
                        Case{20000000.0, 380000001, 10000000.0}, Case{30000000.0, 380000000, 1.0},
                        Case{-1.0, 360000000, -1.0}, Case{0.0, 370000000, 0.0}}) {
    int32_t encode = 1, decode = 0, word = 0;
    double b = c.bulge, back = 0.0;
    CONV_BULGE(encode, b, word);
    EXPECT_EQ(word, c.word) << c.bulge;
    CONV_BULGE(decode, back, word);
    EXPECT_DOUBLE_EQ(back, c.decoded) << c.bulge;
  }
  int32_t word = 375000000;
  INVERT_BULGE(word);
  EXPECT_EQ(word, 365000000);
}

TEST(BulgeWords, CentreOfTheArc) {
  struct Case {
    double bulge, xc, yc;
  };
  // Chord (0, 0) -> (10, 0): a counter-clockwise arc bulges below the chord,
  // so its centre lies above it for a minor arc and below for a major one.
  // Each bulge is met twice in a row and again after the others.
  const Case cases[] = {{1.0, 5.0, 0.0},  {1.0, 5.0, 0.0},    {0.5, 5.0, 3.75},  {0.5, 5.0, 3.75},
                        {2.0, 5.0, -3.75}, {-0.5, 5.0, -3.75}, {-0.5, 5.0, -3.75}, {0.5, 5.0, 3.75},
                        {2.0, 5.0, -3.75}, {1.0, 5.0, 0.0}};
  for (const Case& c : cases) {
    int32_t mode = 1, word = 0;
    double b = c.bulge;
    CONV_BULGE(mode, b, word);
    int32_t d = word - kBulgeOffset;
    double x1 = 0, y1 = 0, z1 = 2, x2 = 10, y2 = 0, z2 = 4, xc = 0, yc = 0, zc = 0;
    CALC_CENTER(x1, y1, z1, x2, y2, z2, xc, yc, zc, d);
    EXPECT_NEAR(xc, c.xc, 1e-9) << c.bulge;
    EXPECT_NEAR(yc, c.yc, 1e-6) << c.bulge;
    EXPECT_DOUBLE_EQ(zc, 3.0);
  }
  // A clockwise half circle puts its centre a little to the right of the
  // chord, so the sweep is not left to rounding.
  int32_t d = -10000000;
  double x1 = 0, y1 = 0, z1 = 0, x2 = 10, y2 = 0, z2 = 0, xc = 0, yc = 0, zc = 0;
  CALC_CENTER(x1, y1, z1, x2, y2, z2, xc, yc, zc, d);
  EXPECT_NEAR(yc, -0.005, 1e-12);
}

TEST_F(Curves, EntriesBreakWherePointSignsChange) {
  const int32_t a = pt(1, 0), b = pt(2, 0), c = pt(3, 0), d = pt(4, 0), e = pt(5, 0);
  EXPECT_EQ(entries_x(curve(6, {a, b, -c, -d, e})), (std::vector<double>{1, 2, B, 3, 4, B, 5}));
  EXPECT_EQ(entries_x(curve(6, {-a, -b, c})), (std::vector<double>{B, 1, 2, B, 3}));
  std::vector<Segment> s = draw(curve(6, {a, b, -c, -d, e, a}));
  ASSERT_EQ(s.size(), 3u) << "1->2, 2->3, then 5->1 after the move";
  EXPECT_EQ(s[1].x2, 3.0);
  EXPECT_EQ(s[2].x1, 5.0);
  EXPECT_EQ(s[2].x2, 1.0);
}

TEST_F(Curves, EntriesOfClosedCurvesArcsAndRepeats) {
  const int32_t a = pt(1, 0), b = pt(2, 1), c = pt(3, 0);
  // In the closed curve's frame, whose origin is its first point.
  EXPECT_EQ(entries_x(curve(1, {a, b, c})), (std::vector<double>{2, 0, 1, 2, 0, 1}));
  // Bulge offsets below 5,000 are straight.
  EXPECT_EQ(entries_x(curve(6, {a, kArc + c, kBulgeOffset + 4999})), (std::vector<double>{1, 3}));
  std::vector<double> arc = entries_x(curve(6, {a, kArc + c, kBulgeOffset + 5000}));
  ASSERT_EQ(arc.size(), 4u);
  EXPECT_EQ(arc[1], kMinorArcMarker);
  EXPECT_NEAR(arc[2], 2.0, 1e-9) << "the centre on the chord's perpendicular";
  EXPECT_EQ(arc[3], 3.0);
  EXPECT_EQ(entries_x(curve(6, {a, kArc + c, -(a)})).at(1), kMinorArcMarker) << "an explicit centre";
  EXPECT_EQ(entries_x(curve(6, {a, kArc + c, bulge(3.0)})).at(1), kMajorArcMarker);
  // Coincident consecutive vertices: one entry for a polyline, both for a
  // Bezier curve.
  const int32_t twin = pt(2, 1);
  ASSERT_NE(twin, b);
  EXPECT_EQ(entries_x(curve(6, {a, b, twin, c})).size(), 3u);
  EXPECT_EQ(entries_x(curve(2, {a, b, twin, c})).size(), 4u);
  EXPECT_EQ(entries_x(curve(6, {a, b, b, c})).size(), 3u) << "a repeated point number";
  int32_t k = 2;
  double xyz[3];
  entries_x(curve(6, {a, b, c}));
  GET_CURVE_VERTEX(k, xyz);
  EXPECT_EQ(xyz[0], 2.0);
  EXPECT_EQ(curve_work_vertex_on(2), 1);
}

TEST_F(Curves, AHugeCurveIsCutAtTheBufferLimitWithOneMessage) {
  const int32_t a = pt(1, 0), b = pt(2, 0);
  std::vector<int32_t> words;
  for (int32_t i = 0; i < 60000; ++i) words.push_back(i % 2 == 0 ? a : b);
  int32_t n = curve(6, words);
  fake_device_world().status_messages.clear();
  int32_t count = 0, type = 0;
  CURPUP(n, count, type);
  EXPECT_EQ(count, 47997);
  ASSERT_EQ(fake_device_world().status_messages.size(), 1u);
  EXPECT_EQ(fake_device_world().status_messages.back(), "Exceeded limit :    48000");
  EXPECT_EQ(draw(n).size(), 47996u) << "drawn to its 47,997th entry";
}

TEST_F(Curves, ArcChordsFollowTheStepAndTheAngleCaps) {
  const double half = M_PI;
  EXPECT_EQ(arc_chord_count(half, 1000.0, 1.0, false), 36);
  EXPECT_EQ(arc_chord_count(half, 1000.0, 1.0, true), 180);
  EXPECT_EQ(arc_chord_count(half, 1.0, 1.0, false), 4);
  EXPECT_EQ(arc_chord_count(0.01, 1.0, 1.0, false), 3) << "at least three";
  // A semicircle of radius 1,000 steps drawn: 36 chords on screen, 180 printed.
  const int32_t a = pt(0, 0), b = pt(4000, 0);
  const int32_t n = curve(6, {a, kArc + b, bulge(1.0)});
  EXPECT_EQ(draw(n).size(), 36u);
  g_print_running = 1;
  EXPECT_EQ(draw(n).size(), 180u);
}

TEST(CurveSteps, APieceGetsItsWholeStepsUpToTheCapAndADamagedLengthNone) {
  const double nan = std::nan(""), inf = INFINITY;
  struct Row {
    double length, step;
    int32_t most, steps;
  } rows[] = {
      {10.0, 0.3, 1000, 33},  {10.0, 0.3, 20, 20}, {0.0, 0.3, 1000, 0},  {1e300, 1e-300, 1000, 1000},
      {inf, 0.3, 1000, 1000}, {nan, 0.3, 1000, 0}, {10.0, nan, 1000, 0}, {-1.0, 0.3, 1000, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(step_count(r.length, r.step, r.most), r.steps) << r.length << " / " << r.step;
}

// The fitted-curve tracer's turn test gives DISANG's answer everywhere: on
// turns just either side of the limit, across the jump of DISANG's angles on
// the negative x axis, near the axes, for tiny, huge and damaged vectors, and
// for many turns at random.
TEST(CurveSteps, AChordTurnsEnoughExactlyWhereDisangSaysSo) {
  const auto by_disang = [](double fx, double fy, double x, double y) {
    double o = 0.0, d = 0.0, from = 0.0, to = 0.0;
    DISANG(o, o, fx, fy, d, from);
    DISANG(o, o, x, y, d, to);
    return !(std::fabs(to - from) < 0.025);
  };
  const double nan = std::nan(""), inf = INFINITY;
  struct Row {
    double fx, fy, x, y;
  } rows[] = {
      {1.0, 0.0, std::cos(0.025), std::sin(0.025)},           {1.0, 0.0, std::cos(0.0249999), std::sin(0.0249999)},
      {1.0, 0.0, std::cos(0.0250001), std::sin(0.0250001)},   {1.0, 0.0, std::cos(-0.0249), std::sin(-0.0249)},
      {-1.0, 1e-3, -1.0, -1e-3},                              {-1.0, 0.0, -1.0, -0.0},
      {-1.0, -0.0, -1.0, 0.0},                                {-1.0, 1e-9, -1.0, 0.0},
      {1.0, 1e-9, 1.0, -1e-9},                                {0.0, 1.0, 1e-3, 1.0},
      {3.0, 4.0, -3.0, -4.0},                                 {3.0, 4.0, 3.0, 4.0},
      {1e-25, 0.0, 0.0, 1e-25},                               {1e-21, 1e-21, 1.0, 1.0},
      {0.0, 0.0, 1.0, 0.02},                                  {1e200, 1e200, 1.0, 1.0001},
      {nan, 1.0, 1.0, 1.0},                                   {1.0, 1.0, inf, 1.0},
      {1e-300, -1e-300, 1.0, -1.0},                           {4.0, 3.0, 4.0 - 1e-7, 3.0 + 0.1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(chord_turns_enough(r.fx, r.fy, r.x, r.y), by_disang(r.fx, r.fy, r.x, r.y))
        << r.fx << ", " << r.fy << " -> " << r.x << ", " << r.y;
  // Turns at random, many of them within a hair of the limit, at every
  // direction and over many lengths.
  uint64_t seed = 88172645463325252ull;
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  int32_t turned = 0, kept = 0;
  for (int32_t i = 0; i < 200000; ++i) {
    const double a = (2.0 * next() - 1.0) * 3.2, l1 = std::ldexp(next() + 0.5, static_cast<int>(next() * 40) - 20);
    const double near = (next() < 0.5 ? 0.025 : 0.3) * (next() < 0.5 ? -1.0 : 1.0);
    const double b = a + near * (1.0 + (next() - 0.5) * std::ldexp(1.0, -static_cast<int>(next() * 40)));
    const double l2 = std::ldexp(next() + 0.5, static_cast<int>(next() * 40) - 20);
    const double fx = l1 * std::cos(a), fy = l1 * std::sin(a), x = l2 * std::cos(b), y = l2 * std::sin(b);
    const bool expected = by_disang(fx, fy, x, y);
    ASSERT_EQ(chord_turns_enough(fx, fy, x, y), expected) << i << ": " << a << " -> " << b;
    ++(expected ? turned : kept);
  }
  EXPECT_GT(kept, 20000);
  EXPECT_GT(turned, 20000);
}

TEST_F(Curves, ArcsSweepTheirWayAndQuarterTurnsBecomeElliptic) {
  const int32_t o = pt(0, 0), s = pt(10, 0), e = pt(0, 20);
  for (const Segment& g : draw(curve(6, {s, kArc + e, o}))) {
    EXPECT_NEAR(std::pow(g.x2 / 10.0, 2) + std::pow(g.y2 / 20.0, 2), 1.0, 1e-9);
    EXPECT_GE(g.x2, -1e-9);
    EXPECT_GE(g.y2, -1e-9);
  }
  const int32_t p = pt(20, 0), q = pt(30, 0);
  for (double b : {-1.0, 1.0}) {
    std::vector<Segment> arc = draw(curve(6, {p, kArc + q, bulge(b)}));
    ASSERT_GE(arc.size(), 3u);
    double extreme = 0.0;
    for (const Segment& g : arc) extreme = b < 0 ? std::max(extreme, g.y2) : std::min(extreme, g.y2);
    EXPECT_NEAR(extreme, b < 0 ? 5.0 : -5.0, 0.05) << "bulge " << b;
    EXPECT_NEAR(arc.back().x2, 30.0, 1e-9);
  }
}

TEST_F(Curves, OutputStageModes) {
  // Pen up with a line type moves the dash phase; without one nothing.
  XJCML1.repeat = 10.0;
  XJCML1.position = 1.0;
  XJCML1.start_x = XJCML1.start_y = 0.0;
  XJCUMD.curve_pen_down = 0;
  XJCUMD.curve_ltype = 2;
  double x = 3, y = 0, z = 0;
  int32_t flag = 0;
  EXPECT_TRUE(draws([&] { DRWSEG(x, y, z, flag); }).empty());
  EXPECT_DOUBLE_EQ(XJCML1.position, 4.0);
  XJCUMD.curve_ltype = 0;
  x = 6;
  DRWSEG(x, y, z, flag);
  EXPECT_DOUBLE_EQ(XJCML1.position, 4.0);

  // A pick test tolerates t beyond the segment's box and stops at the first hit.
  XJCUMD.curve_pick_test = 1;
  XJCUMD.curve_pick_point[0] = 10.5;
  XJCUMD.curve_pick_point[1] = 0.2;
  int32_t one = 1;
  double ox = 0, oy = 0, oz = 0;
  CURSTA(one, ox, oy, oz);
  x = 10;
  DRWSEG(x, y, z, flag);
  EXPECT_EQ(XJCUMD.curve_pick_hit, 1);
  EXPECT_EQ(XJCUMD.curve_last_point[0], 0.0) << "the anchor stays at the hit";
  x = 50;
  DRWSEG(x, y, z, flag);
  EXPECT_EQ(XJCUMD.curve_last_point[0], 0.0) << "later points are ignored";
  XJCUMD.curve_pick_hit = 0;
  XJCUMD.curve_pick_point[0] = 10.6;
  x = 10;
  CURSTA(one, ox, oy, oz);
  DRWSEG(x, y, z, flag);
  EXPECT_EQ(XJCUMD.curve_pick_hit, 0);
  EXPECT_EQ(XJCUMD.curve_last_point[0], 10.0);
  XJCUMD.curve_pick_test = 0;

  fill({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  int32_t count = 5;
  TANGB(count);
  std::vector<double> xs;
  for (int32_t i = 1; i <= 5; ++i) xs.push_back(XJTMP2.entry(i).x);
  EXPECT_EQ(xs, (std::vector<double>{10, 15, 20, 25, 30}));
}

TEST_F(Curves, MeasuringAndConversion) {
  const int32_t a = pt(0, 0), b = pt(3, 4), c = pt(3, 10), d = pt(13, 10);
  EXPECT_DOUBLE_EQ(measure(curve(6, {a, b, c})), 11.0);
  EXPECT_EQ(XJCUMD.curve_vertex_count, 3);
  EXPECT_EQ(XJCUMD.curve_draw, 1);
  EXPECT_NEAR(measure(curve(6, {c, kArc + d, bulge(1.0)})), 5.0 * M_PI, 0.02);
  EXPECT_DOUBLE_EQ(measure(curve(6, {a, -b, -c, d})), 5.0) << "pen-up pieces are not measured";

  // Conversion: points joined by new lines, arcs become arc entities.
  const int32_t lines = XJCONT.highest[kLine - 1], circles = XJCONT.highest[kCircle - 1];
  XJCUMD.curve_convert = 1;
  double length = 0.0;
  int32_t n = curve(6, {a, b, c, kArc + d, bulge(0.5)});
  XJWC2(n, length);
  XJCUMD.curve_convert = 0;
  EXPECT_EQ(XJCONT.highest[kLine - 1], lines + 2);
  EXPECT_EQ(XJCONT.highest[kCircle - 1], circles + 1);
}

TEST_F(Curves, FittedCurves) {
  // Collinear points give straight pieces.
  std::vector<Segment> line = draw(curve(-1, {pt(0, 0), pt(10, 0), pt(20, 0)}));
  ASSERT_FALSE(line.empty());
  for (const Segment& s : line) EXPECT_EQ(s.y2, 0.0);
  EXPECT_EQ(line.back().x2, 20.0);

  fill({{0, 0}, {10, 10}, {20, 0}});
  int32_t i = 1;
  double slope = 0.0;
  AVEANG(i, slope);
  EXPECT_NEAR(slope, -1.0, 1e-12);
  // The first piece leaves (0, 0) at 45 degrees above its chord, the drawn
  // curve stays above both chords and is symmetric.
  std::vector<Segment> peak = draw(curve(-2, {pt(0, 0), pt(10, 10), pt(20, 0)}));
  ASSERT_GE(peak.size(), 4u);
  EXPECT_GT(peak.front().y2, peak.front().x2) << "above the first chord";
  EXPECT_EQ(peak.back().x2, 20.0);
  EXPECT_LT(sharpest_turn(peak), 0.3);

  // Type 0 draws only B -> C.
  std::vector<Segment> inner = draw(curve(0, {pt(0, 0), pt(10, 0), pt(20, 10), pt(30, 10)}));
  ASSERT_FALSE(inner.empty());
  EXPECT_EQ(inner.front().x1, 10.0);
  EXPECT_EQ(inner.back().x2, 20.0);
  for (const Segment& s : inner) EXPECT_GE(s.x1, 10.0 - 1e-9);

  // A closed square is a smooth loop through all four corners.
  std::vector<Segment> loop = draw(curve(1, {pt(10, 10), pt(30, 10), pt(30, 30), pt(10, 30)}));
  ASSERT_GE(loop.size(), 8u);
  EXPECT_EQ(loop.front().x1, loop.back().x2);
  EXPECT_EQ(loop.front().y1, loop.back().y2);
  EXPECT_LT(sharpest_turn(loop), 0.3);
}

// The length of a fitted curve, as the inquiries report it, is the length
// of what it draws (whose chords cut the bends a little short): open, inner
// (type 0, only its inner pieces), closed and the two-end forms, straight
// and bent.
TEST_F(Curves, AFittedCurveMeasuresWhatItDraws) {
  struct Case {
    int32_t type;
    std::vector<std::pair<double, double>> points;
  };
  const Case cases[] = {
      {0, {{0, 0}, {10, 0}, {20, 10}, {30, 10}}},
      {0, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
      {0, {{0, 0}, {10, 0}, {20, 10}, {30, 10}, {40, 0}}},
      {0, {{0, 0}, {0, 10}, {0, 20}, {0, 30}}},
      {0, {{0, 0}, {10, 10}, {0, 20}, {10, 30}}},
      {0, {{10, 0}, {0, 10}, {10, 20}, {0, 30}, {10, 40}}},
      {-1, {{0, 0}, {0, 10}, {0, 20}}},
      {1, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}},
      {-1, {{0, 0}, {10, 0}, {20, 0}}},
      {-2, {{0, 0}, {10, 10}, {20, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> words;
    for (auto [x, y] : c.points) words.push_back(pt(x, y));
    const int32_t n = curve(c.type, words);
    std::string points;
    for (auto [x, y] : c.points) points += " (" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ")";
    SCOPED_TRACE("type " + std::to_string(c.type) + points);
    double drawn = 0.0;
    for (const Segment& s : draw(n)) drawn += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    EXPECT_GT(drawn, 0.0);
    // The chords drawn cut the bends a little short.
    const double length = measure(n);
    EXPECT_GE(length, drawn - 1e-9);
    EXPECT_LT(length, drawn * 1.002);
  }
}

// The pieces of fitted curves are drawn as runs where they can: the same
// pixels as their draws one by one through DRAWL3, in each view, target and
// pen. A capture that is on but not started draws as usual and keeps every
// draw on the DRAWL3 path.
TEST_F(Curves, FittedPiecesDrawnAsRunsSetThePixelsOfTheirDrawsOneByOne) {
  struct View {
    const char* what;
    int32_t target;     // output target (10: the background bitmap)
    double rotation;    // plan rotation, radians
    int32_t view_mode;  // 1: a 3-D view
    int32_t pen_width;  // an image render's least width is wider
  };
  const View views[] = {
      {"plan view on the bitmap", 10, 0.0, 0, 1},
      {"3-D view on the bitmap", 10, 0.0, 1, 1},
      {"rotated plan view", 10, 0.4, 0, 1},
      {"window clipped by the engine", 1, 0.0, 0, 1},
      {"wide pen", 10, 0.0, 0, 3},
  };
  inside_window_flag() = 1;
  // Open, closed and inner fitted curves, partly beyond the view's edges.
  const int32_t curves[] = {curve(-2, {pt(2.3, 3.1), pt(20.6, 30.2), pt(41.4, 4.8), pt(70.5, 20.5)}),
                            curve(1, {pt(10.5, 10.2), pt(30.1, 12.7), pt(28.4, 40.3), pt(-6.2, 30.9)}),
                            curve(0, {pt(5, 40), pt(15.2, 44.6), pt(35.7, 25.1), pt(60.3, 47.9)})};
  for (const View& v : views) {
    SCOPED_TRACE(v.what);
    QImage picture[2], prepared;
    for (int32_t one_by_one = 0; one_by_one < 2; ++one_by_one) {
      prepare_target(v.target, v.rotation, v.view_mode);
      DeviceContext& dc = *graphics_device.output_dc;
      prepared = dc.image()->copy();
      dc.set_pen(dc.pen_colour(), v.pen_width, true);
      drag_capture().on = one_by_one;
      for (int32_t n : curves) {
        int32_t c = n, mode = 0, stop = 0;
        XJWC1(c, mode, stop);
      }
      flush_drawing();
      drag_capture().on = 0;
      dc.set_pen(dc.pen_colour(), 1, true);
      picture[one_by_one] = dc.image()->copy();
      XJM11.view_mode = 0;
      rotate(0.0);
    }
    EXPECT_EQ(differing_pixels(picture[0], picture[1]), 0);
    EXPECT_GT(differing_pixels(picture[0], prepared), 0) << "the curves drew";
  }
  inside_window_flag() = 0;
}

// The points of a fitted piece go to the output a batch at a time: across
// the batches' seams each segment starts where the last ended (in plan; a
// piece's start is a pen move in the view), and the stored extents are those
// of every point drawn, taken into the drawing by a frame turned in space.
TEST_F(Curves, LongFittedPiecesDrawEveryPointIntoTheFrameAndTheExtents) {
  int32_t n = curve(1, {pt(0, 0), pt(20, 0), pt(0, 3), pt(20, 6), pt(0, 9)});  // hairpins, closed
  GSTCUR(n);
  XJCURV.rec.set_dbl(curve_word::kFrame, 0.3);
  XJCURV.rec.set_dbl(curve_word::kFrame + 2, -0.7);
  XJCURV.rec.set_dbl(curve_word::kFrame + 4, 1.1);
  PSTCUR(n);
  fake_text_services().scale_unit /= 100.0;  // zoomed far in: a hundred points and more a piece
  const std::vector<Segment> s = draw(n);
  fake_text_services().scale_unit *= 100.0;
  ASSERT_GT(s.size(), 4u * kPlainPointBatch);
  std::vector<std::array<double, 6>> lines = fake_device_world().dxf_lines;
  ASSERT_EQ(lines.size(), s.size());
  double ext[6];
  SETMAX(ext);
  bool turned_in_space = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      EXPECT_EQ(lines[i][0], lines[i - 1][3]) << i;
      EXPECT_EQ(lines[i][1], lines[i - 1][4]) << i;
    }
    CHKXYM(ext, lines[i][3], lines[i][4], lines[i][5]);
    turned_in_space = turned_in_space || std::fabs(lines[i][5]) > 0.5;
  }
  EXPECT_TRUE(turned_in_space);
  // The curve passes through its vertices laid into the frame's plane.
  VTCUV(n);
  for (Point v : {Point{20, 0}, Point{0, 3}, Point{20, 6}, Point{0, 9}}) {
    double x = v.x, y = v.y, z = 0.0;
    CUVLOC(x, y, z);
    z = 0.0;
    CUVGLO(x, y, z);
    bool met = false;
    for (const auto& l : lines)
      met = met || (std::fabs(l[3] - x) < 1e-9 && std::fabs(l[4] - y) < 1e-9 && std::fabs(l[5] - z) < 1e-9);
    EXPECT_TRUE(met) << v.x << ", " << v.y;
  }
  XJLOCA.curve_in_use = 0;
  GSTCUR(n);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 2 * i), ext[i]) << i;
}

// A polyline's vertices, and the points of a chain of straight Bezier pieces
// (a B-spline of degree 1), go to the output one after another: each segment
// starts where the last ended, the vertices come out taken into the drawing
// by the curve's frame (turned in space for the B-spline), and the stored
// extents are those of the points drawn.
TEST_F(Curves, PolylinesDrawTheirVerticesThroughTheFrameIntoTheExtents) {
  struct Case {
    const char* what;
    int32_t type;
    bool turned;
  };
  const Case cases[] = {{"polyline", 6, false}, {"degree-1 B-spline in a turned frame", chain_type(1), true}};
  const Point vertices[] = {{0, 0}, {5, 10}, {10, 0}, {15, 10}, {20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> words;
    for (Point v : vertices) words.push_back(pt(v.x, v.y));
    int32_t n = curve(c.type, words);
    if (c.turned) {
      GSTCUR(n);
      XJCURV.rec.set_dbl(curve_word::kFrame, 0.3);
      XJCURV.rec.set_dbl(curve_word::kFrame + 2, -0.7);
      XJCURV.rec.set_dbl(curve_word::kFrame + 4, 1.1);
      PSTCUR(n);
    }
    const std::vector<Segment> s = draw(n);
    std::vector<std::array<double, 6>> lines = fake_device_world().dxf_lines;
    ASSERT_EQ(s.size(), 4u);
    ASSERT_EQ(lines.size(), s.size());
    double ext[6];
    SETMAX(ext);
    CHKXYM(ext, lines[0][0], lines[0][1], lines[0][2]);
    bool turned_in_space = false;
    if (c.turned) VTCUV(n);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(lines[i][0], lines[i - 1][3]) << i;
        EXPECT_EQ(lines[i][1], lines[i - 1][4]) << i;
      }
      CHKXYM(ext, lines[i][3], lines[i][4], lines[i][5]);
      turned_in_space = turned_in_space || std::fabs(lines[i][5]) > 0.01;
      // The vertex drawn to: laid into the frame's plane and taken back.
      double x = vertices[i + 1].x, y = vertices[i + 1].y, z = 0.0;
      if (c.turned) {
        CUVLOC(x, y, z);
        z = 0.0;
        CUVGLO(x, y, z);
      }
      EXPECT_NEAR(lines[i][3], x, 1e-9) << i;
      EXPECT_NEAR(lines[i][4], y, 1e-9) << i;
      EXPECT_NEAR(lines[i][5], z, 1e-9) << i;
    }
    EXPECT_EQ(turned_in_space, c.turned);
    XJLOCA.curve_in_use = 0;
    GSTCUR(n);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 2 * i), ext[i]) << i;
    // Drawn straight to the pixels of the bitmap, from unset extents again:
    // the same extents are stored.
    set_unset_extents(XJCURV.rec, curve_word::kExtents);
    PSTCUR(n);
    prepare_target(10, 0.0, 0);
    int32_t mode = 0, stop = 0;
    XJWC1(n, mode, stop);
    flush_drawing();
    XJLOCA.curve_in_use = 0;
    GSTCUR(n);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 2 * i), ext[i]) << "direct " << i;
  }
}

TEST_F(Curves, BezierAndBSplineEvaluation) {
  int32_t five = 5, two = 2, four = 4, zero = 0;
  EXPECT_EQ(COMB(five, two), 10.0);
  EXPECT_EQ(COMB(four, zero), 1.0);
  EXPECT_EQ(COMB(four, four), 1.0);

  // The Bezier curve of (0, 0), (1, 2), (2, 0) through (1, 1) at t = 0.5.
  fill({{0, 0}, {1, 2}, {2, 0}});
  XJCUMD.curve_fine_step = 0.3;  // 8 steps over the polygon of length 4.47
  XJCUMD.curve_draw = 1;
  int32_t type = 2, count = 3;
  std::vector<Segment> s = draws([&] { BEZIER(type, count); });
  ASSERT_EQ(s.size(), 14u);
  EXPECT_EQ(s.front().x1, 0.0);
  EXPECT_NEAR(s[6].x2, 1.0, 1e-12);
  EXPECT_NEAR(s[6].y2, 1.0, 1e-12);
  EXPECT_EQ(s.back().x2, 2.0);
  EXPECT_EQ(s.back().y2, 0.0);

  // A degree-3 B-spline of four points is their cubic Bezier curve.
  fill({{0, 0}, {1, 3}, {4, 3}, {5, 0}});
  int32_t n = 3, k = 4;
  for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    double x = 0, y = 0;
    BSPLN1(x, y, u, n, k);
    const double v = 1.0 - u;
    EXPECT_NEAR(x, 3 * v * v * u * 1 + 3 * v * u * u * 4 + u * u * u * 5, 1e-12) << u;
    EXPECT_NEAR(y, 3 * v * v * u * 3 + 3 * v * u * u * 3, 1e-12) << u;
  }
  // Order-4 knots of six control points; the basis sums to one.
  XJBCUR.k = 4;
  XJBCUR.n = 5;
  std::vector<int32_t> knots;
  for (int32_t i = 0; i <= 9; ++i) knots.push_back(KNOTT(i));
  EXPECT_EQ(knots, (std::vector<int32_t>{0, 0, 0, 0, 1, 2, 3, 3, 3, 3}));
  fill({{0, 0}, {1, 2}, {2, -1}, {3, 4}, {4, 0}, {5, 1}});
  int32_t six_n = 5;
  for (double u : {0.0, 0.7, 1.5, 2.99}) {
    CAL(u, k, six_n);
    double sum = 0.0, x = 0.0;
    for (int32_t i = 1; i <= 6; ++i) {
      sum += XJTMP2.n(i, 4);
      x += XJTMP2.n(i, 4) * XJTMP2.entry(i).x;
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << u;
    double bx = 0, by = 0;
    BSPLN1(bx, by, u, six_n, k);
    EXPECT_NEAR(bx, x, 1e-12) << u;
  }
  double end = 3.0, ex = 0, ey = 0;
  BSPLN1(ex, ey, end, six_n, k);
  EXPECT_EQ(ex, 5.0);
  EXPECT_EQ(ey, 1.0);
}

TEST_F(Curves, ABezierCurveFarLongerThanTheViewTakesAtMostTheStepCap) {
  // A control point far beyond the drawing (a damaged file's) no longer
  // makes a million evaluations; the curve still ends on its last point.
  fill({{0, 0}, {1e20, 2}, {2, 0}});
  XJCUMD.curve_fine_step = 0.5;
  XJCUMD.curve_draw = 1;
  int32_t type = 2, count = 3;
  std::vector<Segment> s = draws([&] { BEZIER(type, count); });
  ASSERT_FALSE(s.empty());
  EXPECT_LE(s.size(), 200000u);
  EXPECT_EQ(s.back().x2, 2.0);
  EXPECT_EQ(s.back().y2, 0.0);
}

// The point at u of the B-spline of the control points, degree and knots,
// by de Boor's algorithm: the oracle the drawn chords are held against.
Point de_boor(const std::vector<Point>& c, int32_t p, const std::vector<double>& t, double u) {
  int32_t span = p;
  while (span + 1 < int32_t(c.size()) && u >= t[size_t(span) + 1]) ++span;
  std::vector<Point> d(c.begin() + (span - p), c.begin() + (span + 1));
  for (int32_t r = 1; r <= p; ++r)
    for (int32_t j = p; j >= r; --j) {
      const double lo = t[size_t(span - p + j)], hi = t[size_t(span + 1 + j - r)];
      const double a = hi > lo ? (u - lo) / (hi - lo) : 0.0;
      d[size_t(j)] = {(1 - a) * d[size_t(j) - 1].x + a * d[size_t(j)].x, (1 - a) * d[size_t(j) - 1].y + a * d[size_t(j)].y};
    }
  return d[size_t(p)];
}

// The distance from (x, y) to the curve sampled at a 10,000th of its range.
double distance_to(const std::vector<Point>& curve, double x, double y) {
  double best = 1e300;
  for (size_t i = 1; i < curve.size(); ++i) {
    const Point a = curve[i - 1], b = curve[i];
    const double dx = b.x - a.x, dy = b.y - a.y, ll = dx * dx + dy * dy;
    const double t = ll > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / ll, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
  }
  return best;
}

// A clamped uniform B-spline 20 units wide drawn at 20, 200 and 2,000
// pixels (one pixel a unit at the first): every chord's ends and middle lie
// on the curve within half a pixel, the chords run from its start to
// its end, and the small one gets few of them. Measured, the length is the
// curve's own.
TEST_F(Curves, BSplinesAreDrawnOnTheirCurveAtEverySize) {
  const std::vector<Point> control = {{0, 0}, {5, 10}, {10, 0}, {15, 10}, {20, 0}};
  const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  std::vector<Point> exact;
  for (int32_t i = 0; i <= 10000; ++i) exact.push_back(de_boor(control, 3, knots, 2.0 * i / 10000));
  double length = 0.0;
  for (size_t i = 1; i < exact.size(); ++i) length += std::hypot(exact[i].x - exact[i - 1].x, exact[i].y - exact[i - 1].y);
  std::vector<int32_t> words;
  for (Point c : control) words.push_back(pt(c.x, c.y));
  const int32_t n = curve(34, words);
  for (double scale : {1.0, 10.0, 100.0}) {
    SCOPED_TRACE(scale);
    XJGSCA.SX = XJGSCA.SY = scale;
    const std::vector<Segment> s = draw(n);
    ASSERT_FALSE(s.empty());
    if (scale == 1.0) {
      EXPECT_LE(s.size(), 12u) << "few chords when small";
    }
    EXPECT_EQ(s.front().x1, 0.0);
    EXPECT_EQ(s.back().x2, 20.0);
    EXPECT_EQ(s.back().y2, 0.0);
    for (const Segment& g : s) {
      EXPECT_LT(distance_to(exact, g.x2, g.y2) * scale, 0.01);
      EXPECT_LT(distance_to(exact, (g.x1 + g.x2) / 2, (g.y1 + g.y2) / 2) * scale, 0.5);
    }
    EXPECT_NEAR(measure(n), length, length * 1e-6);
  }
}

TEST_F(Curves, WhatDrawsNothingAndWhatIsKept) {
  const int32_t a = pt(0, 0), b = pt(10, 0), c = pt(10, 10);
  for (int32_t type : {4, 5, 8, 9, 10}) EXPECT_TRUE(draw(curve(type, {a, b, c})).empty()) << type;
  EXPECT_TRUE(draw(curve(6, {a})).empty());
  EXPECT_TRUE(draw(curve(-1, {a, b})).empty());
  EXPECT_TRUE(draw(0).empty()) << "no curve 0";
  EXPECT_EQ(measure(0), 0.0);
  // Drawing rebuilds and stores the extents.
  int32_t n = curve(6, {a, b, c});
  draw(n);
  GSTCUR(n);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents), 10.0);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 2), 0.0);
  EXPECT_EQ(XJCURV.rec.dbl(curve_word::kExtents + 4), 10.0);
  // Beyond the tables: drawn through the control points.
  std::vector<int32_t> many;
  for (int32_t i = 0; i < 150; ++i) many.push_back(i % 2 == 0 ? a : c);
  EXPECT_EQ(draw(curve(2, many)).size(), 149u);
  // Order 11: drawn along its curve, from its first to its last point.
  XJGSCA.SX = XJGSCA.SY = 100.0;
  const std::vector<Segment> high = draw(curve(104, {a, b, c, a, b, c, a, b, c, a, b, c}));
  ASSERT_GT(high.size(), 11u);
  EXPECT_EQ(high.front().x1, 0.0);
  EXPECT_EQ(high.back().x2, 10.0);
  EXPECT_EQ(high.back().y2, 10.0);
}

TEST_F(Curves, TheWalkerDrawsShownCurvesAndALatchedBreakEndsIt) {
  const int32_t a = pt(0, 0), b = pt(10, 0), c = pt(10, 10);
  const int32_t first = curve(6, {a, b, c});
  curve(6, {a, c});
  int32_t last = first + 1, f = first, stop = -1;
  std::vector<Segment> s = draws([&] { XJWCU(f, last, stop); });
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(XJMODX.line_pass, 0);
  queue_event(4);
  queue_event(0);
  s = draws([&] { XJWCU(f, last, stop); });
  EXPECT_EQ(stop, 1);
  EXPECT_TRUE(s.empty()) << "a latched break ends the walk at once";
  clear_redraw_interrupt();
}

TEST_F(Curves, ABreakWhileAFittedCurveIsTracedStopsIt) {
  std::vector<int32_t> zigzag;
  for (int32_t i = 0; i < 12; ++i) zigzag.push_back(pt(4.0 * i, i % 2 == 0 ? 0.0 : 8.0));
  int32_t first = curve(-2, zigzag);
  int32_t stop = -1;
  const size_t whole = draw(first).size();
  queue_event(4);
  queue_event(0);
  int32_t normal = 0;
  std::vector<Segment> s = draws([&] { XJWC1(first, normal, stop); });
  EXPECT_EQ(stop, 1);
  EXPECT_LT(s.size(), whole) << "broken off at the seventh piece";
  EXPECT_GT(s.size(), 0u);
  clear_redraw_interrupt();
}

}  // namespace
