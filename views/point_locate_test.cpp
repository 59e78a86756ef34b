// The point-locating loop: which click snaps, what is refused, what cancels.
#include "views/point_locate.h"

#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "graphics/fakes/device_fakes.h"
#include "display/raster_symbols.h"
#include "graphics/testing/locate_fixture.h"

namespace {

// SEL1PZ accepts keys 1 and 2 and treats anything above 2 as a cancel, so 4 takes the cancel path.
constexpr int32_t kPlain = 1, kShift = 2, kRight = 4;

// Puts one drawing point within reach of the clicks and resets the globals that decide snapping.
// They outlive a test, so they are set before each one and put back afterwards.
class PointLocate : public LocateTest {
 protected:
  void SetUp() override {
    LocateTest::SetUp();
    fake_device_world().status_messages.clear();
    fake_device_world().raster_document = 0;
    raster_symbol_state.pdf_document = 0;
    // Point 7 at (20, 20, 4) is the only one to snap to. A click at (21, 19) is one unit off in x
    // and y and reaches it; one at (40, 40) does not.
    fake_locate_world().points = {{7, 20, 20, 4}};
    saved_limit_ = XJCONT.coord_limit;
    // High enough that ordinary clicks pass the range check. With a limit of 0 the free position
    // (21, 19) would be refused and the loop would ask again.
    XJCONT.coord_limit = 9.9e13;
    locate_no_snap = 0;
  }
  void TearDown() override {
    XJCONT.coord_limit = saved_limit_;
    locate_no_snap = 0;
    fake_device_world().raster_document = 0;
    raster_symbol_state.pdf_document = 0;
    LocateTest::TearDown();
  }
  struct Located {
    int32_t point = -1, key = -1;
    double x = 0, y = 0, z = 0;
  };
  // With start 0 the locate falls back to the last located point in XJPLST, not to the zeros in l.
  Located select_pt() {
    Located l;
    int32_t start = 0;
    SELECT_PT(l.point, l.x, l.y, l.z, l.key, start);
    return l;
  }
  // Counts the messages that contain the text, each at most once however often it occurs there.
  static int32_t said(const std::string& text) {
    int32_t n = 0;
    for (const std::string& m : fake_device_world().status_messages) n += m.find(text) != std::string::npos;
    return n;
  }
  static std::string last_message() {
    const auto& m = fake_device_world().status_messages;
    // With no message the answer is an empty text, so a search in it fails the expectation instead
    // of back() being called on an empty vector.
    return m.empty() ? std::string() : m.back();
  }
  double saved_limit_ = 0;
};

TEST_F(PointLocate, WhichClickSnapsDependsOnTheDocument) {
  struct Case {
    const char* document;
    int32_t raster, pdf, click;
    int32_t point;  // 7 snapped to the drawing point at (20, 20, 4); 0 the clicked position
  };
  const Case cases[] = {
      {"drawing", 0, 0, kPlain, 7}, {"drawing", 0, 0, kShift, 0},
      {"raster", 1, 0, kPlain, 0},  {"raster", 1, 0, kShift, 7},
      {"pdf", 0, 1, kPlain, 0},     {"pdf", 0, 1, kShift, 7},
  };
  for (const Case& c : cases) {
    fake_device_world().raster_document = c.raster;
    raster_symbol_state.pdf_document = c.pdf;
    // Emptied for each case, because the prompt is expected exactly once per locate.
    fake_device_world().status_messages.clear();
    click_at(c.click, 21, 19);
    const Located l = select_pt();
    EXPECT_EQ(said(c.raster + c.pdf == 0 ? "Locate Point.  Use the SHIFT key if no Point exists at the location."
                                         : "Locate point. Use SHIFT key if snapping to a Point."),
              1)
        << c.document << ": the prompt says what Shift does";
    const std::string label = std::string(c.document) + " click " + std::to_string(c.click);
    EXPECT_EQ(l.point, c.point) << label;
    EXPECT_EQ(l.key, c.click) << label;
    // A snap gives the point's own coordinates (20, 20), a free position the clicked ones (21,
    // 19), so x and y also tell which branch ran.
    EXPECT_EQ(l.x, c.point != 0 ? 20.0 : 21.0) << label;
    EXPECT_EQ(l.y, c.point != 0 ? 20.0 : 19.0) << label;
    EXPECT_EQ(XJPLST.XLOC, l.x) << label << ": kept as the last located point";
    EXPECT_NE(last_message().find("Selected Point is at:-"), std::string::npos) << label;
  }
  EXPECT_EQ(overruns_, 0);
}

TEST_F(PointLocate, TheSelectedPointIsReportedWithItsThreeCoordinates) {
  // The click supplies only x and y; the 4.000 in the message comes from the point it snaps to.
  click_at(kPlain, 21, 19);
  select_pt();
  EXPECT_NE(last_message().find("20.000"), std::string::npos) << last_message();
  EXPECT_NE(last_message().find("4.000"), std::string::npos) << last_message();
}

// The first two clicks find no point, and each reports the error and goes round the loop again.
// The third, at (19, 21), snaps to point 7, hence two errors and one result.
TEST_F(PointLocate, NoPointNearAsksAgainAfterTheError) {
  click_at(kPlain, 40, 40);  // nothing within reach
  click_at(kPlain, 40, 10);
  click_at(kPlain, 19, 21);
  const Located l = select_pt();
  EXPECT_EQ(said("Point not found, or Point linked to invisible entities only"), 2);
  EXPECT_EQ(l.point, 7);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(PointLocate, NoSnapFlagGivesThePositionOnTheSnapClick) {
  // With the flag set, the plain click skips the point search and is handled as a free position,
  // so no "not found" error can arise either.
  locate_no_snap = 1;
  click_at(kPlain, 21, 19);
  const Located l = select_pt();
  EXPECT_EQ(l.point, 0);
  EXPECT_EQ(l.x, 21.0);
  EXPECT_EQ(said("Point not found"), 0);
}

TEST_F(PointLocate, APositionBeyondTheCoordinateLimitIsRefused) {
  XJCONT.coord_limit = 30.0;
  // Shift is used because a plain click in a drawing would enter the snap branch, which comes
  // before the range check. With the limit at 30, x = 35 is refused and asked again, and x = 25 is
  // accepted.
  click_at(kShift, 35, 10);
  click_at(kShift, 25, 10);
  const Located l = select_pt();
  EXPECT_EQ(said("Coordinate outside selection range"), 1);
  EXPECT_EQ(l.point, 0);
  EXPECT_EQ(l.x, 25.0);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(PointLocate, CancelGivesPointZeroAndTheKey) {
  // A marker value: the cancel returns before the last located point is stored, so the 3 must
  // still be there.
  XJPLST.XLOC = 3;
  click_at(kRight, 21, 19);
  const Located l = select_pt();
  EXPECT_EQ(l.point, 0);
  EXPECT_EQ(l.key, kRight);
  EXPECT_EQ(said("Selected Point"), 0);
  EXPECT_EQ(XJPLST.XLOC, 3.0) << "a cancel keeps the last located point";
}

TEST_F(PointLocate, EntriesChooseTheSnapClickAndGiveTheirPrompt) {
  struct Case {
    bool snapping;
    int32_t click, point;
  };
  const Case cases[] = {{true, kPlain, 7}, {true, kShift, 0}, {false, kPlain, 0}, {false, kShift, 7}};
  for (const Case& c : cases) {
    click_at(c.click, 21, 19);
    Located l;
    int32_t message = 1181, start = 0;
    if (c.snapping)
      SEL1PS(l.point, l.x, l.y, l.z, l.key, message, start);
    else
      SEL1PT(l.point, l.x, l.y, l.z, l.key, message, start);
    EXPECT_EQ(l.point, c.point) << c.snapping << " " << c.click;
  }
  // The messages are not cleared between the four cases, so the prompts of all of them add up
  // here.
  EXPECT_GE(said("Locate point. Use SHIFT key if NOT snapping to a Point"), 4);
}

}  // namespace

namespace {

// JCOORD with a code of 0 or above may add a point entity, so these tests need a database of their
// own. It is ended before the base fixture is taken down.
class CopyPointLocate : public PointLocate {
 protected:
  void SetUp() override {
    PointLocate::SetUp();
    start_empty_database();
  }
  void TearDown() override {
    end_empty_database();
    PointLocate::TearDown();
  }
  struct Answer {
    int32_t point = -1, status = -1;
    double x = 0, y = 0, z = 0;
  };
  static Answer jcoord(int32_t code) {
    // Point and status start at -1, so an answer JCOORD failed to set would show.
    Answer a;
    JCOORD(code, a.x, a.y, a.z, a.point, a.status);
    return a;
  }
};

TEST_F(CopyPointLocate, WithoutAPointEntityFreePositionsAreMarked) {
  struct Case {
    int32_t click, point;
  };
  // The prompt's rule: a plain click snaps, Shift gives the free position.
  const Case cases[] = {{kPlain, 7}, {kShift, -999}, {kRight, 0}};
  for (const Case& c : cases) {
    click_at(c.click, 21, 19);
    // Any negative code selects the answer without an entity. The right click gives 0 rather than
    // -999 because the cancel is tested before the code.
    const Answer a = jcoord(-9999);
    EXPECT_EQ(a.point, c.point) << c.click;
    EXPECT_EQ(a.status, 0);
  }
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 0) << "no point entity made";
  EXPECT_GE(said("Locate point. Use SHIFT key if NOT snapping to a Point"), 3);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(CopyPointLocate, OtherwiseThePointIsFoundOrAdded) {
  // Shift keeps the position at (21, 19); a plain click would move it to point 7's (20, 20).
  click_at(kShift, 21, 19);
  const Answer first = jcoord(0);
  // Stops the test here, as the number is used below to read the point's coordinates.
  ASSERT_GT(first.point, 0);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], first.point);
  double xyz[3];
  int32_t p = first.point;
  GETXYZ(p, xyz);
  EXPECT_EQ(xyz[0], 21.0);
  EXPECT_EQ(xyz[1], 19.0);
  click_at(kShift, 21, 19);
  // The second locate gives the same position, which lies within the tolerance of the point just
  // added, so the highest point number stays as it was.
  EXPECT_EQ(jcoord(0).point, first.point) << "the point at the position is reused";
  EXPECT_EQ(XJCONT.highest[kPoint - 1], first.point);
}

}  // namespace
