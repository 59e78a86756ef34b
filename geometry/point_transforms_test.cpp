#include "geometry/point_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "geometry/extents_widen.h"
#include "geometry/fakes/database_fakes_view.h"
#include "geometry/fakes/graphics_fakes_view.h"
#include "geometry/testing/view_fixture.h"
#include "geometry/upcalls.h"
#include "geometry/view_matrices.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"
#include "runtime/testing/engine_trace_on.h"
#include "runtime/trace.h"

namespace {

class PointTransformsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    SETMAT0();
  }
  void TearDown() override {
    EXPECT_EQ(int_stacks.idx_ipush, 0) << "every push needs its pop";
    ViewFixture::TearDown();
  }
  static void place(double s, double tx, double ty, double tz, double a, double b = 0,
                    double c = 0) {
    VTRANS(s, s, s, tx, ty, tz, a, b, c);
  }
  static void restore_placement() {
    int32_t restore = 2;
    VTRA00(restore);
  }
  static void set_axes(double ox, double oy, double oz, double a, double b = 0, double c = 0,
                       int32_t code = 0) {
    SETLAX(ox, oy, oz, a, b, c, code);
  }
  static void restore_axes() {
    int32_t restore = 2;
    VTRALL(restore);
  }
};

void expect_near3(double x, double y, double z, double ex, double ey, double ez,
                  double tol = 1e-9) {
  EXPECT_NEAR(x, ex, tol);
  EXPECT_NEAR(y, ey, tol);
  EXPECT_NEAR(z, ez, tol);
}

TEST_F(PointTransformsTest, PlanViewProjection) {
  XJM11.default_distance = 10000;
  double x = 5, y = 6, z = 7, sx = 0, sy = 0;
  SCRPTY(x, y, z, sx, sy);
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(sy, 6);
  SCRPTZ(x, y, z);
  expect_near3(x, y, z, 5, 6, -9993);
  // Back-projection in the plan view lands on the pick plane z = 0.
  FSCRPT(x, y, z);
  expect_near3(x, y, z, 5, 6, 0);
}

TEST_F(PointTransformsTest, TargetOfTopFrontRightLiesStraightAhead) {
  set_cube(0, 250);
  view(11);
  double x = 125, y = 125, z = 125;
  SCRPTZ(x, y, z);
  expect_near3(x, y, z, 0, 0, -1e4 * std::sqrt(3.0), 1e-6);
  // Back to world: the view point maps to a point on the ground plane z = 0
  // along the line of sight, and a ground point comes back to itself.
  double gx = 40, gy = -30, gz = 0;
  SCRPTZ(gx, gy, gz);
  gz = -1;  // any depth: the line of sight decides
  FSCRP0(gx, gy, gz);
  expect_near3(gx, gy, gz, 40, -30, 0, 1e-6);
}

TEST_F(PointTransformsTest, EdgeOnPickPlaneFallsBackToThePlaneFacingTheViewer) {
  set_cube(-125, 125);
  view(8);  // Front: the line of sight is parallel to z = 0
  double x = 3, y = 4, z = -77;
  FSCRP0(x, y, z);
  expect_near3(x, y, z, 3, 0, 4, 1e-6);
}

TEST_F(PointTransformsTest, PixelToWorldInThePlanView) {
  view_graphics_fakes.pixels_per_unit = 2;
  double x = 50, y = 80, z = 9;
  FSCRP1(x, y, z);
  expect_near3(x, y, z, 25, 40, 0);
}

TEST_F(PointTransformsTest, ViewToWorldOnlyWithAViewOrARecording) {
  XJM11.view_inverse[3] = 100;  // a shift that must not apply in the plan view
  double x = 1, y = 2, z = 3;
  FSCRP3(x, y, z);
  expect_near3(x, y, z, 1, 2, 3);
  view_graphics_fakes.recording = 1;
  FSCRP3(x, y, z);
  expect_near3(x, y, z, 101, 2, 3);
}

TEST_F(PointTransformsTest, ScreenCoordinatesOfAStoredPoint) {
  set_cube(-125, 125);
  int32_t n = 5;
  double px = 10, py = 20, pz = 30;
  pnt_put(n, px, py, pz);
  double x = 0, y = 0;
  GETPTC(n, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  view(8);  // Front: screen x = world x, screen y = world z
  GETPTC(n, x, y);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, 30, 1e-9);
}

