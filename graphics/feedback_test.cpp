/*
 * Checks the rubber-band figures by setting a kind, drawing at a cursor position and comparing
 * what the fakes recorded. Points reach the figures by two separate ways: collected ones through
 * the point list and curve_points, snap targets through the list GGETPT searches. The first tests
 * cover the kind switch, the highlight and the path; the later ones compare the three polylines of
 * each dimension figure vertex by vertex.
 */
#include "graphics/feedback.h"

#include <array>
#include <string>
#include <vector>

#include "database/fakes/clear_hooks_log.h"
#include "database/renumber_maps.h"
#include "database/testing/empty_database.h"
#include "graphics/testing/locate_fixture.h"

namespace {

using Vertices = std::vector<std::array<double, 3>>;

// Adds an empty database to the locate fixture, because the collected points go through the
// database's point list. TearDown undoes this in the reverse order.
class Feedback : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    start_empty_database();
    scribble();
  }
  void TearDown() override {
    end_empty_database();
    LocateTest::TearDown();
  }
  // SETFAS and FASDRW take references; these by-value parameters let the tests pass plain numbers.
  static void kind(int32_t k) { SETFAS(k); }
  static void draw(double x, double y) { FASDRW(x, y); }
  // Collected point i (1..) is drawing point number n at (x, y, z).
  static void collect(int32_t i, int32_t n, double x, double y, double z = 0.0) {
    // The count is set to i, so points must be collected in rising order from 1. A collected point
    // does not attract the cursor until snap_point adds it as well.
    PNEWPT(i, n);
    fake_locate_world().curve_points.push_back({n, x, y, z});
    XJCURY.NPCURY = i;
  }
  static void snap_point(int32_t n, double x, double y) { fake_locate_world().points.push_back({n, x, y, 0.0}); }
  static const std::vector<Vertices>& curves() { return fake_locate_world().curves; }
  // The deep copy keeps an earlier picture unchanged while later draws alter the front buffer.
  static QImage front() { return graphics_device.front.copy(); }
};

// SETFAS must set the line mode before the kind, and on the way out clear the kind before the
// mode, because LINMOD has no effect while a kind is set.
TEST_F(Feedback, SetfasSetsComplementModeBeforeTheKindAndSuspendsTrueType) {
  reset_clear_hooks_fake();
  kind(50);
  EXPECT_EQ(MODLIN(), 2);
  EXPECT_EQ(XJFCIR.IFASKD, 50);
  int32_t normal = 0;
  LINMOD(normal);
  EXPECT_EQ(MODLIN(), 2) << "line-mode changes are ignored while a kind is set";
  XJFCIR.IPTHIL = 7;
  kind(50);
  EXPECT_EQ(XJFCIR.IPTHIL, 0) << "the same kind again still forgets the highlight";
  kind(0);
  EXPECT_EQ(MODLIN(), 0);
  EXPECT_EQ(XJFCIR.IFASKD, 0);
  // Each call with a kind suspends again, even for the same kind, while one call with 0 ends it.
  EXPECT_EQ(clear_hooks_fake.calls, (std::vector<std::string>{"SUSPEND_TTF 1", "SUSPEND_TTF 1", "SUSPEND_TTF 0"}));
}

// The snap point lies exactly under the cursor, so a kind that snapped would show up in the
// highlights.
TEST_F(Feedback, ModeOnlyAndUnknownKindsDrawNothing) {
  snap_point(1, 10, 10);
  for (int32_t k : {60, 34, 99}) {
    kind(k);
    const QImage before = front();
    draw(10, 10);
    EXPECT_TRUE(front() == before) << k;
    EXPECT_TRUE(fake_locate_world().highlights.empty()) << k;
    EXPECT_EQ(MODLIN(), 2) << k;
  }
}

// The cursor at (11, 12) is about 2.2 from point 1 and so within the snap distance of 3. The fake
// highlight draws nothing, so the picture comparison covers the lines and the recorded list covers
// the highlights.
TEST_F(Feedback, TwoDrawsAtOnePositionCancelAndLeaveTheNearestPointHighlighted) {
  snap_point(1, 10, 10);
  snap_point(2, 40, 30);
  collect(1, 2, 40, 30);
  collect(2, 3, 50, 10);
  for (int32_t k : {33, 40, 41, 42, 50}) {
    kind(k);
    // Set after kind, since SETFAS would zero it.
    XJFCIR.IPTHIL = 2;  // highlighted before
    fake_locate_world().highlights.clear();
    const QImage before = front();
    draw(11, 12);
    draw(11, 12);
    EXPECT_TRUE(front() == before) << k;
    EXPECT_EQ(XJFCIR.IPTHIL, 1) << k;
    // The first draw takes point 2 off and puts 1 on; the second takes 1 off and puts it on again.
    EXPECT_EQ(fake_locate_world().highlights, (std::vector<int32_t>{2, 1, 1, 1})) << k;
  }
}

