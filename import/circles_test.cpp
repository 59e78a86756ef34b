/*
 * Checks the circle builder by staging a curve in shared globals, running the builder, then
 * reading the stored record back through another shared buffer. Expected extents come either from
 * closed values or from dense sampling of the same curve, placed by the same plane helper. The
 * plane angles therefore have to be set before an ellipse is staged, a curve is built or a sample
 * is taken. The later tests cover point sharing, exhausted number ranges and the entry used by the
 * reader's own routines.
 */
#include "import/circles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/local_axes.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "display/fakes/display_services_fakes.h"
#include "dwgread/entity_props.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/points_lines.h"

namespace {

constexpr double kCirclesPi = 3.14159265358979323846;
// The builder treats any code other than those for arcs, polyline arcs and ellipses as a circle,
// so 7 takes that default path.
constexpr int32_t kArc = 16, kCircleItem = 7, kEllipse = 47;

using ExtentsBox = std::array<double, 6>;  // xmax, xmin, ymax, ymin, zmax, zmin

// Each maximum starts far below and each minimum far above real coordinates, so the first widened
// point sets all six values.
ExtentsBox empty_box() { return {-1e300, 1e300, -1e300, 1e300, -1e300, 1e300}; }

void widen(ExtentsBox& b, const double* p) {
  for (int32_t k = 0; k < 3; ++k) {
    b[2 * k] = std::max(b[2 * k], p[k]);
    b[2 * k + 1] = std::min(b[2 * k + 1], p[k]);
  }
}

// GSTCIR loads record n into the shared XJCIRC buffer, replacing whatever record was there. A
// double takes two word positions, hence the step of 2 * i.
ExtentsBox stored_box(int32_t n) {
  GSTCIR(n);
  ExtentsBox b;
  for (int32_t i = 0; i < 6; ++i) b[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
  return b;
}

// This is the highest number handed out, not a count of live circles: a dropped arc still raises
// it.
int32_t circle_records() { return XJCONT.highest[kCircle - 1]; }
int32_t circles_points() { return XJCONT.highest[kPoint - 1]; }

class Circles : public ::testing::Test {
 protected:
  // The staged items are globals that outlive a test, so each is reset here. Tests rely on this
  // for what they leave unset, such as a centre z of 0 or a start angle of 0.
  void SetUp() override {
    start_empty_database();
    XJLOCA = XjLocaBlock{};
    DXF.tolerance = 0.000001;
    staged_entity = StagedEntity{};
    staged_arc = StagedArc{};
    staged_ellipse = StagedEllipse{};
    int32_t layer = 0, pen = 3, ltype = 0, weight = 25;
    set_entity_layer(layer);
    set_entity_pen(pen);
    set_entity_linetype(ltype);
    set_entity_lineweight(weight);
  }
  void TearDown() override {
    // The display fake is shared between tests, so the shapefile switch must be turned off again
    // or later tests would run with it on.
    fake_display_services().points_shapefile = 0;
    XJLOCA = XjLocaBlock{};
    staged_entity = StagedEntity{};
    end_empty_database();
  }
  static void set_angles(double a, double b, double c) {
    staged_entity.ocs_angles[0] = a;
    staged_entity.ocs_angles[1] = b;
    staged_entity.ocs_angles[2] = c;
  }
  // The world point of the plane offset (dx, dy) about centre.
  static void plane_point(const double* centre, double dx, double dy, double* p) {
    // The helper takes its arguments by non-const reference or pointer, hence the cast and the
    // by-value dx and dy. The plane comes from the staged angles, so set_angles must run first.
    MAKE_CIRCUMF_PT(const_cast<double*>(centre), dx, dy, staged_entity.ocs_angles, p);
  }
  static int32_t build(int32_t item, int32_t& status) {
    const int32_t before = circle_records();
    DXFIN_CIRCLE(item, status);
    // Returns 0 when no new number was taken. A dropped arc, or a circle whose points failed,
    // still returns its number, so callers look at the centre word to tell whether it was built.
    return circle_records() > before ? circle_records() : 0;
  }
  // Takes degrees and stages radians. The centre's z is left as it was staged before.
  static int32_t arc(double cx, double cy, double r, double start_deg, double end_deg, int32_t& status) {
    staged_arc.centre[0] = cx;
    staged_arc.centre[1] = cy;
    staged_arc.radius = r;
    staged_arc.start_angle = start_deg * kCirclesPi / 180;
    staged_arc.end_angle = end_deg * kCirclesPi / 180;
    return build(kArc, status);
  }
  // Stages the ellipse about c with major half-axis (mx, my) in its plane,
  // from parameter t0 to t1.
  static void stage_ellipse(const double* c, double mx, double my, double ratio, double t0, double t1) {
    StagedEllipse& e = staged_ellipse;
    std::copy(c, c + 3, e.centre);
    e.ratio = ratio;
    // The point at t is cos t times the major half-axis plus ratio * sin t times that axis turned
    // by 90 degrees. With (4, 0) and ratio 0.5, t = pi/2 gives (0, 2).
    auto at = [&](double t, double* p) {
      plane_point(c, mx * std::cos(t) - ratio * my * std::sin(t), my * std::cos(t) + ratio * mx * std::sin(t), p);
    };
    at(t0, e.start);
    at(t1, e.end);
    plane_point(c, mx, my, e.major_end);
  }
  // The box of the ellipse staged as above, sampled densely.
  static ExtentsBox sampled_ellipse(const double* c, double mx, double my, double ratio, double t0, double t1) {
    ExtentsBox b = empty_box();
    double sweep = t1 - t0;
    while (sweep <= 0) sweep += 2 * kCirclesPi;
    for (int32_t i = 0; i <= 20000; ++i) {
      const double t = t0 + sweep * i / 20000;
      double p[3];
      plane_point(c, mx * std::cos(t) - ratio * my * std::sin(t), my * std::cos(t) + ratio * mx * std::sin(t), p);
      widen(b, p);
    }
    return b;
  }
};

void expect_box(const ExtentsBox& got, const ExtentsBox& want, double tol, const char* what) {
  for (int32_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << ", value " << i;
}

// The stored box holds the sampled one and is larger by at most slack.
void expect_covers(const ExtentsBox& got, const ExtentsBox& sampled, double slack, const char* what) {
  for (int32_t k = 0; k < 3; ++k) {
    // The 1e-9 absorbs rounding where the box edge just touches the curve. The slack checks below
    // keep an oversized box from passing.
    EXPECT_GE(got[2 * k] + 1e-9, sampled[2 * k]) << what << " max " << k;
    EXPECT_LE(got[2 * k + 1] - 1e-9, sampled[2 * k + 1]) << what << " min " << k;
    EXPECT_LE(got[2 * k] - sampled[2 * k], slack) << what << " max " << k;
    EXPECT_LE(sampled[2 * k + 1] - got[2 * k + 1], slack) << what << " min " << k;
  }
}

TEST(AngleHelpers, AngleWithTheXAxisByItsRules) {
  struct Case {
    double dx, dy, want;
  } cases[] = {{0, -1, -kCirclesPi / 2}, {-1, -1, 5 * kCirclesPi / 4}, {1e-9, 5, kCirclesPi / 2}, {0, 0, kCirclesPi / 2},
               {3, 1e-9, 0},      {-3, 0, kCirclesPi},          {1, 1, kCirclesPi / 4},   {1, -1, -kCirclesPi / 4}};
  for (const Case& c : cases) {
    double dx = c.dx, dy = c.dy, a = 0;
    // The tolerance is tight enough to prove that tiny components are dropped: (3, 1e-9) would
    // otherwise give about 3.3e-10 instead of 0.
    EXPECT_NEAR(ANGLE_WITH_X_AXIS(dx, dy), c.want, 1e-12) << c.dx << ", " << c.dy;
    GET_ANGLE_WITH_X_AXIS(dx, dy, a);
    EXPECT_NEAR(a, c.want, 1e-12);
    EXPECT_NEAR(ANGLE_FROM_COORD(dx, dy), c.want * 180 / kCirclesPi, 1e-9);
  }
  double r = 2, a = kCirclesPi / 6, dx = 0, dy = 0;
  COORD_FROM_ANGLE(r, a, dx, dy);
  EXPECT_NEAR(dx, std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(dy, 1.0, 1e-12);
}

TEST_F(Circles, DegenerateArcsAreDroppedAndTheirNumberGivenBack) {
  struct Case {
    double start, end;
    // The limit for dropping lies between 0.0004 and 0.0006 degrees of sweep. An end below the
    // start runs through 0 and is kept, and so is a full turn whose end points coincide.
    bool kept;
  } cases[] = {{10, 10, false}, {10, 10.0004, false}, {10, 10.0006, true}, {350, 10, true}, {0, 360, true}};
  for (const Case& c : cases) {
    // A fresh database for each case makes the expected number 1 every time.
    start_empty_database();
    // Starting from 7 shows that the builder itself sets status to 0, also when it drops the arc.
    int32_t status = 7;
    int32_t n = arc(0, 0, 5, c.start, c.end, status);
    EXPECT_EQ(status, 0) << c.start << " to " << c.end;
    ASSERT_EQ(n, 1) << "the number stays allocated";
    GSTCIR(n);
    if (c.kept) {
      EXPECT_GT(XJCIRC.rec.word(circle_word::kCentre), 0) << c.start << " to " << c.end;
    } else {
      EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 0) << "removed for good: " << c.start << " to " << c.end;
      EXPECT_EQ(circles_points(), 0) << "no points for a dropped arc";
    }
  }
}

TEST_F(Circles, ArcOfTwentyDegreesOverZeroHasItsEndPointsAndTheAxisPoint) {
  int32_t status = 0;
  const int32_t n = arc(0, 0, 1, 350, 10, status);
  const double c = std::cos(10 * kCirclesPi / 180), s = std::sin(10 * kCirclesPi / 180);
  // The arc passes angle 0, so xmax is 1 rather than cos 10 = 0.985, which both end points share.
  expect_box(stored_box(n), {1, c, s, -s, 0, 0}, 1e-12, "350 to 10");
}

TEST_F(Circles, ArcExtentsFromTheCentreAndAngles) {
  int32_t status = 0;
  const double h = std::sqrt(0.5);
  int32_t n = arc(0, 0, 1, 45, 135, status);
  expect_box(stored_box(n), {h, -h, 1, h, 0, 0}, 1e-12, "45 to 135");
  n = arc(0, 0, 1, 135, 45, status);
  // This sweep of 270 degrees passes 180, 270 and 0 but not 90, so ymax stays at the end points'
  // 0.707 while the other three sides reach the full radius.
  expect_box(stored_box(n), {1, -1, h, -1, 0, 0}, 1e-12, "135 to 45");
}

TEST_F(Circles, CirclesAndArcsInTurnedPlanesAgainstTheirSampledCurves) {
  const double tilts[][3] = {{0, 0, 0}, {30, 0, 0}, {0, 40, 0}, {25, 60, 15}, {0, 0, 90}};
  const double centre[3] = {5, -3, 2};
  for (const auto& tilt : tilts) {
    set_angles(tilt[0], tilt[1], tilt[2]);
    std::copy(centre, centre + 3, staged_arc.centre);
    staged_arc.radius = 2;
    int32_t status = 0;
    const int32_t n = build(kCircleItem, status);
    ASSERT_NE(n, 0);
    ExtentsBox sampled = empty_box();
    // Steps of 0.1 degrees hit the four axis angles exactly, so the flat circle's sample reaches
    // its true extremes.
    for (int32_t i = 0; i < 3600; ++i) {
      double p[3];
      plane_point(centre, 2 * std::cos(i * kCirclesPi / 1800), 2 * std::sin(i * kCirclesPi / 1800), p);
      widen(sampled, p);
    }
    // The box of the circle's tilted square: at most sqrt(2) r wider.
    expect_covers(stored_box(n), sampled, 2 * (std::sqrt(2.0) - 1) + 1e-6, "circle");
    if (tilt[0] == 0 && tilt[1] == 0 && tilt[2] == 0)
      expect_box(stored_box(n), {7, 3, -1, -5, 2, 2}, 1e-9, "a flat circle: its square");
  }
}

TEST_F(Circles, FlatArcsMatchTheirSampledCurve) {
  // The span from 91 to 89 sweeps 358 degrees and misses only the top, so its ymax has to stay
  // just below 5.
  const double spans[][2] = {{0, 90}, {45, 300}, {200, 20}, {91, 89}, {270, 271}};
  for (const auto& span : spans) {
    int32_t status = 0;
    const int32_t n = arc(1, 2, 3, span[0], span[1], status);
    ASSERT_NE(n, 0);
    ExtentsBox sampled = empty_box();
    double sweep = span[1] - span[0];
    if (sweep < 0) sweep += 360;
    for (int32_t i = 0; i <= 20000; ++i) {
      const double t = (span[0] + sweep * i / 20000) * kCirclesPi / 180;
      const double p[3] = {1 + 3 * std::cos(t), 2 + 3 * std::sin(t), 0};
      widen(sampled, p);
    }
    // Sampling falls short of a true extreme by at most about 4e-8 here, well inside the slack of
    // 1e-6.
    expect_covers(stored_box(n), sampled, 1e-6, "arc");
  }
}

TEST_F(Circles, EllipsesCoverTheirWholeCurve) {
  struct Case {
    double tilt[3];
    double mx, my, ratio, t0, t1;
  } cases[] = {
      {{0, 0, 0}, 4, 0, 0.5, 0, 0},          // full, along x
      {{0, 0, 0}, 3, 3, 0.25, 0, 0},         // full, turned 45 degrees
      {{0, 0, 0}, 3, 1, 0.6, 0.3, 2.5},      // an arc
      {{0, 0, 0}, -2, 3, 0.4, 5.0, 1.0},     // an arc over parameter 0
      {{30, 45, 10}, 3, 1, 0.5, 0, 0},       // full, in a turned plane
      {{0, 70, 0}, 2, -1, 0.8, 1.0, 4.0},    // an arc in a turned plane
  };
  const double centre[3] = {10, 20, 1};
  for (const Case& c : cases) {
    set_angles(c.tilt[0], c.tilt[1], c.tilt[2]);
    // Staging places the points with the current plane angles, so it has to follow set_angles.
    stage_ellipse(centre, c.mx, c.my, c.ratio, c.t0, c.t1);
    int32_t status = 0;
    const int32_t n = build(kEllipse, status);
    ASSERT_NE(n, 0);
    EXPECT_EQ(status, 0);
    // The slack stays at 1e-5 in turned planes too, so an ellipse's box must follow the curve
    // itself; the wider box allowed for a tilted circle would fail.
    expect_covers(stored_box(n), sampled_ellipse(centre, c.mx, c.my, c.ratio, c.t0, c.t1), 1e-5, "ellipse");
  }
}

TEST_F(Circles, RecordsOfCircleArcAndEllipse) {
  staged_arc.centre[0] = 1;
  staged_arc.radius = 2;
  int32_t status = 0;
  int32_t n = build(kCircleItem, status);
  GSTCIR(n);
  // Copied because the next GSTCIR overwrites the shared buffer, and the arc below is compared
  // with this circle.
  const CircleRecord circle = XJCIRC.rec;
  EXPECT_EQ(circle.word(circle_word::kStart), circle.word(circle_word::kEnd));
  EXPECT_EQ(circle.word(circle_word::kFourth), circle.word(circle_word::kStart));
  EXPECT_EQ(circle.word(circle_word::kRatio), 10000);
  EXPECT_EQ(circle.word(circle_word::kSegments), 64);
  double xyz[3] = {0, 0, 0};
  int32_t second = circle.word(circle_word::kStart);
  GETXYZ(second, xyz);
  EXPECT_DOUBLE_EQ(xyz[0], 3) << "the circle's point at angle 0";
  EXPECT_EQ(DXF.last_kind, kCircle);
  EXPECT_EQ(DXF.last_entity, n);
  EXPECT_EQ(piece_ends.centre, circle.word(circle_word::kCentre));

  // Same centre and radius as the circle, starting at angle 0, so both its centre and its start
  // (3, 0) fall on points that already exist and must be reused.
  n = arc(1, 0, 2, 0, 90, status);
  GSTCIR(n);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), circle.word(circle_word::kCentre)) << "the centre is shared";
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kStart), second) << "the arc starts on the circle's point";
  EXPECT_EQ(piece_ends.first, second);
  EXPECT_EQ(piece_ends.last, XJCIRC.rec.word(circle_word::kEnd));

  // The ratio is stored as a whole number of ten-thousandths: 0.33333 gives 3333 and 0.0029 gives
  // 29.
  for (const auto& [ratio, word] : {std::pair{0.25, 2500}, {0.33333, 3333}, {0.3333, 3333}, {0.0029, 29}}) {
    const double c[3] = {0, 0, 0};
    stage_ellipse(c, 5, 0, ratio, 0, 1);
    n = build(kEllipse, status);
    GSTCIR(n);
    EXPECT_EQ(XJCIRC.rec.word(circle_word::kRatio), word) << ratio;
    int32_t fourth = XJCIRC.rec.word(circle_word::kFourth);
    GETXYZ(fourth, xyz);
    EXPECT_DOUBLE_EQ(xyz[0], 5) << "the fourth point ends the major axis";
  }
}