TEST_F(PointTransformsTest, BlockPlacementInThePlanView) {
  // Scale 2, turned 90 degrees, moved to (10, 0, 0): (1, 0, 0) -> (10, 2).
  place(2, 10, 0, 0, 90);
  EXPECT_EQ(XJM11.view_mode, -1);
  EXPECT_EQ(XJM22.insert_on, 1);
  double x = 1, y = 0, z = 0, sx = 0, sy = 0;
  SCRPTY(x, y, z, sx, sy);
  EXPECT_NEAR(sx, 10, 1e-9);
  EXPECT_NEAR(sy, 2, 1e-9);
  restore_placement();
  EXPECT_EQ(XJM11.view_mode, 0);
  EXPECT_EQ(XJM22.insert_on, 0);

  place(1, 100, 0, 0, 90);
  SCRPTY(x, y, z, sx, sy);
  EXPECT_NEAR(sx, 100, 1e-9);
  EXPECT_NEAR(sy, 1, 1e-9);
  restore_placement();
}

TEST_F(PointTransformsTest, NestedPlacementsApplyTheInnerFirstAndRestoreExactly) {
  for (int32_t v : {4, 12}) {
    SCOPED_TRACE(v);
    set_cube(-125, 125);
    view(v);
    // Where the view shows the world point (100, 2, 0).
    double wx = 100, wy = 2, wz = 0, vx = 0, vy = 0;
    SCRPTY(wx, wy, wz, vx, vy);
    XjM11Block outer_view = XJM11;

    place(1, 100, 0, 0, 0);  // outer: shift by 100 in x
    XjM11Block mid_view = XJM11;
    XjM22Block mid_insert = XJM22;
    place(2, 0, 0, 0, 90);   // inner: scale 2, turn 90 degrees
    double x = 1, y = 0, z = 0, ox = 0, oy = 0, oz = 0;
    DTV4AG(x, y, z, ox, oy, oz);  // definition to world: (0, 2, 0), then +100
    expect_near3(ox, oy, oz, 100, 2, 0);
    DTV4CG(x, y, z, ox, oy, oz);  // the inner placement alone
    expect_near3(ox, oy, oz, 0, 2, 0);
    double sx = 0, sy = 0;
    SCRPTY(x, y, z, sx, sy);  // the kernel's projection of a definition point
    EXPECT_NEAR(sx, vx, 1e-9);
    EXPECT_NEAR(sy, vy, 1e-9);

    restore_placement();
    EXPECT_EQ(std::memcmp(XJM11.view_matrix, mid_view.view_matrix, sizeof mid_view.view_matrix), 0);
    EXPECT_EQ(std::memcmp(XJM11.view_inverse, mid_view.view_inverse, sizeof mid_view.view_inverse), 0);
    EXPECT_EQ(XJM11.view_mode, mid_view.view_mode);
    EXPECT_EQ(std::memcmp(XJM22.insert_total, mid_insert.insert_total, sizeof mid_insert.insert_total), 0);
    EXPECT_EQ(std::memcmp(XJM22.insert_matrix, mid_insert.insert_matrix, sizeof mid_insert.insert_matrix), 0);
    EXPECT_EQ(XJM22.insert_on, 1);
    restore_placement();
    EXPECT_EQ(std::memcmp(XJM11.view_matrix, outer_view.view_matrix, sizeof outer_view.view_matrix), 0);
    EXPECT_EQ(std::memcmp(XJM11.view_inverse, outer_view.view_inverse, sizeof outer_view.view_inverse), 0);
    EXPECT_EQ(XJM11.view_mode, outer_view.view_mode);
    EXPECT_EQ(XJM22.insert_on, 0);
  }
}

TEST_F(PointTransformsTest, ZeroScalePlacementKeepsThePreviousInverse) {
  double before[16];
  std::memcpy(before, XJM11.view_inverse, sizeof before);
  EngineTraceOn trace;
  place(0, 5, 5, 0, 0);
  EXPECT_EQ(std::memcmp(XJM11.view_inverse, before, sizeof before), 0);
  EXPECT_EQ(trace.lines(), "VTRANS: singular matrix, inverse kept          1\n");
  restore_placement();
}

