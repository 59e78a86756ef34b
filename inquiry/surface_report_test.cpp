// Inquire > Surface: pattern, centroid, vertices, perimeter and area of a
// surface, the measurement-scale line, the vertex list it leaves and the
// centroid marker while the window is up.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "geometry/view_matrices.h"
#include "inquiry/entity_reports.h"
#include "inquiry/measure_settings.h"
#include "inquiry/testing/report_fixture.h"

namespace {

// Runs INFOP1 and INQPLA on small planes and checks the printed lines, the vertex list, the number
// of windows and the marker. The rectangle helper stores a plane and also gives its corners to the
// fake boundary walk, so that the list a report leaves can be compared with them. Measurement
// settings and the trace switch are globals: the first are saved and put back around each test,
// the second is cleared afterwards.
class SurfaceReport : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    kept_settings_ = measure_settings;
  }
  void TearDown() override {
    measure_settings = kept_settings_;
    TRACE.i_trace = 0;
    ReportTest::TearDown();
  }
  // A rectangle from (x, y), w wide and h high, with the fill word and the
  // hatch scale; the boundary walk lists its corners.
  static int32_t rectangle(double x, double y, double w, double h, int32_t fill = 0, double hatch_scale = 0.0) {
    int32_t n = surface({x, y, x + w, y, x + w, y + h, x, y + h});
    // The record is loaded, changed in XJPLAN and stored back; without PSTPLA the next load would
    // drop the fill word and the scale.
    GSTPLA(n);
    XJPLAN.rec.word(plane_word::kFill) = fill;
    XJPLAN.rec.set_dbl(plane_word::kPatternScale, hatch_scale);
    PSTPLA(n);
    inquiry_report_fakes().boundaries[n] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    return n;
  }
  MeasureSettings kept_settings_;
};

TEST_F(SurfaceReport, ARectangleInDecimalUnitsLeavesItsCornersForTheExport) {
  // 10 wide and 20 high from (10, 10): the centroid is at 10 + 5 = 15 and 10 + 10 = 20, the
  // perimeter is 2 * (10 + 20) = 60 and the area 10 * 20 = 200.
  int32_t n = rectangle(10, 10, 10, 20);
  INFOP1(n);
  for (const std::string& l : {std::string(" Surface       1"), " Centroid  =   " + f("15.00") + "   " + f("20.00"),
                               std::string(" Vertices  =        4"), std::string(" Perimeter = 60.00"),
                               std::string(" Area      = 200.00")})
    EXPECT_TRUE(has_line(l)) << l;
  EXPECT_FALSE(has_line_starting(" Pattern")) << "not filled";
  EXPECT_TRUE(export_offered());
  ASSERT_EQ(inquiry_report_fakes().unpack_calls.size(), 1u);
  // The second number of the pair is the count handed to UNPACK_HATCH_VERTS.
  EXPECT_EQ(inquiry_report_fakes().unpack_calls[0], std::make_pair(n, 0)) << "the list starts empty";
  EXPECT_EQ(vertex_list(), (std::vector<std::vector<double>>{{10, 10, 0}, {20, 10, 0}, {20, 30, 0}, {10, 30, 0}}));
  EXPECT_GT(marked_near(15, 20), 0) << "the centroid marker";
  EXPECT_TRUE(view_as_before()) << "gone with the window";
}

TEST_F(SurfaceReport, AreaPatternAndHatchScaleLinesByCase) {
  struct Case {
    const char* what;
    int32_t units_type, precision, fill;
    double hatch_scale;
    int32_t trace;
    std::vector<std::string> present, absent;
  };
  // The hatch part sits in the upper half of the fill word and the code in the lower: 3 * 65536 +
  // 5 = 196613 splits into hatch 3 and code 5.
  const int32_t hatch = 3 << 16;
  const Case cases[] = {
      {"architectural units: square inches and square feet", 0, 4, 0, 0, 0,
       {" Area      =  200.0000 square in.  (1.3889 square ft.)"}, {}},
      {"fill code 12", 1, 2, 12, 0, 0, {" Pattern   = Solid Fill - Wipeout"}, {}},
      {"fill code 1", 1, 2, 1, 0, 0, {" Pattern   = Solid Fill"}, {}},
      {"fill code 14 has no text", 1, 2, 14, 0, 0, {" Pattern   ="}, {}},
      {"fill code 60 has no pattern line", 1, 2, 60, 0, 0, {}, {" Pattern"}},
      {"a hatch scale of 2 with the trace on", 1, 2, hatch + 5, 2.0, 1, {" Hatch Scale 2.00"}, {}},
      {"a hatch scale of 2 with the trace off", 1, 2, hatch + 5, 2.0, 0, {}, {" Hatch Scale"}},
      {"a hatch scale of 0 counts as 1", 1, 2, hatch + 5, 0.0, 1, {}, {" Hatch Scale"}},
      {"no hatch part", 1, 2, 5, 2.0, 1, {}, {" Hatch Scale"}},
  };
  for (const Case& c : cases) {
    units(c.units_type, c.precision);
    TRACE.i_trace = c.trace;
    int32_t n = rectangle(10, 10, 10, 20, c.fill, c.hatch_scale);
    INFOP1(n);
    // Present entries are whole lines, absent ones only line starts, so an unwanted line fails
    // whatever value follows its label.
    for (const std::string& l : c.present) EXPECT_TRUE(has_line(l)) << c.what << ": " << l;
    for (const std::string& l : c.absent) EXPECT_FALSE(has_line_starting(l)) << c.what << ": " << l;
  }
}

