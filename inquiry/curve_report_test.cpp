// Inquire > Curve: kind, definition points and length of polylines and
// splines, the measurement scale of a measured path and the generated points
// left for the export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "display/bulge_words.h"
#include "display/curves.h"
#include "inquiry/entity_reports.h"
#include "inquiry/measure_settings.h"
#include "inquiry/pick_aids.h"
#include "inquiry/testing/report_fixture.h"

namespace {

constexpr int32_t kArcEnd = 60000000;

class CurveReport : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    kept_settings_ = measure_settings;
  }
  void TearDown() override {
    measure_settings = kept_settings_;
    pick_aid_state = PickAidState{};
    ReportTest::TearDown();
  }
  // A curve of the type over the vertex words.
  static int32_t curve(int32_t type, const std::vector<int32_t>& words) {
    int32_t n = build::curve({}, 1 << 16);
    GSTCUR(n);
    XJCURV.rec.word(curve_word::kType) = type & 0xffff;
    PSTCUR(n);
    int32_t cell = NSHIFT.curve_base + n;
    std::set<int32_t> users;
    for (int32_t w : words) {
      LPTSTO(w, cell);
      int32_t p = std::abs(w) % kArcEnd;
      if (std::abs(w) <= kLargestVertexWord && users.insert(p).second) GSETCU(p, n);
    }
    return n;
  }
  static int32_t bulge(double b) {
    int32_t mode = 1, word = 0;
    CONV_BULGE(mode, b, word);
    return word;
  }
  // Three straight segments: 5, 6 and 10 long.
  static int32_t three_segments(int32_t type = 6) {
    return curve(type, {test_point(10, 10), test_point(13, 14), test_point(13, 20), test_point(23, 20)});
  }
  MeasureSettings kept_settings_;
};

TEST_F(CurveReport, ThreeStraightSegmentsGiveFourPointsAndTheirSummedLength) {
  int32_t n = three_segments();
  INFOV1(n);
  EXPECT_EQ(lines().front(), " Curve #     1      Polyline");
  EXPECT_TRUE(has_line(" Definition Points:        4"));
  EXPECT_TRUE(has_line("  Length of Curve:- " + f("21.00")));
  EXPECT_TRUE(export_offered());
  EXPECT_EQ(vertex_list(), (std::vector<std::vector<double>>{{10, 10, 0}, {13, 14, 0}, {13, 20, 0}, {23, 20, 0}}));
}

TEST_F(CurveReport, TheKindFollowsTheCurveType) {
  struct Case {
    int32_t type;
    const char* kind;
  };
  for (const Case& c : {Case{0, "Polyline"}, Case{6, "Polyline"}, Case{4, "B-Spline"}, Case{14, "B-Spline"},
                        Case{24, "B-Spline"}, Case{-8, "Polyline"}}) {
    int32_t n = three_segments(c.type);
    INFOV1(n);
    EXPECT_EQ(lines().front(), " Curve #" + std::string(6 - std::to_string(n).size(), ' ') + std::to_string(n) +
                                   "      " + c.kind)
        << c.type;
  }
}

// A half circle as the bulge of its one segment: the arc's length, and the
// points the drawer makes of it for the export.
TEST_F(CurveReport, ABulgeCountsTheArcAndExportsItsGeneratedPoints) {
  int32_t n = curve(6, {test_point(0, 0), kArcEnd + test_point(10, 0), bulge(1.0)});
  INFOV1(n);
  std::string length_line;
  for (const std::string& l : lines())
    if (l.rfind("  Length of Curve:-", 0) == 0) length_line = l;
  ASSERT_FALSE(length_line.empty());
  EXPECT_NEAR(std::stod(length_line.substr(19)), 5.0 * M_PI, 0.02);
  const std::vector<std::vector<double>> points = vertex_list();
  ASSERT_GT(points.size(), 4u) << "the arc's points, not only its ends";
  EXPECT_EQ(points.front(), (std::vector<double>{0, 0, 0}));
  EXPECT_NEAR(points.back()[0], 10.0, 1e-9);
  for (const std::vector<double>& p : points) EXPECT_NEAR(std::hypot(p[0] - 5.0, p[1]), 5.0, 1e-6);
}

