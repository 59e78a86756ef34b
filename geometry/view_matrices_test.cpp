/*
 * Checks the view commands by running them on a drawing of known size and comparing the shared
 * XJM11 block with values worked out by hand. Most cases call set_cube first, since the extents
 * fix both the view centre and the eye distance. Calls that leave the view code land in fakes,
 * whose log shows what was called and in which order. The keyboard step cases share a fixture that
 * starts them in the front view with an empty log.
 */
#include "geometry/view_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "geometry/fakes/app_fakes_view.h"
#include "geometry/fakes/database_fakes_view.h"
#include "geometry/fakes/graphics_fakes_view.h"
#include "geometry/fakes/views_fakes_view.h"
#include "geometry/matrices.h"
#include "geometry/vectors.h"
#include "geometry/testing/view_fixture.h"
#include "geometry/point_transforms.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/int_stacks.h"
#include "runtime/testing/engine_trace_on.h"

namespace {

using Log = std::vector<std::string>;

class ViewMatricesTest : public ViewFixture {
 protected:
  // Maps a world point through the current view matrix. DOTV4M overwrites its coordinates, so they
  // are taken by value and copied out afterwards.
  static void to_view(double x, double y, double z, double* out) {
    DOTV4M(XJM11.view_matrix, x, y, z);
    out[0] = x;
    out[1] = y;
    out[2] = z;
  }
};

// The default tolerance suits unit vectors and exact positions; eyes near 10,000 that went through
// sines and cosines are compared with 1e-6 instead.
void expect_near3(const double* got, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(got[0], x, tol);
  EXPECT_NEAR(got[1], y, tol);
  EXPECT_NEAR(got[2], z, tol);
}

bool is_identity(const double* m) {
  for (int i = 0; i < 16; ++i) {
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix. The comparison is exact because
    // the identity is expected to be copied, not computed.
    if (m[i] != (i % 5 == 0 ? 1.0 : 0.0)) return false;
  }
  return true;
}

TEST_F(ViewMatricesTest, EyeDistanceFollowsTheDrawingSize) {
  struct Case {
    double lo, hi, distance;
  };
  // No extents, a single point, 250 and 1,000 across, and 0.05 across
  // (log10(0.5) truncates to 0).
  const Case cases[] = {{1e20, -1e20, 1e6}, {5, 5, 1e6}, {0, 250, 1e4}, {0, 1000, 1e5},
                        {0, 0.05, 10}};
  for (const Case& c : cases) {
    // A lower limit above the upper one stands for a drawing without extents, which is the state
    // of a freshly constructed fake.
    if (c.lo > c.hi) {
      view_database_fakes = ViewDatabaseFakes{};
    } else {
      set_cube(c.lo, c.hi);
    }
    // Starting from -1 makes a centre that SETMAT_VARS failed to write show up, even where the
    // expected value is 0.
    double cx = -1, cy = -1, cz = -1;
    SETMAT_VARS(cx, cy, cz);
    EXPECT_DOUBLE_EQ(XJM11.default_distance, c.distance) << c.hi - c.lo;
    double centre = c.lo > c.hi ? 0.0 : (c.lo + c.hi) / 2;
    EXPECT_DOUBLE_EQ(cx, centre);
    EXPECT_DOUBLE_EQ(cz, centre);
  }
}

TEST_F(ViewMatricesTest, LookAtMatrixOfThePlanViewIsAShift) {
  double e[3] = {5, 6, 100}, t[3] = {5, 6, 0}, u[3] = {0, 1, 0}, m[16], dist = 0;
  SETM(e, t, u, m, dist);
  // With the line of sight along -z and up along y, the rotation part is the identity and the last
  // column is minus the eye position.
  const double shift[16] = {1, 0, 0, -5, 0, 1, 0, -6, 0, 0, 1, -100, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(m[i], shift[i]) << i;
  EXPECT_DOUBLE_EQ(dist, 100);

  // Degenerate views give the identity: eye on the target (distance 1) and
  // up along the line of sight.
  double same[3] = {5, 6, 0};
  SETM(same, t, u, m, dist);
  EXPECT_TRUE(is_identity(m));
  EXPECT_DOUBLE_EQ(dist, 1.0);
  // Up is parallel to the line of sight, so its cross product with d is zero and SETM returns
  // before filling any row.
  double up_z[3] = {0, 0, 3};
  SETM(e, t, up_z, m, dist);
  EXPECT_TRUE(is_identity(m));
}

TEST_F(ViewMatricesTest, PredefinedViewsLookAtTheCentreWithTheirScreenAxes) {
  set_cube(-125, 125);  // centre 0, 250 across: D = 10,000
  const double D = 1e4;
  // Component of a unit vector at 45 degrees in the x-y plane, which is where the corner views
  // have their screen right.
  const double h = 1 / std::sqrt(2.0);
  struct Case {
    int32_t view;
    double eye[3];    // eye offset in units of D
    double right[3];  // world direction shown to the right
    double up[3];     // world direction shown upward (for the side views)
  };
  const Case cases[] = {
      {4, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    {5, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {6, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},  {7, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {8, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   {9, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {10, {-1, -1, 1}, {h, -h, 0}, {0, 0, 0}}, {11, {1, -1, 1}, {h, h, 0}, {0, 0, 0}},
      {12, {1, 1, 1}, {-h, h, 0}, {0, 0, 0}},  {13, {-1, 1, 1}, {-h, -h, 0}, {0, 0, 0}},
      {14, {-1, -1, -1}, {h, -h, 0}, {0, 0, 0}}, {15, {1, -1, -1}, {h, h, 0}, {0, 0, 0}},
      {16, {1, 1, -1}, {-h, h, 0}, {0, 0, 0}}, {17, {-1, 1, -1}, {-h, -h, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    // The 9 is a marker: ierr reads 0 afterwards only if SETMAT1 cleared it.
    int32_t ierr = 9, view = c.view;
    SETMAT1(ierr, view);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(XJM11.view_mode, c.view == 4 ? 0 : 1);
    expect_near3(XJM11.eye, c.eye[0] * D, c.eye[1] * D, c.eye[2] * D);
    // 1 for the six side views and sqrt(3) for the corner views, whose eye is therefore 17,320.5
    // from the centre.
    double len = std::sqrt(c.eye[0] * c.eye[0] + c.eye[1] * c.eye[1] + c.eye[2] * c.eye[2]);
    EXPECT_NEAR(XJM11.view_distance, D * len, 1e-6);
    double v[3];
    to_view(0, 0, 0, v);  // the target, straight ahead
    expect_near3(v, 0, 0, -D * len, 1e-6);
    to_view(XJM11.eye[0], XJM11.eye[1], XJM11.eye[2], v);  // the eye is the origin
    expect_near3(v, 0, 0, 0, 1e-6);
    // A direction can be mapped like a point here: the centre is the world origin, which lands at
    // x = y = 0, so the matrix adds no shift to the two components checked.
    to_view(c.right[0], c.right[1], c.right[2], v);
    EXPECT_NEAR(v[0], 1.0, 1e-9);
    EXPECT_NEAR(v[1], 0.0, 1e-9);
    // An all-zero up marks the corner views, where no world axis points straight up the screen and
    // the check is skipped.
    if (c.up[0] != 0 || c.up[1] != 0 || c.up[2] != 0) {
      to_view(c.up[0], c.up[1], c.up[2], v);
      EXPECT_NEAR(v[0], 0.0, 1e-9);
      EXPECT_NEAR(v[1], 1.0, 1e-9);
    }
    expect_near3(XJM11.view_dir, c.eye[0] / len, c.eye[1] / len, c.eye[2] / len);
  }
}

TEST_F(ViewMatricesTest, UnknownPredefinedViewGivesTheIdentity) {
  set_cube(0, 250);
  // 3 and 18 are the neighbours of the valid range 4..17. Each of these numbers puts the eye on
  // the target, hence the identity and distance 1.0, while the mode still says 3-D.
  for (int32_t view : {0, 3, 18, -4}) {
    int32_t ierr = 9, v = view;
    SETMAT1(ierr, v);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(is_identity(XJM11.view_matrix)) << view;
    EXPECT_DOUBLE_EQ(XJM11.view_distance, 1.0);
    EXPECT_EQ(XJM11.view_mode, 1);
  }
}

TEST_F(ViewMatricesTest, ClearingGivesThePlanViewAboveTheCentre) {
  set_cube(0, 250);
  // A 3-D view and non-default flags, matrix entry and pick plane are set up first, so that each
  // reset has something to undo.
  int32_t ierr = 0, view = 11;
  SETMAT1(ierr, view);
  XJM11.has_3d_points = 1;
  XJM22.insert_on = 1;
  XJM33.local_on = 1;
  XJM33.local_to_global[3] = 7;
  pick_plane[2] = 5;
  SETMAT0();
  EXPECT_EQ(XJM11.view_mode, 0);
  EXPECT_EQ(XJM11.work_mode, 0);
  EXPECT_EQ(XJM11.has_3d_points, 0);
  EXPECT_EQ(XJM22.insert_on, 0);
  EXPECT_EQ(XJM33.local_on, 0);
  EXPECT_TRUE(is_identity(XJM11.view_matrix));
  EXPECT_TRUE(is_identity(XJM11.work_matrix));
  EXPECT_TRUE(is_identity(XJM11.view_inverse));
  EXPECT_TRUE(is_identity(XJM11.work_inverse));
  EXPECT_TRUE(is_identity(XJM33.local_to_global));
  EXPECT_TRUE(is_identity(XJM22.insert_total));
  // The centre of the cube is (125, 125, 125) and a side of 250 gives a distance of 10,000, added
  // along z.
  expect_near3(XJM11.eye, 125, 125, 125 + 1e4);
  expect_near3(XJM11.eye_copy, 125, 125, 125 + 1e4);
  expect_near3(XJM11.target, 125, 125, 125);
  expect_near3(XJM11.view_dir, 0, 0, 1);
  EXPECT_DOUBLE_EQ(XJM11.view_distance, 1e4);
  EXPECT_EQ(pick_plane[2], 1.0);
  EXPECT_EQ(view_database_fakes.irotl0_calls, 1);
  EXPECT_EQ(MODE3DQ(), 0);
}

TEST_F(ViewMatricesTest, ModeQueries) {
  int32_t one = 1, other = 2;
  // A negative mode is a block-reference transform: it counts as a transform for MTRANQ(1), but
  // MODE3DQ does not take it for 3-D.
  XJM11.view_mode = -1;
  EXPECT_EQ(MTRANQ(one), 1);
  EXPECT_EQ(MTRANQ(other), -1);
  EXPECT_EQ(MODE3DQ(), 0);
  XJM11.view_mode = 0;
  EXPECT_EQ(MTRANQ(one), 0);
  XJM33.local_on = 1;
  EXPECT_EQ(MODE3DQ(), 1);
  XJM33.local_on = 0;
  XJM11.has_3d_points = 1;
  EXPECT_EQ(MODE3DQ(), 1);
}

TEST_F(ViewMatricesTest, ModeSwitchPairsOnTheStackAndHoldsAcrossCopyM) {
  set_cube(0, 250);
  int32_t ierr = 0, view = 11;
  SETMAT1(ierr, view);
  // The depth is compared again after the restore, which shows that one push was matched by one
  // pop.
  int32_t depth = int_stacks.idx_ipush;
  int32_t plan = 0, restore = -1;
  MTRAN(plan);
  EXPECT_EQ(XJM11.view_mode, 0);
  EXPECT_EQ(XJM11.saved_mode, 1);
  // saved_mode is 1 at this point, so COPYM holds view_mode at 0 although work_mode is still 1.
  COPYM();  // a view made current meanwhile stays in plan mode
  EXPECT_EQ(XJM11.view_mode, 0);
  MTRAN(restore);
  EXPECT_EQ(XJM11.view_mode, 1);
  EXPECT_EQ(XJM11.saved_mode, 0);
  EXPECT_EQ(int_stacks.idx_ipush, depth);
  EXPECT_TRUE(view_fake_log().empty());

  // While a block display list is recorded the switch is recorded too.
  view_graphics_fakes.recording = 1;
  int32_t two = 2;
  MTRAN(two);
  MTRAN(restore);
  EXPECT_EQ(view_fake_log(), (Log{"PXFIL2 351 2", "PXFIL2 351 -1"}));
}

TEST_F(ViewMatricesTest, ObliqueCursorGetsLocalAxesThenView) {
  set_cube(0, 250);
  int32_t ierr = 0, view = 8;
  SETMAT1(ierr, view);
  EXPECT_EQ(view_graphics_fakes.cursor_flag, 1);
  EXPECT_EQ(view_graphics_fakes.cursor_style, 3);
  // Equality is exact because the local axes are the identity, which leaves the view matrix
  // unchanged in the product.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(view_graphics_fakes.cursor_matrix[i], XJM11.view_matrix[i]);
  view = 4;
  SETMAT1(ierr, view);
  EXPECT_EQ(view_graphics_fakes.cursor_flag, 0);

  int32_t style = 5, off = 0, back = -1;
  OBLSTY(style);
  OBLSTY(off);
  EXPECT_EQ(cursor_style, 0);
  OBLSTY(back);
  EXPECT_EQ(cursor_style, 5);
  EXPECT_EQ(view_graphics_fakes.cursor_style, 5);
}

TEST_F(ViewMatricesTest, RotatedViewTakesTheDialogsDirection) {
  set_cube(-125, 125);
  // The dialog is given the current view's angles (about x, y, z).
  double one = 1, zero = 0, a = 30, b = 40, c = 50;
  // Gives the working matrix known angles for FINDRO to recover. They come back as 40, 50, 30
  // because the dialog takes them in a different order from VTRAN0.
  VTRAN0(one, one, one, zero, zero, zero, a, b, c, XJM11.work_matrix);
  view_app_fakes.result = 1;
  view_app_fakes.direction[0] = 0;
  view_app_fakes.direction[1] = -2;  // not unit: made unit
  view_app_fakes.direction[2] = 0;
  view_app_fakes.up[0] = 0;
  view_app_fakes.up[1] = 0;
  view_app_fakes.up[2] = 4;
  // Status starts at 2 so that the -2 of an open dialog differs from a status left alone, which is
  // what the -1 result below expects.
  int32_t ierr = 9, status = 2;
  SETMAT2(ierr, status);
  EXPECT_NEAR(view_app_fakes.given_angles[0], 40, 1e-9);
  EXPECT_NEAR(view_app_fakes.given_angles[1], 50, 1e-9);
  EXPECT_NEAR(view_app_fakes.given_angles[2], 30, 1e-9);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(XJM11.view_mode, 1);
  expect_near3(XJM11.eye, 0, -1e4, 0);
  expect_near3(XJM11.up, 0, 0, 1);
  EXPECT_EQ(view_fake_log(), (Log{"run_rotation_dialog 1"}));
  EXPECT_EQ(g_fake_graphics_messages.restore_background_calls, 1);

  // The identity rotation gives the plan view and ends the loop.
  view_app_fakes.result = -1;
  view_app_fakes.direction[1] = 0;
  view_app_fakes.direction[2] = 1;
  view_app_fakes.up[1] = 1;
  view_app_fakes.up[2] = 0;
  status = 2;
  SETMAT2(ierr, status);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(XJM11.view_mode, 0);

  // Closed without a view: nothing changes.
  XjM11Block before = XJM11;
  view_app_fakes.result = 0;
  SETMAT2(ierr, status);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(std::memcmp(XJM11.view_matrix, before.view_matrix, sizeof before.view_matrix), 0);
  EXPECT_EQ(std::memcmp(XJM11.eye, before.eye, sizeof before.eye), 0);
}

TEST_F(ViewMatricesTest, KeyboardViewWaitsForAnEndingKey) {
  // Codes 0, 1 and 2 keep SETMAT3 waiting and 3 ends it, so four PAUSPK calls are expected between
  // the two flag changes.
  view_graphics_fakes.pauspk_codes = {0, 1, 2, 3};
  int32_t ierr = 0;
  SETMAT3(ierr);
  EXPECT_EQ(g_fake_graphics_messages.status_lines,
            std::vector<std::string>{"Use Arrow Keys to change View"});
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(XJM11.arrow_keys_on, 0);
  EXPECT_DOUBLE_EQ(XJM11.arrow_step, 20);
  EXPECT_EQ(view_fake_log(), (Log{"set_rotate_flag 1", "PAUSPK 0", "PAUSPK 1", "PAUSPK 2",
                                  "PAUSPK 3", "set_rotate_flag 0"}));
}

class KeyboardStepTest : public ViewMatricesTest {
 protected:
  void SetUp() override {
    ViewMatricesTest::SetUp();
    set_cube(-125, 125);
    int32_t ierr = 0, front = 8;
    SETMAT1(ierr, front);  // eye (0, -10000, 0), up +z
    view_fake_log().clear();
  }
  // MOVEMT takes its code by reference; the by-value parameter lets the tests pass plain numbers.
  static void step(int32_t code) { MOVEMT(code); }
};

TEST_F(KeyboardStepTest, TurnRotatesTheEyeAboutTheUpAxisThroughTheTarget) {
  const double t = 20 * 0.017453292519943;
  step(67);
  // For 20 degrees this is (3420.2, -9396.9, 0). Code 65 then turns by the same angle the other
  // way and returns to the start.
  expect_near3(XJM11.eye, 1e4 * std::sin(t), -1e4 * std::cos(t), 0, 1e-6);
  expect_near3(XJM11.target, 0, 0, 0);
  step(65);
  expect_near3(XJM11.eye, 0, -1e4, 0, 1e-6);
  EXPECT_EQ(XJM11.view_mode, 1);
}

TEST_F(KeyboardStepTest, TiltLiftsTheEyeAndTurnsTheUpVector) {
  const double t = 20 * 0.017453292519943;
  step(66);
  expect_near3(XJM11.eye, 0, -1e4 * std::cos(t), 1e4 * std::sin(t), 1e-6);
  // Up: from the eye toward the image of (0, L, -L sin t) in view coordinates.
  const double n = std::sqrt(1 + std::sin(t) * std::sin(t));
  // Gives (0, 0.324, 0.946). It is not quite perpendicular to the new line of sight, which does no
  // harm because SETM uses only the perpendicular part of up.
  expect_near3(XJM11.up, 0, std::sin(t) / n, 1 / n, 1e-9);
  EXPECT_NEAR(XJM11.view_distance, 1e4, 1e-6);
  step(68);
  expect_near3(XJM11.eye, 0, -1e4, 0, 1e-6);
}

TEST_F(KeyboardStepTest, TiltInThePlanViewTurnsAboutTheEyesOwnPosition) {
  set_cube(0, 250);  // centre (125, 125, 125), D = 10,000
  // SETMAT0 leaves an identity working matrix, so this case fails if the tilt uses that matrix
  // instead of one built from the eye at (125, 125, 10125).
  SETMAT0();
  const double t = 20 * 0.017453292519943;
  step(66);
  expect_near3(XJM11.eye, 125, 125 + 1e4 * std::sin(t), 125 + 1e4 * std::cos(t), 1e-6);
  EXPECT_EQ(XJM11.view_mode, 1);
}

TEST_F(KeyboardStepTest, CloserAndFarther) {
  step(998);
  step(998);
  expect_near3(XJM11.eye, 0, -4e4, 0);
  step(999);
  expect_near3(XJM11.eye, 0, -2e4, 0);
  // A small zoom limit halves until the offset is within it, in one call.
  view_views_fakes.display_scale = 0.1;  // limit 2,000
  // The offset goes 20,000, 10,000, 5,000, 2,500, 1,250 and stops at the first value not above the
  // limit.
  step(999);
  expect_near3(XJM11.eye, 0, -1250, 0);
}

TEST_F(KeyboardStepTest, UnknownCodeOrNoViewsCommandChangesNothing) {
  XjM11Block before = XJM11;
  // A real step would set work_mode to 1, so a surviving 7 proves that MOVEMT returned early.
  // Codes 64 and 1000 lie just outside the accepted ones.
  XJM11.work_mode = 7;
  step(64);
  step(1000);
  view_views_fakes.command_active = 0;
  step(998);
  EXPECT_EQ(XJM11.work_mode, 7);
  EXPECT_EQ(std::memcmp(XJM11.eye, before.eye, sizeof before.eye), 0);
  EXPECT_EQ(std::memcmp(XJM11.up, before.up, sizeof before.up), 0);
  EXPECT_EQ(std::memcmp(XJM11.view_matrix, before.view_matrix, sizeof before.view_matrix), 0);
  EXPECT_TRUE(view_fake_log().empty());
}

TEST_F(KeyboardStepTest, RedrawGoesThroughTheOffscreenTargetAndBack) {
  using Targets = std::vector<int>;
  auto& targets = g_fake_graphics_messages.selected_targets;
  // Target 3 is the one in use before the step, so the selections must end with it; 12 appears
  // only when the plain redraw runs.
  view_graphics_fakes.selected_target = 3;
  step(998);
  EXPECT_EQ(view_fake_log(), (Log{"view_changed 1", "CLRVP 12", "LINSTY 0", "XJWAL_P 4",
                                  "MAPALL 0", "flush_drawing", "view_changed 0"}));
  EXPECT_EQ(targets, (Targets{12, 3}));

  view_fake_log().clear();
  targets.clear();
  // With shading on and no keyboard loop, the plain redraw is skipped, so target 12 is not
  // selected.
  XJM11.render_on = 1;
  step(998);
  EXPECT_EQ(view_fake_log(), (Log{"view_changed 1", "XJSHAD 5", "view_changed 0"}));
  EXPECT_EQ(targets, (Targets{3}));

  // In the keyboard view loop the redraw goes through the zoom, and the
  // shaded view, when on, is rendered after it.
  view_fake_log().clear();
  XJM11.arrow_keys_on = 1;
  step(998);
  EXPECT_EQ(view_fake_log(),
            (Log{"view_changed 1", "XJZOOM -1 history 1", "XJSHAD 5", "view_changed 0"}));
  // The zoom ran with the history word at 1, and MOVEMT must clear it again before returning.
  EXPECT_EQ(view_views_fakes.history_word, 0);

  view_fake_log().clear();
  XJM11.render_on = 0;
  step(998);
  EXPECT_EQ(view_fake_log(), (Log{"view_changed 1", "XJZOOM -1 history 1", "view_changed 0"}));
}

TEST_F(ViewMatricesTest, SingularViewMatrixKeepsThePreviousInverse) {
  // A named view may hand over any matrix; a singular one is traced and the
  // previous inverse stays in force rather than a half-reduced one.
  double before[16];
  std::memcpy(before, XJM11.view_inverse, sizeof before);
  // The second row is all zeros, so no inverse exists.
  double singular[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EngineTraceOn trace;
  invert_or_keep(singular, XJM11.view_inverse, "SET_NAMED_VIEW");
  EXPECT_EQ(std::memcmp(XJM11.view_inverse, before, sizeof before), 0);
  // The number at the end of the trace line is the error code from MATINV.
  EXPECT_EQ(trace.lines(), "SET_NAMED_VIEW: singular matrix, inverse kept          1\n");
}

}  // namespace
