#include <gtest/gtest.h>

#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/testing/fresh_database.h"
#include "runtime/paged_store.h"

namespace {

class CirclePointsTest : public FreshDatabase {
 protected:
  // Stores circle n with centre, start, end, ratio word and fourth point.
  static void store_circle(int32_t n, int32_t centre, int32_t start, int32_t end, int32_t ratio,
                           int32_t fourth) {
    GSTCIR(n);
    XJCIRC.rec.word(circle_word::kCentre) = centre;
    XJCIRC.rec.word(circle_word::kStart) = start;
    XJCIRC.rec.word(circle_word::kEnd) = end;
    XJCIRC.rec.word(circle_word::kRatio) = ratio;
    XJCIRC.rec.word(circle_word::kFourth) = fourth;
    PSTCIR(n);
  }
  static void put_point(int32_t n, double x, double y, double z) { pnt_put(n, x, y, z); }

  struct Points {
    int32_t p1 = -1, p2 = -1, p3 = -1, p4 = -1, zero = -1;
    double ratio = -1;
  };
  static Points read(int32_t circle) {
    Points p;
    XJCPTS(circle, p.p1, p.p2, p.p3, p.p4, p.zero, p.ratio);
    return p;
  }
};

TEST_F(CirclePointsTest, PointNumbersAndAxisRatio) {
  store_circle(1, 3, 4, 0, 5000, 6);  // closed ellipse, ratio 0.5
  store_circle(2, -3, 4, 5, 10000, 4);  // inactive arc, circular
  store_circle(3, 3, 4, 5, 0, 4);
  Points p = read(1);
  EXPECT_EQ(p.p1, 3);
  EXPECT_EQ(p.p2, 4);
  EXPECT_EQ(p.p3, 4);  // no end point: the start point
  EXPECT_EQ(p.p4, 6);
  EXPECT_EQ(p.zero, 0);
  EXPECT_DOUBLE_EQ(p.ratio, 0.5);
  p = read(2);
  EXPECT_EQ(p.p1, 3);  // the centre's magnitude
  EXPECT_EQ(p.p3, 5);
  EXPECT_EQ(p.ratio, 1.0);
  EXPECT_EQ(read(3).ratio, 1.0);
}

TEST_F(CirclePointsTest, RemovedCirclesAndInactivePoints) {
  store_circle(1, 0, 4, 5, 5000, 4);  // removed for good
  Points p = read(1);
  EXPECT_EQ(p.p1, 0);
  EXPECT_EQ(p.ratio, 1.0);
  EXPECT_EQ(p.p2, -1);  // not set

  store_circle(2, 3, 4, 5, 0, 4);
  int32_t deleted = -32000, cell = 5;
  LPTSTO(deleted, cell);  // the end point is deleted
  EXPECT_EQ(read(2).p1, 0);
  // A negative circle number skips the point tests.
  EXPECT_EQ(read(-2).p1, 3);
}

// A deleted centre, start or end point refuses the circle, closed (its end
// is its start point) or open; with all its points in use it is drawn.
TEST_F(CirclePointsTest, EachDeletedPointRefusesTheCircle) {
  struct Case {
    const char* what;
    bool closed;
    int32_t deleted;  // 1 centre, 2 start, 3 end, 0 none
    bool refused;
  };
  const Case cases[] = {
      {"closed, all in use", true, 0, false},   {"closed, centre deleted", true, 1, true},
      {"closed, start deleted", true, 2, true}, {"open, all in use", false, 0, false},
      {"open, centre deleted", false, 1, true}, {"open, start deleted", false, 2, true},
      {"open, end deleted", false, 3, true},
  };
  int32_t circle = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++circle;
    // Points of their own for each circle: a deletion stays.
    const int32_t points[3] = {10 * circle + 1, 10 * circle + 2, 10 * circle + 3};
    store_circle(circle, points[0], points[1], c.closed ? 0 : points[2], 0, points[1]);
    if (c.deleted != 0) {
      int32_t deleted = -32000, cell = points[c.deleted - 1];
      LPTSTO(deleted, cell);
    }
    EXPECT_EQ(read(circle).p1, c.refused ? 0 : points[0]);
  }
}

TEST_F(CirclePointsTest, CentreStartAndRadius) {
  put_point(3, 1, 2, 3);
  put_point(4, 4, 6, 3);
  store_circle(1, 3, 4, 0, 0, 4);
  double ratio = 0, x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, r = 0;
  int32_t circle = 1;
  CIRCPT(circle, ratio, x1, y1, z1, x2, y2, z2, r);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(y2, 6);
  EXPECT_DOUBLE_EQ(r, 5);
  int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0, zero = 9;
  CIRCOR(circle, p1, p2, p3, p4, zero, ratio, x1, y1, z1, x2, y2, z2, r);
  EXPECT_EQ(p1, 3);
  EXPECT_EQ(p2, 4);
  EXPECT_DOUBLE_EQ(r, 5);

  store_circle(2, 0, 4, 0, 0, 4);
  circle = 2;
  r = -7;
  CIRCPT(circle, ratio, x1, y1, z1, x2, y2, z2, r);
  EXPECT_EQ(r, -7);  // removed: nothing set
}

}  // namespace
