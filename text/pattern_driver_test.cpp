#include "text/pattern_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "database/font_table.h"
#include "geometry/shared_constants.h"
#include "runtime/engine_paths.h"
#include "testing/test_paths.h"
#include "text/testing/pipeline_fixture.h"

namespace {


class PatternDriver : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    XJPAWD = XjPawdBlock{};
    const std::string fonts = std::string(VT_FONT_DIR) + "/";
    XJPAWD.program_dir.assign(fonts);
    XJPAWD.program_dir_len = static_cast<int32_t>(fonts.size());
    reset_text_state();
    XJFONT = XjFontBlock{};
    XJFONT.name[4].assign("ITALIC");
    XJFONT.real_name[4].assign("ITALIC");
    XJFONT.name[6].assign("COMPLEX");
    XJFONT.real_name[6].assign("COMPLEX");
  }
  void TearDown() override {
    XJPAWD = XjPawdBlock{};
    PipelineTest::TearDown();
  }

  // A dash and a gap, each half of a repeat of 10.
  static int32_t half_and_half() { return use(add_type("HALF", 10.0, {0.5, 0.5})); }
  static int32_t use(int32_t t) {
    XJCML.ltype = t;
    XJCML.pattern_ltype = 0;
    return t;
  }
  // A complex type: repeat 10 of dash 0.5 and gap 0.5, the texts "AB" on the
  // dash (font 5) and "C" on the gap (font 7), 1 unit high.
  static int32_t texted() {
    int32_t t = add_type("TEXTED", 10.0, {0.5, 0.5}, 2);
    GET_LINTYP_DEFINITION(t);
    LineTypeRecord& rec = XJLTYP.current;
    XJLTYP.current_text.assign("ABC");
    rec.font(1) = 5;
    rec.text_start(1) = 1;
    rec.text_length(1) = 2;
    rec.set_real(ltype_word::kTextHeight, 1, 1.0f);
    rec.font(2) = 7;
    rec.text_start(2) = 3;
    rec.text_length(2) = 1;
    rec.set_real(ltype_word::kTextHeight, 2, 1.0f);
    PUT_LINTYP_DEFINITION(t);
    return use(t);
  }
};

void expect_segments(const std::vector<Segment>& got, const std::vector<Segment>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-9) << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-9) << i;
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-9) << i;
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-9) << i;
  }
}

TEST_F(PatternDriver, AdjustableWalkGivesEachSegmentWholeRepeats) {
  half_and_half();
  // 2.4 repeats: 2 of 12; 2.6: 3 of 8.667; under half a repeat: 1 squeezed.
  expect_segments(polyline({{0, 0}, {24, 0}}), {{0, 0, 6, 0}, {12, 0, 18, 0}});
  const double s = 26.0 / 3.0;
  expect_segments(polyline({{0, 0}, {26, 0}}), {{0, 0, s / 2, 0}, {s, 0, 1.5 * s, 0}, {2 * s, 0, 2.5 * s, 0}});
  expect_segments(polyline({{0, 0}, {4, 0}}), {{0, 0, 2, 0}});
  // Each segment of a polyline starts a repeat of its own.
  expect_segments(polyline({{0, 0}, {10, 0}, {10, 10}}), {{0, 0, 5, 0}, {10, 0, 10, 5}});
  EXPECT_EQ(XJCML1.position, 0.0);
}

TEST_F(PatternDriver, ContinuousWalkRunsOnAcrossVertices) {
  half_and_half();
  int32_t on = 1;
  LINCON(on);
  // 7 along x: the dash 0-5 and part of the gap; 13 up: the rest of the gap,
  // then one whole repeat.
  expect_segments(polyline({{0, 0}, {7, 0}, {7, 13}}), {{0, 0, 5, 0}, {7, 3, 7, 8}});
  // A remainder below 0.001 is dropped: the next segment starts a repeat.
  expect_segments(polyline({{0, 0}, {20.0005, 0}, {20.0005, 7}}),
                  {{0, 0, 5, 0}, {10, 0, 15, 0}, {20.0005, 0, 20.0005, 5}});
  // Ending inside the dash, the next segment finishes it.
  expect_segments(polyline({{0, 0}, {3, 0}, {3, 4}}), {{0, 0, 3, 0}, {3, 0, 3, 2}});
  int32_t off = 0;
  LINCON(off);
}

TEST_F(PatternDriver, ZeroLengthSegmentsDrawNothingAndLeaveTheDirection) {
  texted();
  expect_segments(polyline({{5, 5}, {5, 5}}), {});
  EXPECT_TRUE(stroke_text_calls().empty());
  EXPECT_FALSE(std::isnan(XJCMS.cosine));
}