// What a placement leaves in force: compared bit for bit.
struct PlacedState {
  XjM22Block m22;
  double view_matrix[16], view_inverse[16];
  int32_t view_mode;
  double extents[6];
};

PlacedState placed_state(const double* extents) {
  PlacedState s;
  s.m22 = XJM22;
  std::memcpy(s.view_matrix, XJM11.view_matrix, sizeof s.view_matrix);
  std::memcpy(s.view_inverse, XJM11.view_inverse, sizeof s.view_inverse);
  s.view_mode = XJM11.view_mode;
  std::memcpy(s.extents, extents, sizeof s.extents);
  return s;
}

void expect_same_bits(const PlacedState& a, const PlacedState& b) {
  EXPECT_EQ(std::memcmp(a.m22.insert_matrix, b.m22.insert_matrix, sizeof a.m22.insert_matrix), 0);
  EXPECT_EQ(std::memcmp(a.m22.insert_total, b.m22.insert_total, sizeof a.m22.insert_total), 0);
  EXPECT_EQ(a.m22.insert_on, b.m22.insert_on);
  EXPECT_EQ(std::memcmp(a.view_matrix, b.view_matrix, sizeof a.view_matrix), 0);
  EXPECT_EQ(std::memcmp(a.view_inverse, b.view_inverse, sizeof a.view_inverse), 0);
  EXPECT_EQ(a.view_mode, b.view_mode);
  EXPECT_EQ(std::memcmp(a.extents, b.extents, sizeof a.extents), 0);
}

// One reference drawn again and again with its kept placement: each time the
// same state as VTRANS and TRMMAX give, whatever changed in between (its
// values, the view, the box of its definition).
TEST_F(PointTransformsTest, AKeptPlacementLeavesWhatVtransAndTrmmaxLeave) {
  struct Step {
    const char* what;
    int32_t view;  // 0 plan, else the 3-D view of that number
    double v[9];   // sx, sy, sz, tx, ty, tz, a, b, c
    double box[6];
  } const steps[] = {
      {"first draw", 0, {0.5, 0.5, 1, 10, 20, 0, 90, 0, 0}, {1, 0, 1, 0, 0, 0}},
      {"drawn again", 0, {0.5, 0.5, 1, 10, 20, 0, 90, 0, 0}, {1, 0, 1, 0, 0, 0}},
      {"moved", 0, {0.5, 0.5, 1, 11, 20, 0, 90, 0, 0}, {1, 0, 1, 0, 0, 0}},
      {"scaled", 0, {0.5, 2, 1, 11, 20, 0, 90, 0, 0}, {1, 0, 1, 0, 0, 0}},
      {"turned", 0, {0.5, 2, 1, 11, 20, 0, 30, 0, 0}, {1, 0, 1, 0, 0, 0}},
      {"turned about x and y", 0, {0.5, 2, 1, 11, 20, 0, 30, 15, -40}, {1, 0, 1, 0, 0, 0}},
      {"a definition of another size", 0, {0.5, 2, 1, 11, 20, 0, 30, 15, -40}, {3, -1, 2, 0, 1, 0}},
      {"an angle of minus zero", 0, {0.5, 2, 1, 11, 20, 0, -0.0, 15, -40}, {3, -1, 2, 0, 1, 0}},
      {"a 3-D view", 11, {0.5, 2, 1, 11, 20, 0, -0.0, 15, -40}, {3, -1, 2, 0, 1, 0}},
      {"the plan view again", 0, {0.5, 2, 1, 11, 20, 0, -0.0, 15, -40}, {3, -1, 2, 0, 1, 0}},
  };
  PlacementMemo memo;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.view == 0) SETMAT0(); else view(step.view);
    double v[9], box[6], out[6];
    std::memcpy(v, step.v, sizeof v);
    std::memcpy(box, step.box, sizeof box);
    VTRANS(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    TRMMAX(box, out);
    const PlacedState want = placed_state(out);
    restore_placement();
    place_reference(memo, v);
    placed_extents(memo, box, out);
    expect_same_bits(placed_state(out), want);
    restore_placement();
  }
}

