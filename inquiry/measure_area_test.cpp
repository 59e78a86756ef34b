// Measure > Rectangular and Polygon Area with scripted clicks: the boundary
// curve, the hatched plane and the label, the links between them, the
// refused and ended outlines, and an area that gets no plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/fakes/frame_services_fakes.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "import/fakes/upcall_fakes.h"
#include "inquiry/measure_tools.h"
#include "inquiry/testing/measure_fixture.h"
#include "runtime/trace.h"

namespace {

class MeasureArea : public MeasureTest {
 protected:
  void SetUp() override {
    MeasureTest::SetUp();
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    MeasureTest::TearDown();
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> texts;
    for (const auto& l : inquiry_markup_fakes.labels) texts.push_back(l.text);
    return texts;
  }
  // Runs the tool over the clicks given (Shift-clicks: free positions), each
  // outline ended with the right button, and the command ended by one more.
  int32_t run(int32_t mode, const std::vector<std::vector<std::pair<int32_t, int32_t>>>& outlines) {
    for (const auto& outline : outlines) {
      for (const auto& [x, y] : outline) click_at(kShift, x, y);
      if (mode == 2) click(kRight);
    }
    click(kRight);
    int32_t iret = 0, m = mode;
    MEASURE_AREA(m, iret);
    EXPECT_EQ(overruns_, 0);
    return iret;
  }
};

// A 10 x 5 rectangle however its corners are picked, a scaled one, and a
// polygon over the same corners either way round.
TEST_F(MeasureArea, TheLabelShowsTheScaledAreaWhateverTheOrderOfThePoints) {
  struct Case {
    int32_t mode;
    double scale;
    std::vector<std::pair<int32_t, int32_t>> points;
    const char* label;
  };
  const Case cases[] = {
      {1, 1.0, {{10, 10}, {20, 15}}, "50.00"},
      {1, 1.0, {{20, 15}, {10, 10}}, "50.00"},
      {1, 1.0, {{20, 10}, {10, 15}}, "50.00"},
      {1, 2.0, {{10, 10}, {20, 15}}, "200.00"},
      {2, 1.0, {{10, 10}, {20, 10}, {20, 15}, {10, 15}}, "50.00"},
      {2, 1.0, {{10, 10}, {10, 15}, {20, 15}, {20, 10}}, "50.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SCOPED_TRACE(c.mode);
    end_empty_database();
    start_empty_database();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    MEASURE_COM = MeasureComBlock{};
    INIT_MEASURE_TAGS();
    inquiry_markup_fakes.labels.clear();
    measure_settings.scale = c.scale;
    EXPECT_EQ(run(c.mode, {c.points}), 1);
    EXPECT_EQ(labels(), std::vector<std::string>{c.label});
    EXPECT_EQ(inquiry_markup_fakes.labels[0].kind, 3) << "an area label";
    EXPECT_EQ(XJCONT.highest[kPlane - 1], 1);
    EXPECT_EQ(XJCONT.highest[kCurve - 1], 1);
  }
}

// The boundary and the plane: five entries each over the same points, the
// curve's type and thickness, the plane's hatch, pen, layer and page, the
// plane among the users of every point; the links of a placed label.
TEST_F(MeasureArea, ARectangleBecomesABoundaryAHatchedPlaneAndALinkedLabel) {
  frame_services_fake.dimension_pen = 5;
  import_upcall_fakes.log.clear();
  run(1, {{{10, 10}, {20, 15}}});
  EXPECT_NE(ctrace_capture_take().find("Define rectangular Box"), std::string::npos);

  int32_t curve = 1, plane = 1;
  const std::vector<int32_t> points = build::list_of(NSHIFT.curve_base + curve);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points.front(), points.back()) << "closed";
  const double corners[4][2] = {{10, 10}, {10, 15}, {20, 15}, {20, 10}};
  for (int k = 0; k < 4; ++k) {
    double xyz[3];
    int32_t p = points[k];
    GETXYZ(p, xyz);
    EXPECT_EQ(xyz[0], corners[k][0]) << k;
    EXPECT_EQ(xyz[1], corners[k][1]) << k;
    EXPECT_EQ(xyz[2], 0.0) << k;
  }
  GSTCUR(curve);
  EXPECT_EQ(XJCURV.rec.word(curve_word::kType) & 0xFFFF, 6);
  EXPECT_EQ(NNNLTH(XJCURV.rec.word(curve_word::kPen)), 12);
  EXPECT_EQ(NNNPEN(XJCURV.rec.word(curve_word::kPen)), 5);

  EXPECT_EQ(build::list_of(NSHIFT.plane_base + plane), points);
  GSTPLA(plane);
  const PlaneRecord& r = XJPLAN.rec;
  EXPECT_EQ(r.word(plane_word::kFill), 2 << 16) << "hatch pattern 2, no fill";
  EXPECT_EQ(r.word(plane_word::kHatch), 450) << "the pattern's own 45 degrees";
  EXPECT_DOUBLE_EQ(r.dbl(plane_word::kPatternScale), 0.25 * 2.5);
  int32_t pen_word = r.word(plane_word::kPen), layer_word = r.word(plane_word::kLayer);
  EXPECT_EQ(NNNPEN(pen_word), 5);
  EXPECT_EQ(NNNLTH(pen_word), 0);
  EXPECT_EQ(IGETLAY(layer_word), IDX_MU_LAYER());
  // Line type 0 on the mark-up layer.
  int32_t pen = 5, line_type = 0, thickness = 0;
  set_current_line_state(pen, line_type, thickness);
  XJLAY0.current_layer = IDX_MU_LAYER();
  EXPECT_EQ(layer_word, IPACK_LAYER_LINTYP());
  for (int k = 0; k < 4; ++k) {
    const std::vector<int32_t> users = build::list_of(points[k]);
    EXPECT_NE(std::find(users.begin(), users.end(), kPlaneIdBase + plane), users.end()) << k;
  }
  EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents), 20.0);
  EXPECT_DOUBLE_EQ(r.dbl(plane_word::kExtents + 2), 10.0);

  const MeasureComBlock& m = MEASURE_COM;
  const int32_t label = 1;
  ASSERT_EQ(XJCONT.highest[kSymbol - 1], 1);
  for (const auto& [kind, n] : {std::pair{kPlane, plane}, {kCurve, curve}, {kSymbol, label}}) {
    EXPECT_EQ(value(kind, n, m.key_area), plane) << kind;
    EXPECT_EQ(value(kind, n, m.key_boundary), curve) << kind;
    EXPECT_EQ(value(kind, n, m.key_label), label) << kind;
  }
  EXPECT_EQ(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "FLAG_MARKUPS_NEED_SAVE"), 1);
}

