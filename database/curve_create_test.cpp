/*
 * Checks curve creation, circle conversion and sample indexes against a fresh database with faked
 * drawing services. The fakes write their calls to a shared log, so a test can compare both the
 * stored records and the order of the drawing calls. Records are read back by loading them into
 * the shared buffers XJCURV and XJCIRC. Link lists are read with link_list_values, which takes a
 * point number for a user list and kKindSpan + n for the vertex list of curve n.
 */
#include "database/curve_create.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/add_points_lines.h"
#include "database/circles_through_points.h"
#include "database/fakes/frame_services_fakes.h"
#include "database/local_axes.h"
#include "database/testing/fresh_database.h"
#include "database/testing/link_lists.h"
#include "geometry/fakes/view_fake_log.h"
#include "geometry/matrices.h"
#include "geometry/point_transforms.h"

namespace {

class CurveCreate : public FreshDatabase {
 protected:
  // The frame fake, the call log and the local axes are globals, so a test would otherwise start
  // with what the one before left in them.
  void SetUp() override {
    FreshDatabase::SetUp();
    frame_services_fake = FrameServicesFake{};
    view_fake_log().clear();
    XJM33 = XjM33Block{};
    IROTL0();
  }
  void TearDown() override {
    XJM33 = XjM33Block{};
    FreshDatabase::TearDown();
  }

  // Points are numbered from 1 in the order they are made, which lets the tests name them by
  // literal numbers such as 3, 7 and 9.
  static int32_t point(double x, double y) {
    int32_t n = 0;
    float tol = 0.0f;
    double z = 0.0;
    GSETPT(x, y, z, n, tol);
    return n;
  }

  // The work array starts with the centre, followed by a start point at distance r along x; the
  // end and fourth point numbers go in as 0.
  static int32_t full_circle(double cx, double cy, double r) {
    double work[kCircleWorkSize] = {cx, cy, 0, cx + r, cy, 0, 0};
    int32_t end = 0, fourth = 0, ratio = 10000, segments = 0, count = 0, n = 0, swapped = 0,
            opacity = 0;
    XJCIR(work, end, fourth, ratio, segments, count, n, swapped, opacity);
    return n;
  }
};

TEST_F(CurveCreate, CurveThroughPointsKeepsTheirSigns) {
  for (int i = 0; i < 9; ++i) point(i, 0);
  frame_services_fake.dimension_pen = 5;
  XJLAY0.current_layer = 9;
  double zero = 0, a = 30, one = 1;
  // A local system turned by 30 with local_on set is what the frame words are expected to record:
  // 30, 0, 0.
  VTRAN0(one, one, one, zero, zero, zero, a, zero, zero, XJM33.local_to_global);
  XJM33.local_on = 1;
  // The minus on 7 must survive in the vertex list, while the curve is entered in the user list of
  // point 7.
  int32_t pts[] = {3, -7, 9};
  int32_t npts = 3, type = 4, n = 0, ierr = -1, thickness = 2;
  ADD_CUR(pts, npts, type, n, ierr, thickness);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(link_list_values(kKindSpan + n), (std::vector<int32_t>{3, -7, 9}));
  for (int32_t p : {3, 7, 9}) EXPECT_EQ(link_list_values(p), (std::vector<int32_t>{kCurveIdBase + n})) << p;
  EXPECT_TRUE(link_list_values(1).empty());
  GSTCUR(n);
  const CurveRecord& rec = XJCURV.rec;
  EXPECT_EQ(rec.word(curve_word::kPen), 5 * 65536 + 2);
  EXPECT_EQ(rec.word(curve_word::kLayer), 9);  // line type 0
  EXPECT_EQ(rec.word(curve_word::kType), 4);
  EXPECT_NEAR(rec.dbl(curve_word::kFrame), 30.0, 1e-9);
  EXPECT_NEAR(rec.dbl(curve_word::kFrame + 2), 0.0, 1e-9);
  EXPECT_NEAR(rec.dbl(curve_word::kFrame + 4), 0.0, 1e-9);
  EXPECT_EQ(text_fake.pen, 5);
  EXPECT_EQ(text_fake.thick, 2);
  // The line state is set before the layer goes into the layer word.
  EXPECT_EQ(view_fake_log(),
            (std::vector<std::string>{"LINSN2 327682 0", "XJWC1 1 0", "STO_PAGENUM 1 3"}));
}

TEST_F(CurveCreate, CurveLimitMakesNothing) {
  for (int i = 0; i < 3; ++i) point(i, 0);
  // With a limit of 0 the very first request for a curve number fails.
  XJLIMT.limit[kCurve - 1] = 0;
  int32_t pts[] = {1, 2, 3};
  int32_t npts = 3, type = 0, n = 0, ierr = 0, thickness = 0;
  ADD_CUR(pts, npts, type, n, ierr, thickness);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(n, 0);
  for (int32_t p : {1, 2, 3}) EXPECT_TRUE(link_list_values(p).empty());
  // Looks at the vertex list that curve 1 would have had.
  EXPECT_TRUE(link_list_values(kKindSpan + 1).empty());
  EXPECT_TRUE(view_fake_log().empty());
}

TEST_F(CurveCreate, CirclesOfTheLatestAdditionBecomeLines) {
  const int32_t kept = full_circle(0, 0, 1);
  // The first circle now lies below the start of the range: with one circle made, block_start
  // becomes 2.
  XJCONT.block_start[kCircle - 1] = XJCONT.highest[kCircle - 1] + 1;  // a new addition
  const int32_t first = full_circle(10, 0, 2);
  const int32_t second = full_circle(20, 0, 3);
  view_fake_log().clear();
  CIRTPL0();
  std::vector<std::string> drawn;
  for (const std::string& line : view_fake_log()) {
    if (line.rfind("circle_conversion", 0) == 0 || line.rfind("XJWCA", 0) == 0) drawn.push_back(line);
  }
  const std::string a = std::to_string(first), b = std::to_string(second);
  EXPECT_EQ(drawn, (std::vector<std::string>{"circle_conversion 1", "XJWCA " + a, "circle_conversion 0",
                                             "circle_conversion 1", "XJWCA " + b, "circle_conversion 0"}));
  int32_t kept_number = kept;
  GSTCIR(kept_number);
  // A removed circle has centre word 0, so a value other than 0 shows that the earlier circle was
  // left alone.
  EXPECT_NE(XJCIRC.rec.word(circle_word::kCentre), 0);
  for (int32_t n : {first, second}) {
    int32_t m = n;
    GSTCIR(m);
    EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 0) << n;
  }
}