// Point 5 is both collected and a snap target. Only then can the snapped number equal the last
// collected one, which is what makes FASCUR leave out the cursor vertex.
TEST_F(Feedback, ThePathHasOneVertexMoreUnlessTheCursorSnapsToTheLastPoint) {
  collect(1, 4, 0, 0);
  collect(2, 5, 10, 0);
  snap_point(5, 10, 0);
  snap_point(6, 20, 20);
  kind(33);
  draw(30, 5);  // no point near: the cursor itself
  draw(19, 21);  // snapped to point 6
  draw(11, 1);  // snapped to the last collected point
  ASSERT_EQ(curves().size(), 3u);
  EXPECT_EQ(curves()[0], (Vertices{{0, 0, 0}, {10, 0, 0}, {30, 5, 0}}));
  EXPECT_EQ(curves()[1], (Vertices{{0, 0, 0}, {10, 0, 0}, {20, 20, 0}}));
  EXPECT_EQ(curves()[2], (Vertices{{0, 0, 0}, {10, 0, 0}}));
  EXPECT_EQ(fake_locate_world().curve_types, (std::vector<int32_t>{6, 6, 6}));
}

// FASPNT returns early under Shift, but FASCUR makes its own GGETPT call for the path's end.
TEST_F(Feedback, ShiftSuppressesTheHighlightButThePathStillSnaps) {
  collect(1, 4, 0, 0);
  snap_point(6, 20, 20);
  fake_locate_world().shift = 1;
  kind(33);
  draw(19, 21);
  EXPECT_TRUE(fake_locate_world().highlights.empty());
  EXPECT_EQ(XJFCIR.IPTHIL, 0);
  ASSERT_EQ(curves().size(), 1u);
  EXPECT_EQ(curves()[0].back(), (std::array<double, 3>{20, 20, 0}));
}

// The dimension figures: three polylines, vertex for vertex.
class DimensionFeedback : public Feedback {
 protected:
  void SetUp() override {
    Feedback::SetUp();
    fake_locate_world().text_size = 2.0;  // t
  }
  // The dimension line of tips t1, t2 with direction u1 (u2 = -u1) and
  // normal v, arrowheads of length a and width w.
  static Vertices dimension_line(std::array<double, 2> t1, std::array<double, 2> t2, std::array<double, 2> u,
                                 std::array<double, 2> v, double a, double w, double z) {
    // Each end gives five vertices: base, corner, tip, other corner, base. The step from the first
    // end's base to the second's is the line between the arrowheads. With tips (6, 10) and (6,
    // 30), direction (0, 1) and length 2, the bases are (6, 12) and (6, 28).
    Vertices out;
    for (int s : {1, -1}) {
      const auto& t = s == 1 ? t1 : t2;
      const double bx = t[0] + s * a * u[0], by = t[1] + s * a * u[1];
      out.push_back({bx, by, z});
      out.push_back({bx + w / 2 * v[0], by + w / 2 * v[1], z});
      out.push_back({t[0], t[1], z});
      out.push_back({bx - w / 2 * v[0], by - w / 2 * v[1], z});
      out.push_back({bx, by, z});
    }
    return out;
  }
  static void expect_near(const Vertices& got, const Vertices& want, const char* what) {
    // A differing size must stop here, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-9) << what << " vertex " << i;
  }
};

// With t = 2 the dimension line lies 2t = 4 from the measured points, at x = 6, and the extension
// lines end 2.5t = 5 away, at x = 5. Only the first vertex keeps the collected point's z of 3; the
// rest take the cursor's 0.
TEST_F(DimensionFeedback, BeforePlacementTheAlignedFigureLiesLeftOfTheDirection) {
  collect(1, 1, 10, 10, 3);
  kind(40);
  draw(10, 30);  // straight up: the left normal points to -x
  ASSERT_EQ(curves().size(), 3u);
  // The factor is single precision: 0.9f differs from 0.9 by about 2e-8, more than expect_near's
  // tolerance of 1e-9 would let pass.
  const double w = double(0.9f) * 2.0;
  expect_near(curves()[0], Vertices{{10, 10, 3}, {5, 10, 0}}, "first extension");
  expect_near(curves()[1], dimension_line({6, 10}, {6, 30}, {0, 1}, {-1, 0}, 2.0, w, 0), "dimension line");
  expect_near(curves()[2], Vertices{{5, 30, 0}, {10, 30, 0}}, "second extension");
}

