// Inquire > Point, Inquire > Point to Point and the two-point distance.
#include "inquiry/point_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/preferences.h"
#include "graphics/device.h"
#include "import/header_section.h"
#include "inquiry/testing/pick_fixture.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/app_fakes_messages.h"

namespace {

// Runs the point inquiries against queued clicks and checks what they print, what they return and
// whether the screen image is restored. A test queues its clicks first, because an inquiry
// consumes them while it runs; INQP2P and XJXPT loop until a kEnd click, while GET_DIST takes one
// pair. The results are then read from the fake dialogs, the prompt counts and the front image.
// The pick list, preferences and local origin are globals, so the fixture sets them before a test
// and resets the origin and preferences afterwards.
class PointReport : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    kept_ = viewer_prefs;
    viewer_prefs.units_type = 1;
    viewer_prefs.units_precision = 2;
    viewer_prefs.arch_coords = 0;
    XJAXE0 = XjAxe0Block{};
    point_pick_list = PointPickList{};
    reset_fake_dialogs();
  }
  void TearDown() override {
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    XJAXE0 = XjAxe0Block{};
    viewer_prefs = kept_;
    PickTest::TearDown();
  }
  // Right-aligns a number in the 16 columns of an unstripped value: "30.00" gets 11 blanks before
  // it. The text must not exceed 16 characters, or the unsigned subtraction wraps.
  static std::string f(const std::string& v) { return std::string(16 - v.size(), ' ') + v; }

  ViewerPrefs kept_;
};

// Markers of snapped points come from the point-snap feedback, those of free
// positions are boxes; whichever way the pairs go, none is left once the
// inquiry ends.
TEST_F(PointReport, PointToPointLeavesNoMarkerBehind) {
  build::point(10, 10);
  build::point(13, 14);
  // Markers are drawn by inversion, so drawing one twice restores the pixels. Comparing with this
  // copy therefore reveals both a missing removal and one removal too many.
  const QImage before = graphics_device.front.copy();
  struct Click {
    int32_t key, x, y;
  };
  struct Case {
    const char* what;
    std::vector<Click> clicks;
    int32_t reports;
  };
  // The last case makes two pairs from four clicks, and its fifth click ends the third pair at its
  // first locate, hence 2 reports. In the third case locate_pair has to remove the first marker
  // itself, as no report follows.
  const Case cases[] = {
      {"two drawing points", {{kAccept, 10, 10}, {kAccept, 13, 14}, {kEnd, 13, 14}}, 1},
      {"free positions beside drawing points", {{kReject, 10, 10}, {kReject, 13, 14}, {kEnd, 13, 14}}, 1},
      {"ended at the second locate", {{kAccept, 10, 10}, {kEnd, 13, 14}}, 0},
      {"a free position, then ended beside a point", {{kReject, 30, 30}, {kEnd, 10, 10}}, 0},
      {"two pairs", {{kAccept, 10, 10}, {kReject, 40, 40}, {kReject, 13, 14}, {kAccept, 10, 10}, {kEnd, 5, 5}}, 2},
  };
  for (const Case& c : cases) {
    // Clears the recorded calls so that the count below covers this case alone.
    reset_fake_dialogs();
    for (const Click& k : c.clicks) click_at(k.key, k.x, k.y);
    INQP2P();
    EXPECT_TRUE(graphics_device.front == before) << c.what;
    int32_t reports = 0;
    // A report window is recorded as a call starting with "text list"; rfind from position 0 tests
    // just that prefix.
    for (const std::string& call : g_fake_dialogs.calls) reports += call.rfind("text list", 0) == 0 ? 1 : 0;
    EXPECT_EQ(reports, c.reports) << c.what;
  }
  EXPECT_EQ(overruns_, 0);
}

TEST_F(PointReport, APairOfFreePositionsHasNoPointNumbers) {
  click_at(kReject, 30, 30);
  click_at(kReject, 33, 34);
  click_at(kEnd, 33, 34);
  INQP2P();
  // The offsets are 33 - 30 = 3 and 34 - 30 = 4, which give the length 5 and the area 3 * 4 = 12.
  // Both point numbers are 0, so no line with numbers comes first.
  const std::vector<std::string> free_pair = {"", " From   " + f("30.00") + "   " + f("30.00"),
                                              "   To   " + f("33.00") + "   " + f("34.00"), "",
                                              " X Offset " + f("3.00") + " (W)", " Y Offset " + f("4.00") + " (H)",
                                              "", "   Length " + f("5.00"), "     Area 12.00"};
  EXPECT_EQ(g_fake_dialogs.text_lines, free_pair);
  EXPECT_EQ(shown("Measuring Point to Point distance"), 1);
  // Two prompts for the pair and one for the locate that ends the inquiry. The measuring message
  // precedes the loop and so appears once.
  EXPECT_EQ(shown("Locate point. Use SHIFT key if NOT snapping to a Point"), 3);
  EXPECT_EQ(overruns_, 0);
}