// A placement whose caller keeps the state it replaces (instead of integer
// stack 1) puts the same placement in force, bit for bit, with or without a
// memo, in the plan and in a 3-D view, alone and inside another placement;
// its restore gives back what was in force, and the stack is left alone.
TEST_F(PointTransformsTest, APlacementSavedByItsCallerMatchesTheStackedOne) {
  const double v0[9] = {0.5, 2, 1, 11, 20, 0, 30, 15, -40};
  const double outer[9] = {3, 3, 3, -5, 7, 1, 90, 0, 0};
  const double box[6] = {0, 0, 0, 0, 0, 0};
  for (int32_t view_number : {0, 11}) {
    for (bool nested : {false, true}) {
      for (bool with_memo : {false, true}) {
        SCOPED_TRACE(std::to_string(view_number) + (nested ? " nested" : "") + (with_memo ? " memo" : ""));
        if (view_number == 0) SETMAT0(); else view(view_number);
        double o[9];
        std::memcpy(o, outer, sizeof o);
        if (nested) VTRANS(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]);
        const PlacedState before = placed_state(box);
        const int32_t depth = int_stacks.idx_ipush;
        double v[9];
        std::memcpy(v, v0, sizeof v);
        VTRANS(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        const PlacedState want = placed_state(box);
        restore_placement();
        PlacementMemo memo;
        PlacementSave save;
        // Twice with the memo: made, then taken from it.
        for (int32_t k = 0; k < (with_memo ? 2 : 1); ++k) {
          place_reference_saved(with_memo ? &memo : nullptr, v, save);
          expect_same_bits(placed_state(box), want);
          EXPECT_EQ(int_stacks.idx_ipush, depth);
          restore_saved_placement(save);
          expect_same_bits(placed_state(box), before);
        }
        if (nested) restore_placement();
      }
    }
  }
}

// A placement for a box's extents alone puts in force the placement matrix
// that VTRANS makes, bit for bit, so that TRMMAX gives the extents it gives
// after VTRANS; the view's matrices, their inverse and the total placement
// stay as they were, the stack is left alone, and the restore gives back
// what was in force. In the plan and in a 3-D view, alone and inside another
// placement, turned about each axis, mirrored, with an angle of minus zero
// and a singular scale.
TEST_F(PointTransformsTest, APlacementForExtentsAloneGivesTheExtentsOfTheWholeOne) {
  struct Case {
    const char* what;
    double v[9];  // sx, sy, sz, tx, ty, tz, a, b, c
    double box[6];
  } const cases[] = {
      {"unturned", {0.5, 0.5, 1, 10, 20, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}},
      {"turned", {0.5, 0.5, 1, 10.1, -20.3, 0, 90, 0, 0}, {1, 0, 1, 0, 0, 0}},
      {"turned about x and y", {0.5, 2, 1, 11, 20, 3, 30, 15, -40}, {3, -1, 2, 0, 1, -2}},
      {"mirrored", {-1, 1, 1, 11, 20, 0, 270, 0, 0}, {4, 0, 3, 0, 0, 0}},
      {"an angle of minus zero", {0.5, 2, 1, 11, 20, 0, -0.0, 15, -40}, {3, -1, 2, 0, 1, 0}},
      {"a scale of zero", {0, 1, 1, 5, 5, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}},
  };
  const double outer[9] = {3, 3, 3, -5, 7, 1, 90, 0, 0};
  for (int32_t view_number : {0, 11}) {
    for (bool nested : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in view " + std::to_string(view_number) + (nested ? " nested" : ""));
        if (view_number == 0) SETMAT0(); else view(view_number);
        double o[9];
        std::memcpy(o, outer, sizeof o);
        if (nested) VTRANS(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]);
        double v[9], box[6], want[6], got[6];
        std::memcpy(v, c.v, sizeof v);
        std::memcpy(box, c.box, sizeof box);
        const PlacedState before = placed_state(box);
        const int32_t depth = int_stacks.idx_ipush;
        VTRANS(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        TRMMAX(box, want);
        double whole_matrix[16];
        std::memcpy(whole_matrix, XJM22.insert_matrix, sizeof whole_matrix);
        restore_placement();
        PlacementSave save;
        place_insert_saved(v, save);
        TRMMAX(box, got);
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);
        EXPECT_EQ(std::memcmp(XJM22.insert_matrix, whole_matrix, sizeof whole_matrix), 0);
        EXPECT_EQ(XJM22.insert_on, 1);
        PlacedState left = placed_state(box);
        std::memcpy(left.m22.insert_matrix, before.m22.insert_matrix, sizeof left.m22.insert_matrix);
        left.m22.insert_on = before.m22.insert_on;
        expect_same_bits(left, before);
        EXPECT_EQ(int_stacks.idx_ipush, depth);
        restore_saved_placement(save);
        expect_same_bits(placed_state(box), before);
        if (nested) restore_placement();
      }
    }
  }
}

