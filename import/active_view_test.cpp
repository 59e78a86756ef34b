#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/extents.h"
#include "geometry/matrices.h"
#include "geometry/view_matrices.h"
#include "graphics/fakes/device_fakes.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "import/import_steps.h"
#include "import/tables_section.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

class ActiveView : public ::testing::Test {
 protected:
  void SetUp() override {
    import_upcall_fakes = ImportUpcallFakes{};
    DXF = DxfBlock{};
    DXFXREFS = DxfXrefsBlock{};
    DXFVPORT = DxfVportBlock{};
    // No drawing: the views are centred on the origin, not on the extents of
    // a drawing an earlier test read.
    SETMAX(XJCONT.extents);
    SETMAT0();
  }
  static void set_view(double dx, double dy, double dz, double tx = 0, double ty = 0, double tz = 0) {
    DXFVPORT.direction[0] = dx, DXFVPORT.direction[1] = dy, DXFVPORT.direction[2] = dz;
    DXFVPORT.target[0] = tx, DXFVPORT.target[1] = ty, DXFVPORT.target[2] = tz;
  }
  static void run(double twist, int32_t flag) { SET_ACTIVE_VIEW(twist, flag); }
  // A world point in the current view's coordinates.
  static void to_view(const double* p, double* v) {
    v[0] = p[0], v[1] = p[1], v[2] = p[2];
    DOTV4M(XJM11.view_matrix, v[0], v[1], v[2]);
  }
  static std::vector<std::string> calls() { return import_upcall_fakes.log; }
};

// The installed look-at view puts the eye at the origin, the target straight
// ahead and the up vector pointing up the screen.
void expect_look_at(const double* eye, const double* target, const double* up) {
  double e[3], t[3], u[3];
  double tip[3] = {target[0] + up[0], target[1] + up[1], target[2] + up[2]};
  e[0] = eye[0], e[1] = eye[1], e[2] = eye[2];
  DOTV4M(XJM11.view_matrix, e[0], e[1], e[2]);
  t[0] = target[0], t[1] = target[1], t[2] = target[2];
  DOTV4M(XJM11.view_matrix, t[0], t[1], t[2]);
  u[0] = tip[0], u[1] = tip[1], u[2] = tip[2];
  DOTV4M(XJM11.view_matrix, u[0], u[1], u[2]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], 0.0, 1e-9) << "eye at the origin, axis " << i;
  EXPECT_NEAR(t[0], 0.0, 1e-9);
  EXPECT_NEAR(t[1], 0.0, 1e-9);
  EXPECT_LT(t[2], 0.0) << "the target lies ahead";
  EXPECT_NEAR(u[0] - t[0], 0.0, 1e-9) << "up stays on the screen's vertical";
  EXPECT_GT(u[1] - t[1], 0.0) << "up points up the screen";
}

