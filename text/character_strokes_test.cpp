#include "text/character_strokes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "database/local_axes.h"
#include "text/line_state.h"
#include "text/line_weights.h"
#include "text/testing/stroke_capture.h"

namespace {

class CharacterStrokes : public StrokeCapture {
 protected:
  void SetUp() override {
    StrokeCapture::SetUp();
    XJLOCA.symbol_in_use = 0;
  }
  // Draws character code at (x, y); the next origin comes back in x, y.
  static void draw(int32_t code, double& x, double& y, int32_t transform = 1) {
    int32_t k = code - 31;
    double z = 0.0;
    SYMDR1(k, x, y, z, transform);
  }
  static void expect_segment(const Segment& s, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(s[0], x1, 1e-9);
    EXPECT_NEAR(s[1], y1, 1e-9);
    EXPECT_NEAR(s[3], x2, 1e-9);
    EXPECT_NEAR(s[4], y2, 1e-9);
  }
};

TEST_F(CharacterStrokes, AdvancesWithoutStrokes) {
  TestFont font(3);
  font.glyph('A', 1200, 0, 0, {}, false).glyph('B', 0);
  double x = 1.0, y = 2.0;
  draw('B', x, y);
  EXPECT_DOUBLE_EQ(x, 41.0) << "an undefined character moves 4000 hundredths at N = 41";
  EXPECT_DOUBLE_EQ(y, 2.0);
  draw('A', x, y);
  EXPECT_DOUBLE_EQ(x, 51.0) << "pointer 0 moves by the advance";
  EXPECT_TRUE(segments().empty());

  // A kind-0 pointer word with bit 15 set is a negative pointer: no strokes.
  TestFont sequential(0);
  sequential.glyph('C', 700, 0, 0, {{100, 0}, {200, 0}});
  XJCMS1.pointer_word('C' - 31) |= 0x8000;
  x = 0.0;
  draw('C', x, y);
  EXPECT_DOUBLE_EQ(x, 5.0);
  EXPECT_TRUE(segments().empty());

  // An index outside the font store draws and moves nothing.
  for (int32_t k : {0, -4, kMaxFontChars + 1}) {
    double ox = 3.0, oy = 4.0, oz = 0.0;
    int32_t transform = 1;
    SYMDR1(k, ox, oy, oz, transform);
    EXPECT_DOUBLE_EQ(ox, 3.0);
    EXPECT_DOUBLE_EQ(oy, 4.0);
  }
}

TEST_F(CharacterStrokes, KindZeroCodes) {
  TestFont font(0);
  font.glyph('A', 1200, 10, 20, {{7000, 300}, {13000, 300}, {6400, 5}, {20000, 300}, {100, 0}});
  double x = 0.0, y = 0.0;
  draw('A', x, y);
  ASSERT_EQ(segments().size(), 2u);
  // Moves to (600, 300), draws to (6400, 300); (6400, 5) is skipped; moves
  // to (7000, 300), draws to (100, 0); all shifted by the origin offsets.
  expect_segment(segments()[0], 6.1, 3.2, 64.1, 3.2);
  expect_segment(segments()[1], 70.1, 3.2, 1.1, 0.2);
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
}

TEST_F(CharacterStrokes, IndexedPairsAndTheTextTransform) {
  TestFont font(3);
  font.glyph('L', 1200, 0, 0, {{16777216 + 100, 1000}, {100, 0}, {16777216, 5}, {900, 0}});
  set_test_text_state(1.0, 0.0, 0.0, 1.0);  // turned 90 degrees
  double x = 0.0, y = 0.0;
  draw('L', x, y);
  ASSERT_EQ(segments().size(), 2u);
  expect_segment(segments()[0], -10.0, 1.0, 0.0, 1.0);
  expect_segment(segments()[1], 0.0, 1.0, 0.0, 9.0);
  EXPECT_NEAR(x, 0.0, 1e-12);
  EXPECT_NEAR(y, 10.0, 1e-12);
  // Transform flag 0 draws axis-parallel whatever the text state holds.
  forget_segments();
  x = y = 0.0;
  draw('L', x, y, 0);
  expect_segment(segments()[0], 1.0, 10.0, 1.0, 0.0);
  EXPECT_DOUBLE_EQ(x, 10.0);
}

TEST_F(CharacterStrokes, ArcEntriesWithAndWithoutTheMarker) {
  // (6400, 2000) makes the next entry the centre as it stands: (-500, 1000).
  // Without the marker a negative x code takes magnitudes: (300, 500).
  TestFont font(0);
  font.glyph('O', 1200, 0, 0, {{6400, 2000}, {-500, 1000}, {-100, 1000}, {-100, 1000}});
  font.glyph('o', 1200, 0, 0, {{-300, -500}, {700, 500}, {700, 500}});
  for (auto [code, cx, cy] : {std::array<double, 3>{'O', -5.0, 10.0}, std::array<double, 3>{'o', 3.0, 5.0}}) {
    forget_segments();
    double x = 0.0, y = 0.0;
    draw(static_cast<int32_t>(code), x, y);
    ASSERT_FALSE(segments().empty());
    EXPECT_EQ(segments().size() % 6, 0u) << "a full circle";
    for (const Segment& s : segments()) EXPECT_NEAR(std::hypot(s[3] - cx, s[4] - cy), 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(x, 10.0);
  }
}

TEST_F(CharacterStrokes, ClippedStrokes) {
  double* polygon = shared_point_buffer();
  const double square[] = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
  for (int32_t i = 0; i < 5; ++i) {
    polygon[3 * i] = square[2 * i];
    polygon[3 * i + 1] = square[2 * i + 1];
  }
  int32_t huge = 1 << 30, five = 5;
  SYMCLI(huge);
  EXPECT_EQ(XJCLIP.vertices, kSharedPointEntries) << "no more vertices than the buffer holds";
  SYMCLI(five);
  EXPECT_DOUBLE_EQ(XJCLIP.margin, 0.5);
  int32_t new_line = 0;
  // Cut where it crosses: only the piece inside is drawn.
  fake_text_services().crossings = {{0, 5, 10, 5}};
  double x1 = -5, y1 = 5, x2 = 15, y2 = 5;
  DRWLNS(x1, y1, x2, y2, new_line);
  ASSERT_EQ(segments().size(), 1u);
  expect_segment(segments()[0], 0, 5, 10, 5);
  EXPECT_EQ(fake_text_services().capacities, std::vector<int32_t>{400});
  EXPECT_EQ(new_line, 1);
  // Wholly outside: nothing; the next stroke inside starts a line of its own.
  double a1 = 20, b1 = 20, a2 = 30, b2 = 20, c1 = 2, d1 = 2, c2 = 8, d2 = 2;
  DRWLNS(a1, b1, a2, b2, new_line);
  EXPECT_EQ(segments().size(), 1u);
  DRWLNS(c1, d1, c2, d2, new_line);
  ASSERT_EQ(segments().size(), 2u);
  expect_segment(segments()[1], 2, 2, 8, 2);
  EXPECT_EQ(new_line, 0);
  // Shorter than the margin: not cut, drawn whole or not by its midpoint.
  const size_t asked = fake_text_services().capacities.size();
  double s1 = 9.9, t1 = 3, s2 = 10.2, t2 = 3;
  DRWLNS(s1, t1, s2, t2, new_line);
  EXPECT_EQ(segments().size(), 2u) << "midpoint 10.05 outside";
  double u1 = 9.7, u2 = 10.1;
  DRWLNS(u1, t1, u2, t2, new_line);
  ASSERT_EQ(segments().size(), 3u);
  expect_segment(segments()[2], 9.7, 3, 10.1, 3);
  EXPECT_EQ(fake_text_services().capacities.size(), asked);

  // A character drawn with clipping on: its inside strokes only.
  TestFont font(3);
  font.glyph('I', 1200, 0, 0, {{16777216 + 500, 0}, {500, 2000}});
  forget_segments();
  fake_text_services().crossings = {{5, 10}};
  double x = 0.0, y = 0.0;
  draw('I', x, y);
  ASSERT_EQ(segments().size(), 1u);
  expect_segment(segments()[0], 5, 0, 5, 10);
}

TEST_F(CharacterStrokes, UnclippedSegmentsFollowTheDrawOption) {
  double x1 = 0, y1 = 0, x2 = 3, y2 = 4;
  int32_t start = 1;
  XJCMS.draw_option = 1;
  DRWLNS(x1, y1, x2, y2, start);
  XJCMS.draw_option = 0;
  int32_t run_on = 0;
  DRWLNS(x2, y2, x1, y1, run_on);
  ASSERT_EQ(segments().size(), 2u);
  expect_segment(segments()[0], 0, 0, 3, 4);
  expect_segment(segments()[1], 3, 4, 0, 0);
  EXPECT_EQ(start, 1) << "the flag is left alone";
}

TEST_F(CharacterStrokes, BoldFromTheLineWeight) {
  const int32_t kept = XJCML.pen_width_index;
  const double weight = XJLWID.line_weights[13];
  int32_t bold = -1;
  XJCML.pen_width_index = 13;
  XJLWID.line_weights[13] = static_cast<double>(0.65f);
  CHECK_BOLD(bold);
  EXPECT_EQ(bold, 0) << "exactly 0.65 is not bold";
  XJLWID.line_weights[13] = weight;
  CHECK_BOLD(bold);
  EXPECT_EQ(bold, 0) << "0.60 mm";
  XJCML.pen_width_index = 14;
  CHECK_BOLD(bold);
  EXPECT_EQ(bold, 1) << "0.70 mm";
  XJCML.pen_width_index = 40;
  CHECK_BOLD(bold);
  EXPECT_EQ(bold, 0);
  XJCML.pen_width_index = kept;
}

}  // namespace