// A placement that cannot be inverted keeps no inverse: every draw writes the
// trace line and leaves the view's inverse in force, as VTRANS does.
TEST_F(PointTransformsTest, AKeptSingularPlacementIsTracedEveryTime) {
  double before[16];
  std::memcpy(before, XJM11.view_inverse, sizeof before);
  PlacementMemo memo;
  const double v[9] = {0, 0, 0, 5, 5, 0, 0, 0, 0};
  EngineTraceOn trace;
  for (int32_t draw = 1; draw <= 2; ++draw) {
    place_reference(memo, v);
    EXPECT_EQ(std::memcmp(XJM11.view_inverse, before, sizeof before), 0) << "draw " << draw;
    restore_placement();
  }
  EXPECT_EQ(trace.lines(),
            "VTRANS: singular matrix, inverse kept          1\n"
            "VTRANS: singular matrix, inverse kept          1\n");
}

TEST_F(PointTransformsTest, LocalAxesStackAndRestore) {
  set_axes(10, 0, 0, 0);
  EXPECT_EQ(XJM33.local_on, 1);
  double x = 0, y = 0, z = 0;
  LOCGLO(x, y, z);
  expect_near3(x, y, z, 10, 0, 0);
  GLOLOC(x, y, z);
  expect_near3(x, y, z, 0, 0, 0);

  XjM33Block first = XJM33;
  set_axes(10, 0, 0, 90);  // given relative to the axes in force
  x = 1, y = 0, z = 0;
  LOCGLO(x, y, z);
  expect_near3(x, y, z, 20, 1, 0);
  restore_axes();
  EXPECT_EQ(std::memcmp(XJM33.local_to_global, first.local_to_global, sizeof first.local_to_global), 0);
  EXPECT_EQ(std::memcmp(XJM33.global_to_local, first.global_to_local, sizeof first.global_to_local), 0);
  restore_axes();
  EXPECT_EQ(XJM33.local_on, 0);
  x = 3, y = 4, z = 5;
  LOCGLO(x, y, z);
  expect_near3(x, y, z, 3, 4, 5);
}

TEST_F(PointTransformsTest, ResetCodesOfTheLocalAxes) {
  // -99 without local axes: nothing happens and nothing is pushed.
  set_axes(5, 5, 5, 30, 0, 0, -99);
  EXPECT_EQ(XJM33.local_on, 0);
  EXPECT_EQ(int_stacks.idx_ipush, 0);

  // -99 with local axes drops to world axes without a save that no restore
  // could ever pop (the outer save of the axes stays the only one).
  set_axes(5, 0, 0, 0);
  const int32_t one_save = int_stacks.idx_ipush;
  set_axes(0, 0, 0, 0, 0, 0, -99);
  EXPECT_EQ(int_stacks.idx_ipush, one_save);
  EXPECT_EQ(XJM33.local_on, 0);
  double x = 1, y = 1, z = 1;
  LOCGLO(x, y, z);
  expect_near3(x, y, z, 1, 1, 1);
  // VTRALL(2) without local axes saves instead and turns them on with the
  // matrices held (the identity now).
  restore_axes();
  EXPECT_EQ(XJM33.local_on, 1);
  EXPECT_EQ(int_stacks.idx_ipush, 2 * one_save);
  LOCGLO(x, y, z);
  expect_near3(x, y, z, 1, 1, 1);
  restore_axes();
  EXPECT_EQ(XJM33.local_on, 0);
  int32_t rest = one_save;
  ipop_drop(rest);  // the caller's unpaired save of set_axes(5, ...)

  // -100 keeps local axes on with the identity, and its save pairs.
  set_axes(7, 0, 0, 0);
  set_axes(0, 0, 0, 0, 0, 0, -100);
  EXPECT_EQ(XJM33.local_on, 1);
  LOCGLO(x, y, z);
  expect_near3(x, y, z, 1, 1, 1);
  restore_axes();
  LOCGLO(x, y, z);
  expect_near3(x, y, z, 8, 1, 1);
  restore_axes();
  EXPECT_EQ(XJM33.local_on, 0);
}

