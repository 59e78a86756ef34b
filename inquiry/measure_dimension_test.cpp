// Measure > Dimension, Horizontal and Vertical Dimension with scripted
// clicks: the dimension line through the text position, the extension lines
// half a text height beyond it, the arrows and the text, its value and angle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/fakes/frame_services_fakes.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "files/upcalls.h"
#include "import/fakes/upcall_fakes.h"
#include "inquiry/measure_arrows.h"
#include "inquiry/measure_tools.h"
#include "inquiry/testing/measure_fixture.h"
#include "runtime/trace.h"

namespace {

constexpr double h = 2.5;  // the mark-up text height
using XY = std::array<double, 2>;

class MeasureDimension : public MeasureTest {
 protected:
  void SetUp() override {
    MeasureTest::SetUp();
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    measure_dimlfac() = 1.0;
    MeasureTest::TearDown();
  }
  // One dimension of the type: two definition points (Shift: free
  // positions) and the text position (a plain click), then the command ends.
  int32_t run(int32_t type, XY p1, XY p2, XY text) {
    click_at(kShift, int32_t(p1[0]), int32_t(p1[1]));
    click_at(kShift, int32_t(p2[0]), int32_t(p2[1]));
    click_at(kPlain, int32_t(text[0]), int32_t(text[1]));
    click(kRight);
    int32_t iret = 0, t = type;
    MEAS_DIM(t, iret);
    EXPECT_EQ(overruns_, 0);
    return iret;
  }
  // The two ends of curve n.
  static std::array<XY, 2> ends(int32_t n) {
    const std::vector<int32_t> points = build::list_of(NSHIFT.curve_base + n);
    EXPECT_EQ(points.size(), 2u) << n;
    std::array<XY, 2> xy{};
    for (size_t k = 0; k < 2 && k < points.size(); ++k) {
      double v[3];
      int32_t p = points[k];
      GETXYZ(p, v);
      xy[k] = {v[0], v[1]};
    }
    return xy;
  }
  static void expect_near(XY a, XY b, const char* what) {
    EXPECT_NEAR(a[0], b[0], 1e-9) << what;
    EXPECT_NEAR(a[1], b[1], 1e-9) << what;
  }
  static const InquiryMarkupFakes::Label& text() { return inquiry_markup_fakes.labels.at(0); }
};

// Aligned from (10, 10) to (13, 14), text at (10, 20): 5.00; the dimension
// line through the text position on its side, parallel to the points; the
// extension lines from the points to h/2 past the dimension line.
TEST_F(MeasureDimension, AnAlignedDimensionPassesThroughTheTextPosition) {
  EXPECT_EQ(run(0, {10, 10}, {13, 14}, {10, 20}), 1);
  ASSERT_EQ(inquiry_markup_fakes.labels.size(), 1u);
  EXPECT_EQ(text().text, "5.00");
  EXPECT_EQ(text().kind, 1) << "a dimension text";
  EXPECT_EQ(text().centred, 1);
  EXPECT_NE(ctrace_capture_take().find("Locate Point.  Use the SHIFT key"), std::string::npos);
  ASSERT_EQ(XJCONT.highest[kCurve - 1], 3);
  // The text side: d = -6 along the normal (0.8, -0.6) on the right of P1-P2.
  const XY d1 = {10 - 4.8, 10 + 3.6}, d2 = {13 - 4.8, 14 + 3.6};
  const auto line = ends(1);
  expect_near(line[0], d1, "D1");
  expect_near(line[1], d2, "D2");
  // The line passes through the text position.
  EXPECT_NEAR((20 - d1[1]) * 0.6 - (10 - d1[0]) * 0.8, 0.0, 1e-9);
  const double past = 6 + h / 2;
  const auto ext1 = ends(2), ext2 = ends(3);
  expect_near(ext1[0], {10, 10}, "P1");
  expect_near(ext1[1], {10 - 0.8 * past, 10 + 0.6 * past}, "E1");
  expect_near(ext2[0], {13, 14}, "P2");
  expect_near(ext2[1], {13 - 0.8 * past, 14 + 0.6 * past}, "E2");
  for (int32_t curve = 1; curve <= 3; ++curve) {
    GSTCUR(curve);
    EXPECT_EQ(XJCURV.rec.word(curve_word::kType) & 0xFFFF, 6) << curve;
    EXPECT_EQ(NNNLTH(XJCURV.rec.word(curve_word::kPen)), 8) << curve;
  }
  // The text sits at the middle of the dimension line, along it.
  EXPECT_NEAR(text().x, (d1[0] + d2[0]) / 2, 1e-9);
  EXPECT_NEAR(text().y, (d1[1] + d2[1]) / 2, 1e-9);
  EXPECT_NEAR(text().angle, std::atan2(4.0, 3.0), 1e-9);
  // An arrow at each end of the dimension line, turned towards the other.
  ASSERT_EQ(XJCONT.highest[kSymbol - 1], 3);
  for (const auto& [arrow, at, degrees] :
       {std::tuple{1, d1, std::atan2(4.0, 3.0) * 180 / std::numbers::pi},
        std::tuple{2, d2, std::atan2(-4.0, -3.0) * 180 / std::numbers::pi}}) {
    int32_t n = arrow;
    GSTSTR(n);
    EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), kCodeInsert) << arrow;
    expect_near({XJTEXT.rec.dbl(symbol_word::kInsertion), XJTEXT.rec.dbl(symbol_word::kInsertion + 2)}, at, "arrow");
    EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kAngles), degrees, 1e-9) << arrow;
  }
  EXPECT_EQ(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "FLAG_MARKUPS_NEED_SAVE"), 1);
}