TEST_F(Circles, APointShapefileStillSharesTheCentre) {
  fake_display_services().points_shapefile = 1;
  double xyz[3] = {4, 4, 0};
  int32_t p = 0, one = 1, status = 0, lookback = 0;
  DXF_ADDPNT(xyz, &p, one, status, lookback);
  staged_arc.centre[0] = 4;
  staged_arc.centre[1] = 4;
  staged_arc.radius = 1;
  int32_t n = build(kCircleItem, status);
  GSTCIR(n);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), p);
  // Outside the circle builder every point is kept again.
  DXF_ADDPNT(xyz, &p, one, status, lookback);
  EXPECT_EQ(p, circles_points());
  // The three are the point added first, the circle's point at angle 0 and the repeated point; the
  // circle's centre added none.
  EXPECT_EQ(circles_points(), 3);
}

TEST_F(Circles, ExhaustedCountersGiveStatusOneAndBuildNothing) {
  // With no circle number to be had, the build must fail without leaving points behind.
  XJLIMT.limit[kCircle - 1] = 0;
  staged_arc.radius = 1;
  int32_t status = 0;
  EXPECT_EQ(build(kCircleItem, status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(circles_points(), 0);

  // Restarting also lifts the circle limit set above; without that the next build could not get
  // number 1.
  start_empty_database();
  // A circle needs two points, its centre and the one at angle 0, so a limit of 1 makes it fail
  // after its number has been taken.
  XJLIMT.limit[kPoint - 1] = 1;
  status = 0;
  int32_t n = build(kCircleItem, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(n, 1);
  GSTCIR(n);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 0) << "given back as a removed record";

  // The outputs start non-zero so that the zeros checked below prove DXFIN_CIR cleared them.
  int32_t kind = kArc, entity = 5, pts[3] = {1, 1, 1};
  // A sweep of one radian keeps the arc from being dropped as degenerate, so the failure comes
  // from the point limit.
  staged_arc.end_angle = 1;
  DXFIN_CIR(kind, entity, pts);
  EXPECT_EQ(entity, 0);
  EXPECT_EQ(pts[0], 0);
}

TEST_F(Circles, TheReaderBuildsArcsThroughDxfinCir) {
  staged_arc.radius = 1;
  staged_arc.end_angle = kCirclesPi;
  int32_t kind = kArc, entity = 0, pts[3] = {0, 0, 0};
  // Any code other than the arc's would do here; it shows that DXFIN_CIR replaces the current item
  // code with the kind it is given.
  DXF.itype = 29;
  DXFIN_CIR(kind, entity, pts);
  EXPECT_EQ(entity, 1);
  EXPECT_EQ(DXF.itype, kArc) << "the given code is the current item code";
  GSTCIR(entity);
  EXPECT_EQ(pts[0], XJCIRC.rec.word(circle_word::kCentre));
  EXPECT_EQ(pts[1], XJCIRC.rec.word(circle_word::kStart));
  EXPECT_EQ(pts[2], XJCIRC.rec.word(circle_word::kEnd));
}

}  // namespace