TEST_F(PointTransformsTest, AnglesInLocalAxes) {
  double a = 5, b = 6, c = 7;
  int32_t zero = 0, keep = 1;
  ANGGLO(zero, a, b, c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  a = 5;
  ANGGLO(keep, a, b, c);
  EXPECT_EQ(a, 5);
  set_axes(0, 0, 0, 30);
  ANGGLO(zero, a, b, c);
  EXPECT_NEAR(a, 30, 1e-9);
  EXPECT_NEAR(b, 0, 1e-9);
  EXPECT_NEAR(c, 0, 1e-9);
  a = 15;
  ANGGLO(keep, a, b, c);
  EXPECT_NEAR(a, 45, 1e-9);
  restore_axes();
}

TEST_F(PointTransformsTest, BoxThroughThePlacement) {
  double box[6] = {10, 0, 4, 0, 2, 1}, out[6];
  TRMMAX(box, out);  // no placement: the box itself
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], box[i]);
  place(1, 100, 0, 0, 90);
  TRMMAX(box, out);
  const double want[6] = {100, 96, 10, 0, 2, 1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], want[i], 1e-9) << i;
  restore_placement();
}

}  // namespace

namespace {

// The words VTRA00 leaves on stack 1 and what it restores: the same as
// pushing and popping each matrix in turn (insert_total, insert_matrix,
// view_inverse, view_matrix, then view_mode and insert_on). Restores from a
// stack holding all of them and from one holding only part (an unpaired
// restore), where each matrix popped short reports its own underflow.
TEST_F(PointTransformsTest, SavedTransformsTakeTheWordsOfOneMatrixAfterAnother) {
  auto fill = [](double* m, double base) {
    for (int k = 0; k < 16; ++k) m[k] = base + k * 0.25;
  };
  auto set_state = [&](double base) {
    fill(XJM22.insert_total, base);
    fill(XJM22.insert_matrix, base + 100);
    fill(XJM11.view_inverse, base + 200);
    fill(XJM11.view_matrix, base + 300);
    XJM11.view_mode = 1;
    XJM22.insert_on = 1;
  };
  auto pop_one_by_one = [](double* m) {
    int32_t n = 32;
    ipop_n(reinterpret_cast<int32_t*>(m), n);
  };
  set_state(1.0);
  std::vector<int32_t> want;
  for (const double* m : {XJM22.insert_total, XJM22.insert_matrix, XJM11.view_inverse, XJM11.view_matrix}) {
    const int32_t* w = reinterpret_cast<const int32_t*>(m);
    want.insert(want.end(), w, w + 32);
  }
  want.push_back(XJM11.view_mode);
  want.push_back(XJM22.insert_on);
  int32_t save = 1, restore = 2;
  VTRA00(save);
  ASSERT_EQ(int_stacks.idx_ipush, 130);
  EXPECT_EQ(std::vector<int32_t>(int_stacks.stack1, int_stacks.stack1 + 130), want);
  EXPECT_EQ(XJM22.insert_on, 0);

  // Words left on the stack before the restore: all, and fewer than the four
  // matrices hold (an unpaired restore).
  for (int32_t keep : {130, 2 + 3 * 32 + 5, 2 + 40, 2 + 32, 2}) {
    SCOPED_TRACE(keep);
    int_stacks.idx_ipush = 0;
    int32_t n = keep;
    ipush_n(want.data() + (130 - keep), n);
    set_state(50.0);
    ctrace_capture_begin();
    VTRA00(restore);
    const std::string got_trace = ctrace_capture_take();
    double got[4][16];
    std::memcpy(got[0], XJM22.insert_total, sizeof got[0]);
    std::memcpy(got[1], XJM22.insert_matrix, sizeof got[1]);
    std::memcpy(got[2], XJM11.view_inverse, sizeof got[2]);
    std::memcpy(got[3], XJM11.view_matrix, sizeof got[3]);
    const int32_t got_mode = XJM11.view_mode, got_on = XJM22.insert_on;
    // The same restore, matrix by matrix.
    int_stacks.idx_ipush = 0;
    n = keep;
    ipush_n(want.data() + (130 - keep), n);
    set_state(50.0);
    ipop(XJM22.insert_on);
    ipop(XJM11.view_mode);
    pop_one_by_one(XJM11.view_matrix);
    pop_one_by_one(XJM11.view_inverse);
    pop_one_by_one(XJM22.insert_matrix);
    pop_one_by_one(XJM22.insert_total);
    EXPECT_EQ(got_trace, ctrace_capture_take());
    ctrace_capture_end();
    EXPECT_EQ(got_trace.empty(), keep == 130);
    EXPECT_EQ(std::memcmp(got[0], XJM22.insert_total, sizeof got[0]), 0);
    EXPECT_EQ(std::memcmp(got[1], XJM22.insert_matrix, sizeof got[1]), 0);
    EXPECT_EQ(std::memcmp(got[2], XJM11.view_inverse, sizeof got[2]), 0);
    EXPECT_EQ(std::memcmp(got[3], XJM11.view_matrix, sizeof got[3]), 0);
    EXPECT_EQ(got_mode, XJM11.view_mode);
    EXPECT_EQ(got_on, XJM22.insert_on);
    EXPECT_EQ(int_stacks.idx_ipush, 0);
  }
  SETMAT0();
}

}  // namespace