TEST_F(PatternDriver, MultiLineTypesDrawNothingHere) {
  int32_t t = half_and_half();
  GET_LINTYP_DEFINITION(t);
  XJLTYP.current.word(ltype_word::kMultiLine) = 1;
  PUT_LINTYP_DEFINITION(t);
  EXPECT_TRUE(polyline({{0, 0}, {24, 0}}).empty());
}

TEST_F(PatternDriver, ComplexTextsAreWidenedWithTheirRepeatsAndUseTheFirstFont) {
  texted();
  XJMODX.ttf_mode = 1;
  // The dashes lie on the line; the element texts are stroked above it.
  std::vector<Segment> dashes, strokes;
  for (const Segment& s : polyline({{0, 0}, {24, 0}}))
    (s.y1 == 0.0 && s.y2 == 0.0 && s.length() > 1.0 ? dashes : strokes).push_back(s);
  EXPECT_EQ(dashes.size(), 2u);
  EXPECT_FALSE(strokes.empty());
  EXPECT_EQ(XJCML.ltype, XJLTYP.cached);  // put back after the stroked texts
  const int32_t font = complex_element_table.font;
  EXPECT_EQ(font, 5);
  ASSERT_EQ(stroke_text_calls().size(), 4u);
  const ComplexElement& ab = complex_element_table.element[0];
  for (const StrokeTextCall& call : stroke_text_calls()) {
    EXPECT_EQ(call.font, font);
    EXPECT_DOUBLE_EQ(call.width_factor, 1.2);
    EXPECT_EQ(call.ttf_mode, 0);  // always stroked
    EXPECT_EQ(call.linetype_text, 1);
    EXPECT_DOUBLE_EQ(call.cosine, 1.0);
  }
  EXPECT_EQ(stroke_text_calls()[0].text, "AB");
  EXPECT_DOUBLE_EQ(stroke_text_calls()[0].x, 3.0);  // the middle of the dash 0-6
  EXPECT_DOUBLE_EQ(stroke_text_calls()[0].width, ab.width * 1.2);
  EXPECT_EQ(stroke_text_calls()[1].text, "C");
  EXPECT_DOUBLE_EQ(stroke_text_calls()[1].x, 9.0);
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  EXPECT_DOUBLE_EQ(XJCMS.width_factor, 1.0);
}

TEST_F(PatternDriver, ElementsAreTurnedByTheirOwnTurn) {
  // "C" turned half round and "AB" a quarter, along a line up the y axis.
  int32_t t = texted();
  GET_LINTYP_DEFINITION(t);
  XJLTYP.current.set_real(ltype_word::kTurn, 1, 90.0f);
  XJLTYP.current.set_real(ltype_word::kTurn, 2, 180.0f);
  PUT_LINTYP_DEFINITION(t);
  polyline({{0, 0}, {0, 10}});
  ASSERT_EQ(stroke_text_calls().size(), 2u);
  EXPECT_NEAR(stroke_text_calls()[0].cosine, -1.0, 1e-9);
  EXPECT_NEAR(stroke_text_calls()[0].sine, 0.0, 1e-9);
  EXPECT_NEAR(stroke_text_calls()[1].cosine, 0.0, 1e-9);
  EXPECT_NEAR(stroke_text_calls()[1].sine, -1.0, 1e-9);
}

TEST_F(PatternDriver, ContinuousWalkPlacesTextsWhereTheirPositionsFallAlongTheSegment) {
  texted();
  int32_t on = 1;
  LINCON(on);
  polyline({{0, 0}, {0, 7}, {0, 13}});
  // Up the y axis: "AB" at 2.5, "C" at 7.5 (on the second segment), "AB" at 12.5.
  ASSERT_EQ(stroke_text_calls().size(), 3u);
  const double ys[3] = {2.5, 7.5, 12.5};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(stroke_text_calls()[i].x, 0.0, 1e-9) << i;
    EXPECT_NEAR(stroke_text_calls()[i].y, ys[i], 1e-6) << i;
    EXPECT_NEAR(stroke_text_calls()[i].sine, 1.0, 1e-12) << i;
  }
  int32_t off = 0;
  LINCON(off);
}

// A full circle of radius 10 about (32, 24) fitted with 4 repeats of a type
// whose one element is a dash carrying "X" in its middle (L / 2).
class CircleElements : public PatternDriver {
 protected:
  int32_t setup(int32_t direction, float across) {
    // Element positions are single precision: placements agree to 1e-6.
    int32_t n = circle(32.0, 24.0, 10.0);
    set_circle_direction(n, direction);
    int32_t t = add_type("AROUND", 2.0 * kPi * 10.0 / 4.0, {1.0}, 1);
    GET_LINTYP_DEFINITION(t);
    XJLTYP.current_text.assign("X");
    XJLTYP.current.font(1) = 5;
    XJLTYP.current.text_start(1) = 1;
    XJLTYP.current.text_length(1) = 1;
    XJLTYP.current.set_real(ltype_word::kTextHeight, 1, 2.0f);
    XJLTYP.current.set_real(ltype_word::kAcrossOffset, 1, across);
    PUT_LINTYP_DEFINITION(t);
    use(t);
    XJCML1.circle = n;
    int32_t on = 1;
    LINCON(on);
    return n;
  }
};