// The length of polylines with bulged segments (a half circle, a shallow
// arc, a major arc of bulge 3, clockwise ones, straight pieces between) is
// their exact length, each arc's sweep times its radius, to 1e-6 of it
// (before, the arcs went by chords at most 5 degrees across).
TEST_F(CurveReport, BulgedSegmentsMeasureAsTheirArcs) {
  // The arc from (x0, y0) to (x1, y1) with bulge b: 4 atan|b| times the
  // chord over twice the sine of half that.
  const auto arc = [](double x0, double y0, double x1, double y1, double b) {
    const double sweep = 4 * std::atan(std::fabs(b)), chord = std::hypot(x1 - x0, y1 - y0);
    return sweep * chord / (2 * std::sin(sweep / 2));
  };
  struct Case {
    const char* what;
    std::vector<int32_t> words;
    double length;
  } cases[] = {
      {"half circle", {test_point(0, 0), kArcEnd + test_point(10, 0), bulge(1.0)}, 5 * M_PI},
      {"shallow arc", {test_point(0, 0), kArcEnd + test_point(7, 3), bulge(0.1)}, arc(0, 0, 7, 3, 0.1)},
      {"major arc, clockwise", {test_point(0, 0), kArcEnd + test_point(0, 4), bulge(-3.0)}, arc(0, 0, 0, 4, 3)},
      {"line, arc, line, arc",
       {test_point(0, 0), test_point(5, 0), kArcEnd + test_point(8, 4), bulge(0.45), test_point(8, 10),
        kArcEnd + test_point(2, 12), bulge(-0.7)},
       5 + arc(5, 0, 8, 4, 0.45) + 6 + arc(8, 10, 2, 12, 0.7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t n = curve(6, c.words);
    double length = 0;
    XJWC2(n, length);
    EXPECT_NEAR(length, c.length, 1e-6 * c.length);
  }
}

TEST_F(CurveReport, AMeasuredPathShowsTheMeasurementScaleAfterItsLength) {
  measure_settings.scale = 50.0;
  int32_t path = three_segments(), plain = three_segments();
  INIT_MEASURE_TAGS();
  int32_t kind = kCurve, label = 3;
  IPUTNGA(kind, path, MEASURE_COM.key_leng, label);
  INFOV1(path);
  const std::vector<std::string> shown = lines();
  const auto at = std::find(shown.begin(), shown.end(), " Measurement Scale = 1 : 50.00");
  ASSERT_NE(at, shown.end());
  EXPECT_EQ(*(at - 1), "");
  EXPECT_EQ(*(at - 2), "  Length of Curve:- " + f("21.00"));
  INFOV1(plain);
  EXPECT_FALSE(has_line_starting(" Measurement Scale"));
}

TEST_F(CurveReport, InquireCurveSaysWhenThereAreNoneAndOtherwiseMarksTheCurvesWhileItPicks) {
  INQCUR();
  EXPECT_TRUE(said("Drawing does not have any Curves/Polylines"));
  EXPECT_EQ(shown("Select Curve"), 0) << "no locate";
  EXPECT_TRUE(view_as_before()) << "no markers";
  reset_fake_dialogs();
  g_fake_dialogs.while_text_list = [this] { during_ = graphics_device.front.copy(); };
  three_segments();
  click_at(kAccept, 13, 17);
  click_at(kEnd, 50, 40);
  INQCUR();
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(lines().front(), " Curve #     1      Polyline");
  EXPECT_GT(marked_near(13, 14), 0) << "the vertex markers while it picks";
  EXPECT_TRUE(view_as_before()) << "removed at the end";
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
