// Snapping a located position to the nearest drawing point.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/layer_table.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/entity_ids.h"
#include "graphics/locate.h"
#include "inquiry/point_snap.h"
#include "graphics/upcalls.h"
#include "views/view_state.h"
#include "geometry/view_matrices.h"
#include "database/store_accessors.h"

namespace {

class PointSnap : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    XJLAY0.state_array[kLayerOn - 1] = 1;
    XJLAY0.state_array[kLayerOff - 1] = 0;
    XJTOLE = XjToleBlock{};
    XJTOLE.T1 = 2.0;  // window half-width 4 at the usual factor 2
    XJPLST = XjPlstBlock{};
    XJPLST.XLOC = -7;
  }
  void TearDown() override {
    end_empty_database();
    XJTOLE = XjToleBlock{};
    XJPLST = XjPlstBlock{};
  }
  struct Snap {
    int32_t point;
    double x, y, z;
  };
  static Snap snap(double x, double y, float factor = 2.0f) {
    Snap s{0, x, y, 0.5};
    GGETPT(s.x, s.y, s.z, s.point, factor);
    return s;
  }
};

TEST_F(PointSnap, NearestPointInTheWindowWins) {
  const int32_t near = build::point(11, 10, 3);
  const int32_t far = build::point(13, 10);  // newer, but farther
  build::point(20, 10);                      // outside the window
  const Snap s = snap(10, 10);
  EXPECT_EQ(s.point, near);
  EXPECT_NE(s.point, far);
  EXPECT_DOUBLE_EQ(s.x, 11);
  EXPECT_DOUBLE_EQ(s.y, 10);
  EXPECT_DOUBLE_EQ(s.z, 3) << "the point's own coordinates come back";
  EXPECT_DOUBLE_EQ(XJPLST.XLOC, 11);
  EXPECT_DOUBLE_EQ(XJPLST.ZLOC, 3) << "the found point is the last located one";
}

TEST_F(PointSnap, WindowIsSquareAndEqualDistancesKeepTheNewerPoint) {
  build::point(14.5, 10);  // 4.5 along x: outside
  build::point(13.9, 13.9);  // inside the square window, though 5.5 away
  EXPECT_EQ(snap(10, 10).point, 2);
  build::point(6.1, 6.1);  // as far the other way, newer
  EXPECT_EQ(snap(10, 10).point, 3);
}

TEST_F(PointSnap, NothingNearLeavesThePositionAlone) {
  build::point(30, 30);
  const Snap s = snap(10, 10);
  EXPECT_EQ(s.point, 0);
  EXPECT_DOUBLE_EQ(s.x, 10);
  EXPECT_DOUBLE_EQ(s.y, 10);
  EXPECT_DOUBLE_EQ(s.z, 0.5);
  EXPECT_DOUBLE_EQ(XJPLST.XLOC, -7);
}

TEST_F(PointSnap, FactorZeroAsksForACoincidentPoint) {
  const int32_t near = build::point(10.001, 10);
  EXPECT_EQ(snap(10, 10, 0.0f).point, 0);
  EXPECT_EQ(snap(10, 10).point, near);
  const int32_t same = build::point(10, 10);
  EXPECT_EQ(snap(10, 10, 0.0f).point, same);
}

TEST_F(PointSnap, PointsOfHiddenEntitiesOnlyAreNotFound) {
  const int32_t hidden = build::point(10, 10), other = build::point(10, 30);
  build::line(hidden, other, kLayerOff);
  EXPECT_EQ(snap(10, 10).point, 0) << "all its users are on a layer that is off";
  build::line(hidden, other, kLayerOn);
  EXPECT_EQ(snap(10, 10).point, hidden) << "one user is shown";
  const int32_t unused = build::point(12, 10);
  EXPECT_EQ(snap(12, 10).point, unused) << "a point that nothing uses is found";
}

TEST_F(PointSnap, TheNearerOfTwoWinsWhateverTheirNumbers) {
  struct Case {
    const char* what;
    double first_x, second_x;  // two points on the line y = 10, 3 and 1 away
    int32_t found;             // 1 the first made, 2 the second
  };
  const Case cases[] = {{"the nearer made first", 11, 13, 1}, {"the nearer made second", 13, 11, 2},
                        {"the nearer on the other side, made first", 9, 7, 1},
                        {"the nearer on the other side, made second", 7, 9, 2}};
  for (const Case& c : cases) {
    start_empty_database();
    const int32_t first = build::point(c.first_x, 10), second = build::point(c.second_x, 10);
    EXPECT_EQ(snap(10, 10).point, c.found == 1 ? first : second) << c.what;
  }
}

TEST_F(PointSnap, APointWhoseUsersAreAllInactiveIsNeverFound) {
  const int32_t end = build::point(10, 10), other = build::point(10, 30);
  const int32_t first = build::line(end, other), second = build::line(end, other);
  EXPECT_EQ(snap(10, 10).point, end);
  // A line whose first point word is not positive is deleted.
  for (const int32_t l : {first, second}) {
    int32_t n = l, gone = -end, kept = other;
    PUTLNP(n, gone, kept);
  }
  EXPECT_EQ(snap(10, 10).point, 0) << "both lines that use it are deleted";
  EXPECT_EQ(snap(10, 10, 0.0f).point, 0);
}

// In a 3-D view the window and the distances are taken in the view plane:
// looking along y, a point far behind the cursor's position lies on it.
TEST_F(PointSnap, AThreeDimensionalViewComparesProjectedPoints) {
  const int32_t behind = build::point(10, 500, 10);  // 490 away in space, on the cursor in the view
  const int32_t beside = build::point(11, 30, 10);   // 20 away in space, 1 in the view
  EXPECT_EQ(snap(10, 10).point, 0) << "the plan view: neither lies near (10, 10, 0.5) in x and y";
  XJM11.view_mode = 1;
  const double front[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};  // u = x, v = z
  std::copy(front, front + 16, XJM11.view_matrix);
  Snap s{0, 10, 10, 10};
  float factor = 2.0f;
  GGETPT(s.x, s.y, s.z, s.point, factor);
  EXPECT_EQ(s.point, behind);
  EXPECT_DOUBLE_EQ(s.y, 500);
  s = Snap{0, 11.5, 0, 10};  // (11.5, 10) in the view: the image of beside is the nearer
  GGETPT(s.x, s.y, s.z, s.point, factor);
  EXPECT_EQ(s.point, beside);
  XJM11 = XjM11Block{};
}

// With the surface picker's filter only points that a plane uses are found,
// and the planes of the point are handed back.
TEST_F(PointSnap, TheFilterFindsOnlyPointsOfPlanes) {
  const int32_t corner = build::point(12, 10), a = build::point(20, 10), b = build::point(20, 20);
  const int32_t face = build::plane_over({corner, a, b, corner});
  build::use(corner, kPlaneIdBase + face);
  const int32_t end = build::point(10.5, 10), other = build::point(10, 30);  // nearer, only a line's
  build::line(end, other);
  EXPECT_EQ(snap(10, 10).point, end);
  XJDUMY.filter = 3;
  EXPECT_EQ(snap(10, 10).point, corner);
  EXPECT_EQ(XJDUMY.plane_count, 1);
  EXPECT_EQ(XJDUMY.planes[0], face);
  EXPECT_EQ(snap(10, 30).point, 0) << "no plane uses the line's other end";
  XJDUMY = XjDumyBlock{};
}

}  // namespace