TEST_F(CircleElements, CounterClockwiseTextsStandAtTheMiddlesOfTheRepeats) {
  setup(0, 0.0f);
  polyline({{42, 24}, {42, 24.5}});
  EXPECT_EQ(XJCML1.fitted, 4);
  ASSERT_EQ(stroke_text_calls().size(), 4u);
  for (int32_t i = 0; i < 4; ++i) {
    const double phi = (45.0 + 90.0 * i) * kPi / 180.0;
    const StrokeTextCall& call = stroke_text_calls()[i];
    EXPECT_NEAR(call.x, 32.0 + 10.0 * std::cos(phi), 1e-6) << i;
    EXPECT_NEAR(call.y, 24.0 + 10.0 * std::sin(phi), 1e-6) << i;
    EXPECT_NEAR(call.cosine, -std::sin(phi), 1e-6) << i;  // tangent, counter-clockwise
    EXPECT_NEAR(call.sine, std::cos(phi), 1e-6) << i;
    EXPECT_DOUBLE_EQ(call.text_height, 2.0);
  }
  EXPECT_EQ(XJCML1.complex_around_circle, 0);
}

TEST_F(CircleElements, ClockwiseTextsRunTheOtherWayAndOffsetsStayLeftOfTravel) {
  setup(1, 1.0f);
  polyline({{42, 24}, {42, 23.5}});
  ASSERT_EQ(stroke_text_calls().size(), 4u);
  for (int32_t i = 0; i < 4; ++i) {
    const double phi = -(45.0 + 90.0 * i) * kPi / 180.0;
    const StrokeTextCall& call = stroke_text_calls()[i];
    EXPECT_NEAR(call.x, 32.0 + 11.0 * std::cos(phi), 1e-6) << i;  // outwards
    EXPECT_NEAR(call.y, 24.0 + 11.0 * std::sin(phi), 1e-6) << i;
    EXPECT_NEAR(call.cosine, std::sin(phi), 1e-6) << i;
    EXPECT_NEAR(call.sine, -std::cos(phi), 1e-6) << i;
  }
}

TEST_F(CircleElements, ACircleDrawnSolidGetsNoElements) {
  setup(0, 0.0f);
  int32_t t = XJCML.ltype;
  GET_LINTYP_DEFINITION(t);
  XJLTYP.current.set_repeat(100.0);  // longer than the circle
  PUT_LINTYP_DEFINITION(t);
  polyline({{42, 24}, {42, 24.5}});
  EXPECT_TRUE(stroke_text_calls().empty());
}

}  // namespace

namespace {

TEST_F(PatternDriver, ElementSizesFollowTheDrawingScaleAgainstTheHeaderScale) {
  texted();
  XJGSCA.LTSCAL = 2.0;   // the drawing's scale, as a block reference may change it
  XJCONT.lt_scale = 4.0;  // as the header gave it
  EXPECT_DOUBLE_EQ(SCALDF_USL(), 0.5);
  polyline({{0, 0}, {10, 0}});
  ASSERT_FALSE(stroke_text_calls().empty());
  EXPECT_DOUBLE_EQ(stroke_text_calls()[0].text_height, 0.5);
  XJCONT.lt_scale = 0.0;  // no header scale: the line-type unit alone
  XJCML.lt_scale = 3.0;
  EXPECT_DOUBLE_EQ(SCALDF_USL(), 3.0);
}

}  // namespace

namespace {

TEST_F(CircleElements, ChordTextsTurnToTheTangentAtTheirPoint) {
  setup(0, 0.0f);
  int32_t off = 0;
  LINCON(off);  // each chord gets its own whole repeat
  polyline({{42, 24}, {32, 34}});
  // Four texts around the circle, then the chord's own at its middle.
  ASSERT_EQ(stroke_text_calls().size(), 5u);
  const StrokeTextCall& chord = stroke_text_calls()[4];
  EXPECT_NEAR(chord.x, 37.0, 1e-9);
  EXPECT_NEAR(chord.y, 29.0, 1e-9);
  EXPECT_NEAR(chord.cosine, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(chord.sine, std::sqrt(0.5), 1e-12);
}

}  // namespace

namespace {

TEST_F(PatternDriver, SegmentsWithoutNumbersDrawNothing) {
  half_and_half();
  const double nan = std::nan("");
  EXPECT_TRUE(polyline({{0, 0}, {nan, 5}}).empty());
  EXPECT_TRUE(polyline({{0, 0}, {std::numeric_limits<double>::infinity(), 5}}).empty());
}

}  // namespace