TEST_F(ActiveView, PlanViewsAndLookAtViews) {
  struct Case {
    const char* what;
    double dir[3], target[3], twist;
    int32_t flag;
    int32_t three_d;
    double up[3];
    bool plan_standard;  // the standard plan view rather than a look-at
  } cases[] = {
      {"straight down at the origin", {0, 0, 1}, {0, 0, 0}, 0, 0, 0, {0, 1, 0}, true},
      {"straight down off the origin", {0, 0, 1}, {100, 50, 0}, 0, 0, 0, {0, 1, 0}, false},
      {"quarter turn left to the caller", {0, 0, 1}, {0, 0, 0}, M_PI / 2, 1, 1, {1, 0, 0}, false},
      {"from the side and above", {1, 1, 1}, {0, 0, 0}, 0, 0, 1, {0, 1, 0}, false},
      {"from the side, twisted", {1, 1, 1}, {0, 0, 0}, 30 * kDeg, 0, 1, {0.5, std::cos(30 * kDeg), 0}, false},
      {"plan twisted by 30 degrees", {0, 0, 1}, {0, 0, 0}, 30 * kDeg, 0, 1, {0.5, std::cos(30 * kDeg), 0}, false},
      {"almost a quarter turn", {0, 0, 1}, {0, 0, 0}, 89.9999 * kDeg, 0, 1,
       {std::sin(89.9999 * kDeg), std::cos(89.9999 * kDeg), 0}, false},
      {"looking up from below the plane (mirrored)", {0, 0, -1}, {0, 0, 0}, 0, 0, 1, {0, 1, 0}, false},
      {"front view: up along the direction turns upright", {0, -1, 0}, {0, 0, 0}, 0, 0, 1, {0, 0, 1}, false},
      {"direction above z in x and y", {2, 3, 1}, {0, 0, 0}, 0, 0, 1, {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    set_view(c.dir[0], c.dir[1], c.dir[2], c.target[0], c.target[1], c.target[2]);
    run(c.twist, c.flag);
    EXPECT_TRUE(calls().empty()) << "no plan rotation: " << (calls().empty() ? "" : calls()[0]);
    EXPECT_EQ(XJM11.view_mode, c.three_d);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(XJM11.up[i], c.up[i], 1e-12) << "up " << i;
    if (c.plan_standard) {
      double p[3] = {7, -3, 0}, v[3];
      to_view(p, v);
      EXPECT_EQ(XJM11.work_mode, 0);
      EXPECT_NEAR(v[0], 7, 1e-9);
      EXPECT_NEAR(v[1], -3, 1e-9);
      continue;
    }
    const double eye[3] = {c.target[0] + 1000 * c.dir[0], c.target[1] + 1000 * c.dir[1],
                           c.target[2] + 1000 * c.dir[2]};
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(XJM11.eye[i], eye[i]) << "eye " << i;
      EXPECT_DOUBLE_EQ(XJM11.target[i], c.target[i]) << "target " << i;
    }
    expect_look_at(eye, c.target, c.up);
  }
}

// A plan view twisted by an exact quarter turn opens turned by it instead:
// the up vector straightens and the caller's view rotation takes the turn,
// after asking for the view to be fitted again.
TEST_F(ActiveView, QuarterTurnsOfAPlanViewBecomePlanRotations) {
  struct Case {
    double twist_degrees;
    const char* rotation;
  } cases[] = {{90, "ROTVIEW_CORE 90 0"}, {180, "ROTVIEW_CORE 180 0"}, {270, "ROTVIEW_CORE 270 0"},
               {-90, "ROTVIEW_CORE 270 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twist_degrees);
    SetUp();
    DXFVPORT.twist = c.twist_degrees;  // as the reader passes it
    double twist = active_viewport_twist();
    int32_t flag = 0;
    SET_ACTIVE_VIEW(twist, flag);
    EXPECT_EQ(calls(), (std::vector<std::string>{"set_zoom_fit_flag 1", c.rotation}));
    EXPECT_EQ(XJM11.up[0], 0.0);
    EXPECT_EQ(XJM11.up[1], 1.0);
    EXPECT_EQ(XJM11.view_mode, 0) << "a plain plan view";
  }
}

TEST_F(ActiveView, LeftAloneWhileTranslatingMergingOrForLayoutsUnlessAsked) {
  struct Case {
    const char* what;
    int32_t translating, merge, layouts, flag;
    bool set;
  } cases[] = {
      {"reference translated", 1, 0, 0, 0, false},
      {"merged into the drawing", 0, 1, 0, 1, false},
      {"layouts, after the read", 0, 0, 1, 0, false},
      {"layouts, the model view set up", 0, 0, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    DXFXREFS.translating = c.translating;
    DXF.merge = c.merge;
    DXF.layouts_present = c.layouts;
    set_view(1, 1, 1);
    run(0, c.flag);
    EXPECT_EQ(XJM11.view_mode, c.set ? 1 : 0);
  }
}

// The saved window is centred relative to the viewport's target: the first
// view finds it around the target in a plan view, and around the origin of a
// 3-D view (where the target is put).
TEST_F(ActiveView, TheSavedWindowIsCentredFromTheTarget) {
  struct Case {
    double dir[3];
    const char* range;
  } cases[] = {{{0, 0, 1}, "ZOOM_TO_RANGE 130.000000 90.000000 80.000000 60.000000 by window 1"},
               {{1, 1, 1}, "ZOOM_TO_RANGE 30.000000 -10.000000 30.000000 10.000000 by window 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    SetUp();
    fake_device_world().calls.clear();
    DXF.zoom_mode = 0;
    DXF.active_view_present = 1;
    DXFVPORT.centre[0] = 10, DXFVPORT.centre[1] = 20;
    DXFVPORT.height = 20, DXFVPORT.aspect = 2;
    set_view(c.dir[0], c.dir[1], c.dir[2], 100, 50, 0);
    run(0, 0);
    ZOOM_ACTIVE_WINDOW();
    const std::vector<std::string>& made = fake_device_world().calls;
    EXPECT_NE(std::find(made.begin(), made.end(), c.range), made.end());
  }
}

}  // namespace