// The text's angle and value by type, direction and settings.
TEST_F(MeasureDimension, TheTextNeverReadsUpsideDown) {
  struct Case {
    int32_t type;
    XY p1, p2, text;
    int32_t arrows;  // the arrowhead style
    const char* value;
    double angle;
  };
  const Case cases[] = {
      {0, {20, 10}, {10, 10}, {15, 15}, 0, "10.00", 0.0},  // right to left: turned back
      {0, {10, 30}, {10, 20}, {5, 25}, 0, "10.00", std::numbers::pi / 2},  // downwards: bottom to top
      {0, {10, 10}, {13, 14}, {10, 20}, kNoArrows, "5.00", std::atan2(4.0, 3.0)},  // from the points
      {1, {20, 17}, {10, 10}, {15, 5}, 0, "10.00", 0.0},
      {2, {10, 10}, {12, 30}, {5, 20}, 0, "20.00", std::numbers::pi / 2},
      {2, {12, 30}, {10, 10}, {20, 20}, 0, "20.00", std::numbers::pi / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SCOPED_TRACE(c.p1[0]);
    end_empty_database();
    start_empty_database();
    inquiry_markup_fakes.labels.clear();
    set_arrow_head(c.arrows);
    run(c.type, c.p1, c.p2, c.text);
    ASSERT_EQ(inquiry_markup_fakes.labels.size(), 1u);
    EXPECT_EQ(text().text, c.value);
    EXPECT_NEAR(text().angle, c.angle, 1e-9);
    EXPECT_EQ(XJCONT.highest[kSymbol - 1], c.arrows == kNoArrows ? 1 : 3) << "the arrows and the text";
  }
}

// Horizontal from (10, 10) to (20, 17), text at (15, 5): the dimension line
// at y = 5, both extension lines down to 5 - h/2.
TEST_F(MeasureDimension, AHorizontalDimensionLiesAtTheTextsHeight) {
  run(1, {10, 10}, {20, 17}, {15, 5});
  EXPECT_EQ(text().text, "10.00");
  ASSERT_EQ(XJCONT.highest[kCurve - 1], 3);
  const auto line = ends(1), ext1 = ends(2), ext2 = ends(3);
  expect_near(line[0], {10, 5}, "D1");
  expect_near(line[1], {20, 5}, "D2");
  expect_near(ext1[0], {10, 10}, "P1");
  expect_near(ext1[1], {10, 5 - h / 2}, "E1");
  expect_near(ext2[0], {20, 17}, "P2");
  expect_near(ext2[1], {20, 5 - h / 2}, "E2");
  EXPECT_NEAR(text().x, 15, 1e-9);
  EXPECT_NEAR(text().y, 5, 1e-9);
}

TEST_F(MeasureDimension, AVerticalDimensionLiesAtTheTextsX) {
  run(2, {10, 10}, {14, 30}, {25, 22});
  EXPECT_EQ(text().text, "20.00");
  const auto line = ends(1), ext1 = ends(2), ext2 = ends(3);
  expect_near(line[0], {25, 10}, "D1");
  expect_near(line[1], {25, 30}, "D2");
  expect_near(ext1[1], {25 + h / 2, 10}, "E1");
  expect_near(ext2[1], {25 + h / 2, 30}, "E2");
}

// A second point on the first's x (horizontal) or y (vertical) is ignored
// and makes no point; the next one counts.
TEST_F(MeasureDimension, ASecondPointGivingNoLengthIsIgnored) {
  for (const auto& [type, ignored] : {std::pair{1, XY{10, 20}}, std::pair{2, XY{30, 10}}}) {
    SCOPED_TRACE(type);
    end_empty_database();
    start_empty_database();
    inquiry_markup_fakes.labels.clear();
    click_at(kShift, 10, 10);
    click_at(kShift, int32_t(ignored[0]), int32_t(ignored[1]));
    click_at(kShift, 20, 17);
    click_at(kPlain, 15, 40);
    click(kRight);
    int32_t iret = 0, t = type;
    MEAS_DIM(t, iret);
    EXPECT_EQ(overruns_, 0);
    ASSERT_EQ(inquiry_markup_fakes.labels.size(), 1u);
    EXPECT_EQ(text().text, type == 1 ? "10.00" : "7.00");
    EXPECT_EQ(XJCONT.highest[kPoint - 1], 6) << "P1, P2 and the four of the dimension";
  }
}

TEST_F(MeasureDimension, SettingsShapeTheDimension) {
  // Without extension lines: the dimension line and the arrows only.
  measure_settings.extension_lines = 0;
  run(0, {10, 10}, {20, 10}, {15, 20});
  EXPECT_EQ(XJCONT.highest[kCurve - 1], 1);
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 3) << "the arrows and the text";
  EXPECT_EQ(text().text, "10.00");

  // The drawing's DIMLFAC instead of the scale.
  end_empty_database();
  start_empty_database();
  inquiry_markup_fakes.labels.clear();
  measure_settings.extension_lines = 1;
  measure_settings.use_dimlfac = 1;
  measure_settings.scale = 3.0;
  measure_dimlfac() = 0.5;
  run(1, {10, 10}, {20, 10}, {15, 20});
  EXPECT_EQ(text().text, "5.00");
}