// The offsets count from the first point: y = 20 + 4 for the horizontal line, x = 30 + 4 for the
// vertical one.
TEST_F(DimensionFeedback, BeforePlacementHorizontalAndVerticalFiguresPointUpAndRight) {
  collect(1, 1, 30, 20);
  fake_locate_world().arrow_head = 1;  // length t, width t/2
  kind(41);
  draw(10, 5);  // left of and below the first point
  ASSERT_EQ(curves().size(), 3u);
  expect_near(curves()[0], Vertices{{30, 20, 0}, {30, 25, 0}}, "first extension");
  expect_near(curves()[1], dimension_line({30, 24}, {10, 24}, {-1, 0}, {0, 1}, 2.0, 1.0, 0), "dimension line");
  expect_near(curves()[2], Vertices{{10, 25, 0}, {10, 5, 0}}, "second extension");
  fake_locate_world().curves.clear();
  fake_locate_world().arrow_head = 2;  // no arrowheads
  kind(42);
  draw(12, 40);
  ASSERT_EQ(curves().size(), 3u);
  expect_near(curves()[0], Vertices{{30, 20, 0}, {35, 20, 0}}, "first extension");
  // With length and width 0 all five vertices of an end fall on its tip, so the polyline still has
  // ten.
  expect_near(curves()[1], dimension_line({34, 20}, {34, 40}, {0, 1}, {1, 0}, 0, 0, 0), "dimension line");
  expect_near(curves()[2], Vertices{{35, 40, 0}, {12, 40, 0}}, "second extension");
}

// Kind 41 compares only x and kind 42 only y, so a cursor 40 units away can still give zero
// length. A difference of 0.001 is enough to draw.
TEST_F(DimensionFeedback, AZeroLengthDimensionDrawsNoLinesButStillHighlights) {
  collect(1, 1, 30, 20);
  snap_point(1, 30, 20);
  kind(40);
  draw(31, 21);  // snapped onto the first point
  EXPECT_TRUE(curves().empty());
  EXPECT_EQ(XJFCIR.IPTHIL, 1);
  kind(41);
  draw(30.00005, 60);  // within 0.0001 of its x
  kind(42);
  draw(60, 20.00005);
  EXPECT_TRUE(curves().empty());
  draw(60, 20.001);
  EXPECT_EQ(curves().size(), 3u);
  double x = 30.0, y = 50.0, z = 0.0;
  int32_t horizontal = 1, none = 0;
  EXPECT_EQ(IS_ZERO_LEN_DIM(horizontal, x, y, z, none), 1);
}

// The extension lines pass the dimension line by 0.5t = 1: a cursor at y = 16 gives 17. The figure
// takes the second point's z of 2, except at the first point itself.
TEST_F(DimensionFeedback, WhilePlacingTheDimensionLineRunsThroughTheCursor) {
  collect(1, 1, 10, 10, 1);
  collect(2, 2, 30, 10, 2);
  const double w = double(0.9f) * 2.0;
  kind(45);
  draw(20, 16);  // 6 to the left of the direction (+y)
  ASSERT_EQ(curves().size(), 3u);
  expect_near(curves()[0], Vertices{{10, 10, 1}, {10, 17, 2}}, "first extension");
  expect_near(curves()[1], dimension_line({10, 16}, {30, 16}, {1, 0}, {0, 1}, 2.0, w, 2), "dimension line");
  expect_near(curves()[2], Vertices{{30, 17, 2}, {30, 10, 2}}, "second extension");
  fake_locate_world().curves.clear();
  draw(20, 10);  // on the measured line: 0.5 t to the right side
  expect_near(curves()[0], Vertices{{10, 10, 1}, {10, 9, 2}}, "on the line");
  fake_locate_world().curves.clear();
  kind(46);
  // The cursor's x of 50 lies beyond both points and has no effect; the line still runs from 10 to
  // 30.
  draw(50, 4);  // below: the extension lines reach 0.5 t further down
  expect_near(curves()[0], Vertices{{10, 10, 1}, {10, 3, 2}}, "horizontal first extension");
  expect_near(curves()[1], dimension_line({10, 4}, {30, 4}, {1, 0}, {0, 1}, 2.0, w, 2), "horizontal line");
  expect_near(curves()[2], Vertices{{30, 3, 2}, {30, 10, 2}}, "horizontal second extension");
  fake_locate_world().curves.clear();
  kind(47);
  // Both points have y = 10, so the two tips meet at (14, 10). The figure is drawn all the same,
  // with its arrowheads along y.
  draw(14, 50);
  expect_near(curves()[0], Vertices{{10, 10, 1}, {15, 10, 2}}, "vertical first extension");
  expect_near(curves()[1], dimension_line({14, 10}, {14, 10}, {0, 1}, {1, 0}, 2.0, w, 2), "vertical line");
  expect_near(curves()[2], Vertices{{15, 10, 2}, {30, 10, 2}}, "vertical second extension");
}

}  // namespace
