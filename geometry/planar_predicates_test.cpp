#include "geometry/planar_predicates.h"

#include <gtest/gtest.h>

TEST(PlanarPredicates, Collinearity) {
  EXPECT_EQ(pt_collinear(0, 0, 1, 1, 2, 2), 1);
  EXPECT_EQ(pt_collinear(0, 0, 1, 0, 0, 1e-10), 0);  // twice the area is 1e-10
  EXPECT_EQ(pt_collinear(0, 0, 1, 0, 0, 1e-21), 1);
  EXPECT_EQ(pt_collinear(0, 0, 1, 0, 0, 1), 0);
}

TEST(PlanarPredicates, PointOnSegment) {
  struct Case {
    double x0, y0, x1, y1, x2, y2;
    int32_t expected;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 2, 2, 1},    // inside, decided by x
      {0, 0, 0, 0, 2, 2, 2},    // first end
      {2, 2, 0, 0, 2, 2, 3},    // second end
      {3, 3, 0, 0, 2, 2, 0},    // on the line beyond the segment
      {1, 0, 1, -1, 1, 1, 1},   // vertical segment, decided by y
      {1, 0.5, 0, 0, 2, 0, 0},  // off the line
      {2, 0, 0, 0, 2, 0, 3},    // both end tests come before collinearity
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pt_on_segment(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2), c.expected)
        << c.x0 << "," << c.y0;
  }
}

TEST(PlanarPredicates, Boxes) {
  EXPECT_EQ(box_overlap(0, 0, 1, 1, 1, 1, 2, 2), 1);  // corner touch
  EXPECT_EQ(box_overlap(0, 0, 1, 1, 1.5, 0, 2, 1), 0);
  EXPECT_EQ(box_overlap(0, 0, 1, 1, 0.5, -5, 0.6, 5), 1);  // crossing strip
  double a[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  int32_t result = -1;
  box_overlap_ref(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], result);
  EXPECT_EQ(result, 0);

  const PlanarBox box{0, 0, 2, 1};
  EXPECT_EQ(pt_in_box({2, 1, 99}, box), 1);
  EXPECT_EQ(pt_in_box({2.0001, 1, 0}, box), 0);
  EXPECT_EQ(box_inside_box(box, box), 1);
  EXPECT_EQ(box_inside_box({0.5, 0.5, 1, 1}, box), 1);
  EXPECT_EQ(box_inside_box({0.5, 0.5, 1, 1.5}, box), 0);
}