TEST_F(MeasureArea, AnUnplacedLabelLeavesPlaneAndBoundaryLinkedToEachOtherOnly) {
  inquiry_markup_fakes.key = 4;
  run(2, {{{10, 10}, {20, 10}, {20, 15}}});
  ASSERT_EQ(XJCONT.highest[kPlane - 1], 1);
  const MeasureComBlock& m = MEASURE_COM;
  for (const auto& [kind, n] : {std::pair{kPlane, 1}, {kCurve, 1}}) {
    EXPECT_EQ(value(kind, n, m.key_area), 1) << kind;
    EXPECT_EQ(value(kind, n, m.key_boundary), 1) << kind;
    int32_t k = kind, nn = n, key = m.key_label, mode = 0, notfound = 0;
    IGETNGA(k, nn, key, mode, notfound);
    EXPECT_EQ(notfound, 1) << kind;
  }
  EXPECT_EQ(labels(), std::vector<std::string>{"25.00"});
}

// Corners on one x or one y are refused with a message and the box is
// asked for again; the right button after the first corner, or a polygon
// of two points, ends the command with nothing made.
TEST_F(MeasureArea, RefusedAndEndedOutlines) {
  click_at(kShift, 10, 10);
  click_at(kShift, 10, 20);  // same x
  click_at(kShift, 10, 10);
  click_at(kShift, 30, 10);  // same y
  click_at(kShift, 10, 10);
  click_at(kShift, 13, 12);
  click_at(kShift, 40, 40);
  click(kRight);  // after the first corner
  int32_t iret = 0, rectangle = 1;
  MEASURE_AREA(rectangle, iret);
  EXPECT_EQ(iret, 1);
  EXPECT_EQ(overruns_, 0);
  const std::string shown = ctrace_capture_take();
  size_t first = shown.find("At same X or Y Coordinates");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(shown.find("At same X or Y Coordinates", first + 1), std::string::npos) << shown;
  EXPECT_EQ(labels(), std::vector<std::string>{"6.00"});
  EXPECT_EQ(XJCONT.highest[kPlane - 1], 1);
  EXPECT_EQ(XJCONT.highest[kCurve - 1], 1);

  EXPECT_EQ(run(2, {{{10, 30}, {20, 30}}}), 1);
  EXPECT_EQ(XJCONT.highest[kPlane - 1], 1) << "no plane of two points";
  EXPECT_EQ(XJCONT.highest[kCurve - 1], 1);
  EXPECT_EQ(labels().size(), 1u);
}

// At the plane limit nothing is linked to plane 0: the boundary goes again,
// the limit is shown and the command ends.
TEST_F(MeasureArea, WithoutAPlaneTheBoundaryGoesAndTheLimitIsShown) {
  XJLIMT.limit[kPlane - 1] = 0;
  click_at(kShift, 10, 10);
  click_at(kShift, 20, 15);
  int32_t iret = 0, rectangle = 1;
  MEASURE_AREA(rectangle, iret);
  EXPECT_EQ(iret, 1);
  EXPECT_EQ(overruns_, 0) << "the command ended by itself";
  EXPECT_TRUE(labels().empty());
  EXPECT_EQ(XJCONT.highest[kPlane - 1], 0);
  int32_t curve = 1;
  GSTCUR(curve);
  EXPECT_EQ(XJCURV.rec.word(curve_word::kPen), kRemovedStatus);
  EXPECT_NE(ctrace_capture_take().find("Exceeded limit : "), std::string::npos);
  XJLIMT.limit[kPlane - 1] = kMaxPerKind;
}

}  // namespace