TEST_F(PointReport, BetweenTwoDrawingPointsTheirNumbersLeadTheReport) {
  const int32_t a = build::point(10, 10), b = build::point(13, 14);
  click_at(kAccept, 10, 10);
  click_at(kAccept, 13, 14);
  click_at(kEnd, 20, 20);
  INQP2P();
  ASSERT_FALSE(g_fake_dialogs.text_lines.empty());
  // Numbers are printed six columns wide, so the five blanks written here fit one-digit point
  // numbers.
  EXPECT_EQ(g_fake_dialogs.text_lines.front(), " Point     " + std::to_string(a) + " to Point     " + std::to_string(b));
  EXPECT_EQ(overruns_, 0);
}

TEST_F(PointReport, GetDistGivesTheDistanceOrTheStatusOfAnEndedPick) {
  build::point(10, 10);
  const QImage before = graphics_device.front.copy();
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, std::pair<int, int>>> clicks;
    double dist;
    int32_t status;
  };
  // An end at the first locate gives status 0, just as success does; only the unchanged dist tells
  // the two apart. The completed pair is 3 and 4 apart, so its distance is 5.
  const Case cases[] = {
      {"a drawing point and a free position", {{kAccept, {10, 10}}, {kReject, {13, 14}}}, 5.0, 0},
      {"ended at the second locate", {{kReject, {20, 20}}, {kEnd, {20, 20}}}, -1.0, 1},
      {"ended at the first locate", {{kEnd, {20, 20}}}, -1.0, 0},
  };
  for (const Case& c : cases) {
    for (const auto& [key, at] : c.clicks) click_at(key, at.first, at.second);
    // Neither start value is a result GET_DIST could give here, so an untouched dist and a written
    // status can both be recognized.
    double dist = -1.0;
    int32_t status = -7;
    GET_DIST(dist, status);
    EXPECT_DOUBLE_EQ(dist, c.dist) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
    // A positive expected distance marks the completed pair, whose markers must still be visible
    // until they are removed here. The ended picks must have restored the image by themselves.
    if (c.dist > 0) {
      EXPECT_FALSE(graphics_device.front == before) << c.what << ": the markers stay for the caller";
      int32_t both = 2;
      REMOVE_PT_HILITES(both);
    }
    EXPECT_TRUE(graphics_device.front == before) << c.what;
  }
  EXPECT_EQ(overruns_, 0);
}

// A drawing point's report: its number, its coordinates less the local
// origin (two values for a flat point), its attributes (none here).
TEST_F(PointReport, APointReportNamesTheDrawingPoint) {
  const int32_t p = build::point(20, 10);
  const QImage before = graphics_device.front.copy();
  XJAXE0.local_origin[0] = 5;
  click_at(kAccept, 20, 10);
  // One unit beside the point, yet it snaps to the same one, so both reports are alike.
  click_at(kAccept, 21, 10);
  click_at(kEnd, 20, 10);
  int32_t mode = 1;
  double x = 0, y = 0, z = 0;
  XJXPT(mode, x, y, z);
  // The local origin shifts the reported x to 20 - 5 = 15. A flat point has no third value.
  const std::vector<std::string> snapped = {"       Point #:     " + std::to_string(p), "   Coordinates:", "",
                                            "   " + f("15.00") + "   " + f("10.00")};
  EXPECT_EQ(g_fake_dialogs.text_lines, snapped);
  int32_t windows = 0;
  for (const std::string& call : g_fake_dialogs.calls) windows += call.rfind("text list", 0) == 0 ? 1 : 0;
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(shown("Locate Point.  Use the SHIFT key"), 3);
  // The caller gets the drawing coordinate, without the local origin taken off.
  EXPECT_EQ(x, 20.0);
  EXPECT_EQ(overruns_, 0);
  EXPECT_TRUE(graphics_device.front == before) << "no highlight is left behind";
}

}  // namespace