TEST_F(SurfaceReport, TwoReportsLeaveOnlyTheSecondSurfacesVertices) {
  int32_t first = rectangle(10, 10, 10, 20), second = rectangle(40, 10, 5, 5);
  // Both surfaces have four corners, so the coordinates, not the count, tell whether the first
  // list was replaced.
  INFOP1(first);
  INFOP1(second);
  EXPECT_EQ(vertex_list(), (std::vector<std::vector<double>>{{40, 10, 0}, {45, 10, 0}, {45, 15, 0}, {40, 15, 0}}));
}

// A measured area shows the measurement scale after an empty line; an
// unmeasured surface, or a drawing without measurements, does not.
TEST_F(SurfaceReport, AMeasuredAreaShowsTheMeasurementScale) {
  measure_settings.scale = 50.0;
  int32_t measured = rectangle(10, 10, 10, 20), plain = rectangle(40, 10, 5, 5);
  // Must run before key_area is used, since the label is stored under that key.
  INIT_MEASURE_TAGS();
  int32_t kind = kPlane, label = 7;
  IPUTNGA(kind, measured, MEASURE_COM.key_area, label);
  INFOP1(measured);
  const std::vector<std::string> shown = lines();
  const auto at = std::find(shown.begin(), shown.end(), " Measurement Scale = 1 : 50.00");
  ASSERT_NE(at, shown.end());
  // DISPLAY_MEAS_SCALE prints the empty line itself, directly after the area line of the full
  // report.
  EXPECT_EQ(*(at - 1), "");
  EXPECT_EQ(*(at - 2), " Area      = 200.00");
  INFOP1(plain);
  EXPECT_FALSE(has_line_starting(" Measurement Scale"));
  // The surface still carries its label, but DISPLAY_MEAS_SCALE returns on this flag before it
  // looks for one.
  MEASURE_COM.has_measurements = 0;
  INFOP1(measured);
  EXPECT_FALSE(has_line_starting(" Measurement Scale"));
}

TEST_F(SurfaceReport, ARemovedSurfaceShowsNothingAndOneWithoutAreaTheShortReport) {
  int32_t removed = rectangle(10, 10, 10, 20);
  GSTPLA(removed);
  // The pen word is what tells a removed surface from one without area, as both are measured with
  // status 1.
  XJPLAN.rec.word(plane_word::kPen) = kRemovedStatus;
  PSTPLA(removed);
  INFOP1(removed);
  EXPECT_EQ(windows(), 0);
  // Its points on one line in a 3-D view: no area.
  int32_t flat = surface({10, 10, 20, 10, 30, 10});
  // A list left over from another entity, which the short report has to empty.
  XJTMP.count = 3;
  XJM11.has_3d_points = 1;
  INFOP1(flat);
  // Reset straight after the call, because the flag is a global that later measuring would see.
  XJM11.has_3d_points = 0;
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(lines().front(), " Surface       2");
  for (const char* l : {" Centroid", " Vertices", " Perimeter", " Area"}) EXPECT_FALSE(has_line_starting(l)) << l;
  EXPECT_EQ(XJTMP.count, 0) << "an earlier entity's vertices are not exported in its name";
  EXPECT_TRUE(inquiry_report_fakes().unpack_calls.empty());
  EXPECT_TRUE(view_as_before());
}

TEST_F(SurfaceReport, InquireSurfaceSaysWhenThereAreNoneAndOtherwiseReportsEachPick) {
  INQPLA();
  EXPECT_TRUE(said("Drawing does not have any Surfaces"));
  EXPECT_EQ(shown("Select Surface"), 0) << "no locate";
  reset_fake_dialogs();
  rectangle(10, 10, 10, 20);
  // Clicks are queued before the call: the first lies inside the rectangle and picks it, the
  // second ends the loop, which would otherwise ask for another surface.
  click_at(kAccept, 15, 20);
  click_at(kEnd, 50, 40);
  INQPLA();
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(lines().front(), " Surface       1");
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
