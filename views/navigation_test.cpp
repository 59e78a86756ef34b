#include "views/navigation.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QObject>

#include <cmath>
#include <vector>

#include "display/upcalls.h"
#include "display/viewport_clip.h"
#include "graphics/cursors.h"
#include "graphics/feedback.h"
#include "graphics/upcalls.h"
#include "views/fakes/app_fakes.h"
#include "views/testing/view_fixture.h"
#include "views/view_commands.h"

namespace {

constexpr int32_t kViewHeight = 100;  // the fixture's view height

class Navigation : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    inline_navigation = InlineNavigation{};
    views_app_fake = ViewsAppFake{};
    crosshair_state = CrosshairState{};
  }

  // A diagonal line with points at its ends.
  static void drawing() { test_line(test_point(0.0, 0.0), test_point(100.0, 50.0)); }
  // The pointer at a view pixel (y up).
  static void pointer_at(int32_t x, int32_t y) { view_mouse_move(x, kHeight - y); }
  static void step(int32_t code, int32_t centre_only = 0) { MOUSE_ZOOMPAN(code, centre_only); }
  // The world point of a view pixel.
  static void world_of(int32_t px, int32_t py, double& x, double& y) { ZCNIXY(px, py, x, y); }
  static void expect_on_pixel(double x, double y, double px, double py, const char* what) {
    double ax = 0, ay = 0;
    pixel_of(x, y, ax, ay);
    EXPECT_NEAR(ax, px, 1e-6) << what;
    EXPECT_NEAR(ay, py, 1e-6) << what;
  }
};

// The user in a drag pan: each time a pan locate waits, the pointer goes to
// the next pixel and the button code of that step is pressed there (1 left,
// 4 cancel).
class PanUser {
 public:
  struct Step {
    int32_t x, y, code;
  };
  explicit PanUser(std::vector<Step> steps) : steps_(std::move(steps)) {
    waiting_ = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                [this] {
                                  if (zoom_pan_locating != 1 || next_ >= steps_.size()) return;
                                  const Step& s = steps_[next_++];
                                  view_mouse_move(s.x, kViewHeight - s.y);
                                  queue_event(s.code);
                                  QAbstractEventDispatcher::instance()->wakeUp();
                                });
  }
  ~PanUser() { QObject::disconnect(waiting_); }
  size_t taken() const { return next_; }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  QMetaObject::Connection waiting_;
};

TEST_F(Navigation, WheelStepsZoomByTheFourthRootOfTwoAboutThePointer) {
  drawing();
  const double s = XJGSCA.SX;
  pointer_at(60, 30);
  double wx = 0, wy = 0;
  world_of(60, 30, wx, wy);
  for (int32_t n = 1; n <= 2; ++n) {
    step(2);
    EXPECT_NEAR(XJGSCA.SX / s, std::pow(2.0, n / 4.0), 1e-12) << n << " steps";
    expect_on_pixel(wx, wy, kWidth / 2, kHeight / 2, "the point under the pointer goes to the centre");
    EXPECT_EQ(crosshair_state.fixed_x, kWidth / 2) << "the pointer follows it";
    EXPECT_EQ(crosshair_state.fixed_y, kHeight / 2);
    EXPECT_EQ(IQGLVL(), 1 + n) << "one history level per step";
    pointer_at(kWidth / 2, kHeight / 2);  // where the pointer was moved
  }
  EXPECT_NEAR(XJGSCA.SX / s, std::sqrt(2.0), 1e-12) << "two steps make one key step";
  for (int32_t n = 0; n < 2; ++n) step(3);
  EXPECT_NEAR(XJGSCA.SX / s, 1.0, 1e-12);
  expect_on_pixel(wx, wy, kWidth / 2, kHeight / 2, "zooming out about the same point");
  EXPECT_EQ(views_documents_fake.subdrawing_stale, 1);
  EXPECT_EQ(INQ_INLINE_ZP(), 0) << "the in-line flag lasts only for the step";
  EXPECT_DOUBLE_EQ(inline_navigation.zoom_factor, std::sqrt(2.0)) << "the key step's factor comes back";

  // The locate's zoom keys use the whole factor, about the view centre; its
  // pan keys step as the arrows do.
  struct Key {
    int32_t key;
    double factor;
    int32_t dx, dy;
  };
  for (const Key& k : {Key{61, std::sqrt(2.0), 0, 0}, Key{62, 1 / std::sqrt(2.0), 0, 0}, Key{65, 1.0, -20, 0},
                       Key{66, 1.0, 0, 10}}) {
    const double before = XJGSCA.SX;
    const int32_t levels = IQGLVL();
    double cx = 0, cy = 0;
    world_of(kWidth / 2 + k.dx, kHeight / 2 + k.dy, cx, cy);
    int32_t key = k.key, ix = 0, iy = 0;
    ZOOM_PAN_KEYS(key, ix, iy);
    EXPECT_NEAR(XJGSCA.SX / before, k.factor, 1e-12) << k.key;
    expect_on_pixel(cx, cy, kWidth / 2, kHeight / 2, "key step");
    EXPECT_EQ(IQGLVL(), levels + 1) << k.key;
  }
}