// The text position is never snapped; ending there leaves the two points.
TEST_F(MeasureDimension, TheTextPositionIsTheCursorsAndEndingThereMakesNothing) {
  // Even a Shift click, which snaps elsewhere, gives the cursor's position.
  test_point(16, 21);  // beside the text position
  click_at(kShift, 10, 10);
  click_at(kShift, 20, 10);
  click_at(kShift, 15, 20);
  click(kRight);
  int32_t done = 0, horizontal = 1;
  MEAS_DIM(horizontal, done);
  ASSERT_EQ(inquiry_markup_fakes.labels.size(), 1u);
  EXPECT_NEAR(text().y, 20, 1e-9) << "not moved to the drawing point";

  end_empty_database();
  start_empty_database();
  inquiry_markup_fakes.labels.clear();
  click_at(kShift, 10, 10);
  click_at(kShift, 20, 10);
  click(kRight);
  int32_t iret = 0, aligned = 0;
  MEAS_DIM(aligned, iret);
  EXPECT_EQ(iret, 1);
  EXPECT_EQ(overruns_, 0);
  EXPECT_EQ(XJCONT.highest[kPoint - 1], 2);
  EXPECT_EQ(XJCONT.highest[kCurve - 1], 0);
  EXPECT_TRUE(inquiry_markup_fakes.labels.empty());
}

}  // namespace