TEST_F(CurveCreate, NoCirclesInTheAdditionNothingHappens) {
  full_circle(0, 0, 1);
  // Start 2 and highest 1 make an empty range, so the loop body does not run.
  XJCONT.block_start[kCircle - 1] = XJCONT.highest[kCircle - 1] + 1;
  view_fake_log().clear();
  CIRTPL0();
  EXPECT_TRUE(view_fake_log().empty());
}

TEST_F(CurveCreate, SampleIndexesSkipUnusableVertices) {
  // In the second case index 2 moves over 2 and 3 to 4, and 10, switched off, moves back to 9. In
  // the last case no vertex is usable: the forward indexes stop at n = 5 and the backward one
  // stops at 1.
  struct Case {
    int32_t n;
    std::vector<int32_t> unset, off;
    std::vector<int32_t> idx;
  } cases[] = {
      {10, {}, {}, {1, 2, 4, 7, 9, 10}},
      {10, {2, 3}, {10}, {1, 4, 4, 7, 9, 9}},
      {10, {7, 8, 9}, {}, {1, 2, 4, 10, 10, 10}},
      {1, {}, {}, {1, 1, 1, 1, 1, 1}},
      {5, {1, 2, 3, 4, 5}, {}, {1, 5, 5, 5, 5, 1}},
  };
  for (const Case& c : cases) {
    frame_services_fake = FrameServicesFake{};
    // Positive x values make the vertices count as set; the case lists then unset or switch off
    // single ones.
    for (int32_t i = 1; i <= c.n; ++i) frame_services_fake.work_x[i] = i * 1.5;
    for (int32_t i : c.unset) frame_services_fake.work_x[i] = -1e18;
    for (int32_t i : c.off) frame_services_fake.work_on[i] = 0;
    int32_t n = c.n, idx[6] = {};
    CURVE6(n, idx);
    EXPECT_EQ(std::vector<int32_t>(idx, idx + 6), c.idx) << "n " << c.n;
  }
}

}  // namespace