TEST_F(Navigation, NearAnEdgeOrWithCtrlTheWheelZoomsAboutTheCentre) {
  // The 200 x 100 view keeps a margin of 3 pixels left and right, 2 at the
  // top and bottom.
  struct Case {
    const char* what;
    int32_t x, y, centre_only;
    bool about_pointer, pointer_to_centre;
  };
  const Case cases[] = {
      {"inside", 60, 30, 0, true, true},
      {"just inside the left margin", 3, 30, 0, true, true},
      {"in the left margin", 2, 30, 0, false, true},
      {"in the right margin", 198, 30, 0, false, true},
      {"in the top margin", 60, 99, 0, false, true},
      {"in the bottom margin", 60, 1, 0, false, true},
      {"Ctrl held", 60, 30, 1, false, false},
  };
  for (const Case& c : cases) {
    if (&c != cases) restart();
    drawing();
    pointer_at(c.x, c.y);
    double px = 0, py = 0, cx = 0, cy = 0, lx = 0, ly = 0;
    world_of(c.x, c.y, px, py);
    world_of(kWidth / 2, kHeight / 2, cx, cy);
    world_of(40, 20, lx, ly);  // the last located point
    XJPLST.XLOC = lx;
    XJPLST.YLOC = ly;
    XJPLST.ZLOC = 0.0;
    step(2, c.centre_only);
    if (c.about_pointer)
      expect_on_pixel(px, py, kWidth / 2, kHeight / 2, c.what);
    else
      expect_on_pixel(cx, cy, kWidth / 2, kHeight / 2, c.what);
    double ex = kWidth / 2, ey = kHeight / 2;
    if (!c.pointer_to_centre) pixel_of(lx, ly, ex, ey);  // the cross-hair back on the located point
    EXPECT_EQ(crosshair_state.fixed_x, std::lround(ex)) << c.what;
    EXPECT_EQ(crosshair_state.fixed_y, std::lround(ey)) << c.what;
    EXPECT_EQ(inline_navigation.centre_only, 0) << "the centre-only flag lasts only for the step";
  }
}

TEST_F(Navigation, AWheelZoomPastTheLimitChangesNothingButStillMovesThePointer) {
  drawing();
  XJGSCA.SX = XJGSCA.SY = 9.9e9;
  CLIDEF();
  const double x0 = XJGSCA.X0, y0 = XJGSCA.Y0;
  pointer_at(60, 30);
  forget_messages();
  step(2);
  EXPECT_NE(message().find("Cannot zoom in further"), std::string::npos) << message();
  EXPECT_EQ(XJGSCA.SX, 9.9e9);
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(XJGSCA.Y0, y0);
  EXPECT_EQ(IQGLVL(), 1);
  EXPECT_EQ(crosshair_state.fixed_x, kWidth / 2);
  EXPECT_EQ(crosshair_state.fixed_y, kHeight / 2);
}

