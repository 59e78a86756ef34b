// Inquire > Circle: circles, arcs and ellipses reported with their radii,
// length, points, area or swept angle and direction, and the markers on the
// view while the window is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/layer_table.h"
#include "inquiry/entity_reports.h"
#include "inquiry/testing/report_fixture.h"

namespace {

class CircleReport : public ReportTest {
 protected:
  // A circle about (cx, cy, cz) through (sx, sy, cz), ending at the end point
  // when given, with the axis ratio (x 10000) and the layer word's direction
  // bit.
  static int32_t circle(double cx, double cy, double cz, double sx, double sy, const double* end = nullptr,
                        int32_t ratio = 10000, bool clockwise = false) {
    const int32_t c = test_point(cx, cy, cz), s = test_point(sx, sy, cz);
    // An end of 0 makes a full circle. A given end takes the centre's height, so that the three
    // points share one plane.
    const int32_t e = end ? test_point(end[0], end[1], cz) : 0;
    int32_t n = test_circle(c, s, e);
    GSTCIR(n);
    XJCIRC.rec.word(circle_word::kRatio) = ratio;
    // Bit 30 is the direction bit. It is added with OR so that the layer held in the same word
    // survives.
    if (clockwise) XJCIRC.rec.word(circle_word::kLayer) |= 1 << 30;
    // The changes above are in the shared buffer only; this call stores them in the circle's
    // record.
    PSTCIR(n);
    return n;
  }
  // The layer's name is read from the table, so the expected line follows whatever name the empty
  // database gives layer 1.
  static std::string first_layer() {
    FixedText<kLayerNameLength> name;
    int32_t one = 1;
    GET_LAYER_NAME(one, name);
    return name.str();
  }
};

TEST_F(CircleReport, AFullCircleInDecimalUnits) {
  int32_t n = circle(30, 20, 0, 40, 20);
  INFOC1(n);
  // Radius 10 gives a length of 2 * pi * 10 = 62.83 and an area of pi * 100 = 314.16. The end line
  // repeats the start point, and the comparison covers the order of the lines as well as their
  // text.
  const std::vector<std::string> want = {
      " Circle      1", " Layer = " + first_layer(), " Pen =   0", " Line Weight = 0.00 mm (.000 inch)",
      " Line Type = Solid", " Radius = " + f("10.00"), " Arc Length = " + f("62.83"),
      " Center   at   " + f("30.00") + "   " + f("20.00"), " Start    at   " + f("40.00") + "   " + f("20.00"),
      " End      at   " + f("40.00") + "   " + f("20.00"), " Area      = 314.16", " Direction = Counterclockwise"};
  EXPECT_EQ(lines(), want);
  EXPECT_GT(marked_near(30, 20), 0) << "the centre cross";
  EXPECT_GT(marked_near(40, 20), 0) << "the start cross in its square";
  EXPECT_FALSE(export_offered());
  EXPECT_TRUE(view_as_before()) << "the markers are gone with the window";
}

TEST_F(CircleReport, EachKindOfCircleGetsItsLines) {
  // About (30, 20) from the start (40, 20), the first end lies a quarter turn counterclockwise and
  // the second three quarters. With radius 10 the lengths are 15.71 and 47.12.
  const double quarter[2] = {30, 30}, back[2] = {30, 10};
  struct Case {
    const char* what;
    int32_t units_type, precision;
    double z;
    const double* end;
    int32_t ratio;
    bool clockwise;
    std::vector<std::string> present, absent;
  };
  // The direction bit changes the direction line alone: the clockwise case still sweeps 270
  // degrees. The absent " Radius " has its leading blank because " Major Radius = " contains the
  // same text further along and must not count as a match.
  const Case cases[] = {
      {"a quarter arc", 1, 2, 0, quarter, 10000, false,
       {" Circle (Arc)      1", " Radius = " + f("10.00"), " Arc Length = " + f("15.71"),
        " End      at   " + f("30.00") + "   " + f("30.00"), " Angle Substended = 90.00",
        " Direction = Counterclockwise"},
       {"Area"}},
      {"three quarters of a circle, clockwise by its direction bit", 1, 2, 0, back, 10000, true,
       {" Arc Length = " + f("47.12"), " Angle Substended = 270.00", " Direction = Clockwise"},
       {"Area", "Counterclockwise"}},
      {"a full ellipse of ratio 0.5", 1, 2, 0, nullptr, 5000, false,
       {" Circle (Ellipse)      1", " Major Radius = " + f("10.00"), " Minor Radius = " + f("5.00"),
        " Arc Length = " + f("48.44"), " Area      = 157.08"},
       {"Angle Substended", " Radius "}},
      {"an elliptical arc: the radii, no length, then the angle", 1, 2, 0, quarter, 5000, false,
       {" Circle (Ellipse)      1", " Major Radius = " + f("10.00"), " Minor Radius = " + f("5.00"),
        " Angle Substended = 90.00"},
       {"Arc Length", "Area"}},
      {"architectural units: square inches and, in brackets, square feet", 0, 4, 0, nullptr, 10000, false,
       {" Area      =   314.1593 square in.  (2.1817 square ft.)"}, {}},
      {"off the origin's plane: three coordinates", 1, 2, 5, nullptr, 10000, false,
       {" Center   at   " + f("30.00") + "   " + f("20.00") + "   " + f("5.00")}, {}},
  };
  for (const Case& c : cases) {
    // A fresh database for each case makes its circle number 1, which the expected titles rely on.
    end_empty_database();
    start_empty_database();
    units(c.units_type, c.precision);
    int32_t n = circle(30, 20, c.z, 40, 20, c.end, c.ratio, c.clockwise);
    INFOC1(n);
    for (const std::string& l : c.present) EXPECT_TRUE(has_line(l)) << c.what << ": " << l;
    // Absent: no line holds the text (one with a leading blank: begins with it).
    for (const std::string& l : c.absent)
      for (const std::string& shown : lines())
        EXPECT_EQ(l[0] == ' ' ? shown.rfind(l, 0) : shown.find(l), std::string::npos) << c.what << ": " << shown;
  }
}

// An arc marks its end point with a square; a full circle has no end marker.
TEST_F(CircleReport, OnlyAnArcHasAnEndMarker) {
  const double quarter[2] = {30, 30};
  int32_t arc = circle(30, 20, 0, 40, 20, quarter);
  INFOC1(arc);
  EXPECT_GT(marked_near(30, 30), 0);
  EXPECT_TRUE(view_as_before());
  // Forgets the picture taken during the arc's report, so that the checks below cannot be met, or
  // failed, by the arc's markers.
  during_ = QImage();
  int32_t full = circle(30, 20, 0, 40, 20);
  INFOC1(full);
  EXPECT_GT(marked_near(30, 20), 0);
  // The point (30, 30) was the arc's end. The full circle ends at its start, (40, 20), where the
  // start marker already stands.
  EXPECT_EQ(marked_near(30, 30), 0) << "nothing at a quarter turn";
  EXPECT_TRUE(view_as_before());
}

TEST_F(CircleReport, InquireCircleSaysWhenThereAreNoneAndOtherwiseReportsEachPick) {
  // No click is queued yet, so the inquiry has to return on the empty count alone, before any
  // prompt.
  INQCIR();
  EXPECT_TRUE(said("Drawing does not have any Circles/Arcs/Ellipses"));
  EXPECT_EQ(shown("Locate Circle/Arc"), 0) << "no locate";
  // Clears the messages of the empty drawing, so that the counts below belong to the second
  // inquiry.
  reset_fake_dialogs();
  circle(30, 20, 0, 40, 20);
  // The first click falls on the outline at the circle's start point and opens one report. The
  // second answers the next prompt with the end key and leaves the loop, which makes two prompts
  // but one window.
  click_at(kAccept, 40, 20);
  click_at(kEnd, 5, 40);
  INQCIR();
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(lines().front(), " Circle      1");
  EXPECT_EQ(shown("Locate Circle/Arc"), 2);
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
