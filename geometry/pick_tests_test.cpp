#include "geometry/pick_tests.h"

#include <gtest/gtest.h>

#include <cstring>

#include "geometry/fakes/database_fakes_view.h"
#include "geometry/fakes/graphics_fakes_view.h"
#include "geometry/fakes/views_fakes_view.h"
#include "geometry/point_transforms.h"
#include "geometry/testing/view_fixture.h"
#include "geometry/view_matrices.h"
#include "runtime/fakes/graphics_fakes_pixel.h"
#include "runtime/int_stacks.h"

namespace {

class PickTestsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    SETMAT0();
  }
  void TearDown() override {
    ViewFixture::TearDown();
    fake_display_scale_x = fake_display_scale_y = 1.0;
  }
};

TEST_F(PickTestsTest, CrossingRuleOnASquare) {
  double square[8] = {0, 0, 10, 0, 10, 10, 0, 10};
  struct Case {
    double px, py;
    int32_t inside, count;
  };
  const Case cases[] = {
      {5, 5, 1, 1},    // inside
      {10, 5, 1, 1},   // right edge crossed at x = px, left edge lies left
      {0, 5, 0, 2},    // both side edges crossed at x >= px
      {5, 0, 1, 1},    // lower ends included
      {5, 10, 0, 0},   // upper ends excluded, horizontal edges skipped
      {-1, 5, 0, 2},   // left of the square
      {11, 5, 0, 0},   // right of it
  };
  for (const Case& c : cases) {
    int32_t n = 4, count = -1;
    double px = c.px, py = c.py;
    EXPECT_EQ(PTINB1(square, n, px, py, count), c.inside) << c.px << "," << c.py;
    EXPECT_EQ(count, c.count) << c.px << "," << c.py;
  }
}

TEST_F(PickTestsTest, PlanViewBoxesArePickedWithTheMargin) {
  view_views_fakes.pick_distance = 1;
  double box[6] = {10, 0, 10, 0, 3, 1};
  struct Case {
    double px, py;
    int32_t result;
  };
  const Case cases[] = {{11, 5, 0}, {11.5, 5, 1}, {5, -1, 0}, {5, -1.01, 1}, {5, 5, 0}};
  for (const Case& c : cases) {
    double px = c.px, py = c.py;
    EXPECT_EQ(ICKSCR(box, px, py), c.result) << c.px << "," << c.py;
  }
  // A box without extents is not looked at.
  double unset[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};
  double px = 0, py = 0;
  EXPECT_EQ(ICKSCR(unset, px, py), -1);
  view(11);
  EXPECT_EQ(ICKSCR(unset, px, py), -1);
}

TEST_F(PickTestsTest, ScreenExtentsInThePlanViewAreTheExtents) {
  double unset[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};
  double screen[6] = {};
  SCRMAX(unset, screen);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen[i], unset[i]);
  double box[6] = {10, 0, 5, -5, 3, 1};
  SCRMA3(box, screen);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(screen[i], box[i]);
  view_views_fakes.pick_distance = 0.5;
  SCRMA1(box, screen);
  const double widened[4] = {10.5, -0.5, 5.5, -5.5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen[i], widened[i]);
}

TEST_F(PickTestsTest, ThreeDViewProjectsTheCorners) {
  view(8);  // Front: screen x = world x, screen y = world z, depth along -y
  double box[6] = {10, 0, 4, 2, 3, 1}, screen[6];
  SCRMAX(box, screen);
  EXPECT_NEAR(screen[0], 10, 1e-6);
  EXPECT_NEAR(screen[1], 0, 1e-6);
  EXPECT_NEAR(screen[2], 3, 1e-6);
  EXPECT_NEAR(screen[3], 1, 1e-6);
  SCRMA3(box, screen);
  // Depth: view z = -(distance to the eye); y = 2 is nearer than y = 4.
  const double eye_y = XJM11.eye[1];
  EXPECT_NEAR(screen[4], -(2 - eye_y), 1e-6);
  EXPECT_NEAR(screen[5], -(4 - eye_y), 1e-6);
  // The corner table holds the projected corners: corner 1 is (Mx, My, Mz).
  EXPECT_NEAR(pick_corners[0][0], 10, 1e-6);
  EXPECT_NEAR(pick_corners[0][1], 3, 1e-6);
}

TEST_F(PickTestsTest, ThreeDPickTestsTheVisibleFaces) {
  double cube[6] = {10, 0, 10, 0, 10, 0};
  view(11);  // Top Front Right: the cube shows as a hexagon
  view_views_fakes.pick_distance = 0.5;
  double screen[4];
  SCRMA1(cube, screen);
  // The centre of the hexagon is on the cube.
  double cx = (screen[0] + screen[1]) / 2, cy = (screen[2] + screen[3]) / 2;
  EXPECT_EQ(ICKSCR(cube, cx, cy), 0);
  // A corner of the screen box lies outside the hexagon.
  double px = screen[0] - 0.05, py = screen[2] - 0.05;
  EXPECT_EQ(ICKSCR(cube, px, py), 1);
  // Outside the screen box.
  px = screen[0] + 0.01;
  EXPECT_EQ(ICKSCR(cube, px, cy), 1);
  // Every corner of the cube is within the pick distance.
  double corners[8][2];
  SCRMAX(cube, screen);
  for (int k = 0; k < 8; ++k) {
    corners[k][0] = pick_corners[k][0];
    corners[k][1] = pick_corners[k][1];
  }
  for (auto& c : corners) EXPECT_EQ(ICKSCR(cube, c[0], c[1]), 0);
}

TEST_F(PickTestsTest, TextOutlineIsGrownByFourPixels) {
  // Four pixels per drawing unit: the outline grows by w = 1.
  fake_display_scale_x = 4;
  fake_display_scale_y = 4;
  double outline[8] = {0, 0, 10, 0, 10, 2, 0, 2};
  struct Case {
    double px, py;
    int32_t inside;
  };
  const Case cases[] = {{5, 1, 1}, {10.9, 1, 1}, {11.1, 1, 0}, {5, 2.9, 1}, {5, 3.1, 0},
                        {-0.9, -0.9, 1}, {-1.1, 1, 0}};
  for (const Case& c : cases) {
    int32_t count = 0;
    double px = c.px, py = c.py;
    EXPECT_EQ(PTINB2(outline, px, py, count), c.inside) << c.px << "," << c.py;
  }
  // A text turned 90 degrees grows along its own directions.
  double turned[8] = {0, 0, 0, 10, -2, 10, -2, 0};
  int32_t count = 0;
  double px = 0.9, py = 10.9;
  EXPECT_EQ(PTINB2(turned, px, py, count), 1);
  px = 1.1;
  EXPECT_EQ(PTINB2(turned, px, py, count), 0);
  // An empty text (all corners at one point) still has a pick box.
  double empty[8] = {5, 5, 5, 5, 5, 5, 5, 5};
  px = 5.5, py = 4.5;
  EXPECT_EQ(PTINB2(empty, px, py, count), 1);
  px = 6.5;
  EXPECT_EQ(PTINB2(empty, px, py, count), 0);
}

}  // namespace