// Pan steps in view pixels: the pixel the step names comes to the centre, at
// any plan rotation, the scale stays and one level is pushed; codes the table
// has no step for (the PDF keys 55 to 58, say) push a level and stay.
TEST_F(Navigation, KeyAndWheelPansMoveByAShareOfTheViewInViewPixels) {
  struct Case {
    int32_t code, dx, dy;
  };
  const Case cases[] = {{7, 0, 75},  {8, 0, -75}, {9, -150, 0}, {10, 150, 0}, {11, -20, 0}, {12, 20, 0},
                        {13, 0, 10}, {14, 0, -10}, {55, 0, 0},  {56, 0, 0},   {57, 0, 0},   {58, 0, 0},
                        {1, 0, 0}};
  for (double angle : {0.0, 90.0, 30.0}) {
    restart();
    drawing();
    double turn = angle;
    if (angle != 0.0) GROTAT(turn);
    // A rubber band on at the step is put back afterwards.
    int32_t band = 33;
    SETFAS(band);
    for (const Case& c : cases) {
      const double s = XJGSCA.SX;
      const int32_t levels = IQGLVL();
      double wx = 0, wy = 0;
      world_of(kWidth / 2 + c.dx, kHeight / 2 + c.dy, wx, wy);
      viewport_clip_flag() = 7;
      step(c.code);
      expect_on_pixel(wx, wy, kWidth / 2, kHeight / 2, "the step's pixel at the centre");
      EXPECT_EQ(XJGSCA.SX, s) << c.code;
      EXPECT_EQ(IQGLVL(), levels + 1) << c.code << " at " << angle;
      EXPECT_EQ(viewport_clip_flag(), 0) << "a pan forgets the viewport clip";
      EXPECT_EQ(XJFCIR.IFASKD, 33) << c.code;
    }
    band = 0;
    SETFAS(band);
  }
}

// The start-up's zoom factor and pan fraction are the ones the steps use: a
// factor of 4 makes a wheel step double the scale, a fraction of a quarter
// moves a wheel pan by a quarter of the view's width.
TEST_F(Navigation, TheStartUpsZoomFactorAndPanFractionDriveTheSteps) {
  double factor = 4.0, fraction = 0.25;
  set_zoom_steps(factor, fraction);
  drawing();
  pointer_at(kWidth / 2, kHeight / 2);
  const double s = XJGSCA.SX;
  step(2, 1);
  EXPECT_NEAR(XJGSCA.SX / s, 2.0, 1e-12);
  double wx = 0, wy = 0;
  world_of(kWidth / 2 - kWidth / 4, kHeight / 2, wx, wy);
  step(11);
  expect_on_pixel(wx, wy, kWidth / 2, kHeight / 2, "a quarter of the width to the left");
  EXPECT_EQ(inline_navigation.zoom_factor, 4.0);
  EXPECT_EQ(inline_navigation.pan_fraction, 0.25);
}

TEST_F(Navigation, AStepPanRedrawsThePictureShifted) {
  // A vertical line under pixel column 120; the view centre moves 20 pixels
  // right, so the line comes to column 100.
  double x = 0, y1 = 0, y2 = 0, unused = 0;
  world_of(120, 10, x, y1);
  world_of(120, 90, unused, y2);
  test_line(test_point(x, y1), test_point(x, y2));
  step(12);
  EXPECT_NE(at(100, 50), white());
  EXPECT_EQ(at(120, 50), white());
}

TEST_F(Navigation, HomeFitsThenGoesBackThenFitsAgain) {
  drawing();
  const double s = XJGSCA.SX, x0 = XJGSCA.X0, y0 = XJGSCA.Y0;
  int32_t code = 5;
  step(code);
  const double fitted = XJGSCA.SX;
  EXPECT_NE(fitted, s);
  EXPECT_EQ(XJZPAR.zoomed_all, 1);
  EXPECT_EQ(IQGLVL(), 2);
  code = 5;
  int32_t about_pointer = 0;
  MOUSE_ZOOMPAN(code, about_pointer);
  EXPECT_EQ(code, 6) << "the second Home is a revert";
  EXPECT_EQ(XJGSCA.SX, s);
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(XJGSCA.Y0, y0);
  EXPECT_EQ(XJZPAR.zoomed_all, 0);
  step(5);
  EXPECT_EQ(XJGSCA.SX, fitted);
  EXPECT_EQ(XJZPAR.zoomed_all, 1);
  int32_t end = 6;
  step(end);
  EXPECT_EQ(XJGSCA.SX, s) << "End reverts";
}