namespace {

// TRMMAX of a flat box widens by each of its four distinct corners once: the
// extents are those of all eight corners taken in turn, bit for bit, for boxes
// flat at +0, -0 or a NaN and for boxes whose z bounds differ only in sign,
// without a placement, under a turned plan placement and under a 3-D one.
TEST_F(PointTransformsTest, AFlatBoxGivesTheExtentsOfAllEightCorners) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double boxes[][6] = {
      {4, -1, 3, 1, 0.0, 0.0},   {4, -1, 3, 1, -0.0, -0.0}, {4, -1, 3, 1, 0.0, -0.0},
      {4, -1, 3, 1, -0.0, 0.0},  {4, -1, 3, 1, 2.5, 2.5},   {4, -1, 3, 1, 2.5, -2.5},
      {4, -1, 3, 1, nan, nan},   {0.0, -0.0, 0.0, -0.0, 0.0, 0.0}, {1e20, -1e20, 1e20, -1e20, -1e120, -1e120},
  };
  struct Placement {
    const char* what;
    bool on;
    double v[9];
  } const placements[] = {
      {"none", false, {}},
      {"plan, turned", true, {0.5, 2, 1, 11, 20, 0, 30, 0, 0}},
      {"mirrored", true, {-1, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"turned about x and y", true, {0.5, 2, 1, 11, 20, 3, 30, 15, -40}},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.what);
    if (p.on) {
      double v[9];
      std::memcpy(v, p.v, sizeof v);
      VTRANS(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    }
    for (const auto& b : boxes) {
      double box[6], got[6], want[6];
      std::memcpy(box, b, sizeof box);
      TRMMAX(box, got);
      SETMAX(want);
      for (int ix = 0; ix < 2; ++ix)
        for (int iy = 2; iy < 4; ++iy)
          for (int iz = 4; iz < 6; ++iz) {
            double x = box[ix], y = box[iy], z = box[iz], ox, oy, oz;
            DTV4CG(x, y, z, ox, oy, oz);
            widen_extents(want, ox, oy, oz);
          }
      EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << b[0] << " " << b[4] << " " << b[5];
    }
    if (p.on) restore_placement();
  }
}

}  // namespace