TEST_F(Navigation, ZoomAllThatMoreThanDoublesTheWidthOutlinesThePreviousView) {
  struct Case {
    int32_t zoom_steps;  // wheel steps about the centre before Home
    int32_t outlined;
  };
  for (const Case& c : {Case{5, 1}, Case{2, 0}}) {
    restart();
    drawing();
    step(5);
    for (int32_t i = 0; i < c.zoom_steps; ++i) step(2, 1);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    world_of(0, 0, x1, y1);
    world_of(kWidth, kHeight, x2, y2);
    step(5);
    EXPECT_EQ(views_app_fake.leave_tracked, c.outlined) << c.zoom_steps;
    double px = 0, py1 = 0, py2 = 0, unused = 0;
    pixel_of(x1, y1, px, py1);
    pixel_of(x2, y2, unused, py2);
    // The left side of the outline, half way up.
    const int32_t ix = static_cast<int32_t>(std::lround(px)), iy = static_cast<int32_t>(std::lround((py1 + py2) / 2));
    const bool drawn = at(ix, iy) != white() || at(ix + 1, iy) != white() || at(ix - 1, iy) != white();
    EXPECT_EQ(drawn, c.outlined == 1) << c.zoom_steps;
  }
}

TEST_F(Navigation, TheDragPanMovesThePickedPointToTheSecondAndEndsOnCancel) {
  using Step = PanUser::Step;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int32_t levels;  // pushed
    double dx, dy;   // how far the picture moves, in pixels
  };
  const Case cases[] = {
      {"one pair", {{50, 30, 1}, {80, 60, 1}, {0, 0, 4}}, 1, 30, 30},
      {"two pairs", {{50, 30, 1}, {80, 60, 1}, {10, 10, 1}, {5, 20, 1}, {0, 0, 4}}, 2, 25, 40},
      {"coincident points", {{50, 30, 1}, {50, 30, 1}, {0, 0, 4}}, 1, 0, 0},
      {"cancelled at the second point", {{50, 30, 1}, {80, 60, 4}}, 0, 0, 0},
      {"cancelled at once", {{50, 30, 4}}, 0, 0, 0},
  };
  for (bool from_wheel : {false, true}) {
    for (const Case& c : cases) {
      restart();
      drawing();
      const double s = XJGSCA.SX;
      double wx = 0, wy = 0;
      world_of(50, 30, wx, wy);
      {
        PanUser user(c.steps);
        if (from_wheel)
          step(0);
        else
          XJ_PAN();
        EXPECT_EQ(user.taken(), c.steps.size()) << c.what;
      }
      expect_on_pixel(wx, wy, 50 + c.dx, 30 + c.dy, c.what);
      EXPECT_EQ(XJGSCA.SX, s) << c.what;
      EXPECT_EQ(IQGLVL(), 1 + c.levels) << c.what;
      EXPECT_EQ(pan_drag.on, 0) << c.what;
      EXPECT_EQ(current_cursor(), ViewCursor::Arrow) << "the hand cursor ends with the pan";
      EXPECT_EQ(views_documents_fake.subdrawing_stale, 1) << c.what;
    }
  }
}

TEST_F(Navigation, AnEmptyDrawingOrAStepDuringAStepChangesNothing) {
  const double s = XJGSCA.SX, x0 = XJGSCA.X0;
  for (int32_t code : {0, 2, 3, 5, 6, 7, 12, 55}) step(code);
  XJ_PAN();
  EXPECT_EQ(XJGSCA.SX, s);
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(IQGLVL(), 1);

  drawing();
  inline_navigation.busy = 1;
  for (int32_t code : {2, 5, 12}) step(code);
  EXPECT_EQ(XJGSCA.SX, s);
  EXPECT_EQ(XJGSCA.X0, x0);
  EXPECT_EQ(IQGLVL(), 1);
}

}  // namespace
