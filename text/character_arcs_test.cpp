/*
 * Draws arcs through SYMCIR and checks the polylines that come out: segment counts, radii,
 * direction, and the entities made while a block reference is exploded. Segments pile up in the
 * stroke capture until forget_segments() empties it, so a test that inspects a second arc forgets
 * the first. In a segment, elements 0 and 1 are the x and y it starts from, 3 and 4 those it ends
 * on. Input is in hundredths, so 500 comes out as 5.
 */
#include "text/character_arcs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/testing/empty_database.h"
#include "text/testing/stroke_capture.h"

namespace {

// The text state's steps are 0.01 (height 40, N = 41) and the chord
// tolerance 1.
class CharacterArcs : public StrokeCapture {
 protected:
  // Draws the arc about (cx, cy) from (sx, sy) to (ex, ey) (hundredths) at
  // the origin; previous arc end (px, py).
  static void arc(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t segments = 32,
                  int32_t px = -1, int32_t py = -1) {
    // Left at its default, the previous end falls on this arc's start, which makes SYMCIR draw
    // forwards.
    if (px == -1) {
      px = sx;
      py = sy;
    }
    // The fourth place is work space: SYMCIR copies the start into it for circular arcs.
    int32_t X[4] = {cx, sx, ex, 0}, Y[4] = {cy, sy, ey, 0};
    double x = 0.0, y = 0.0, z = 0.0, xs = XJCMS.x_step, ys = XJCMS.y_step;
    int32_t transform = 1, mode = 10000;
    SYMCIR(px, py, X, Y, x, y, z, xs, ys, transform, segments, mode);
  }
  static double radius(const Segment& s, double cx, double cy) { return std::hypot(s[3] - cx, s[4] - cy); }
};

TEST_F(CharacterArcs, FullCirclesAndDegenerateArcs) {
  arc(0, 0, 500, 0, 500, 0);
  ASSERT_FALSE(segments().empty());
  EXPECT_EQ(segments().size() % 6, 0u);
  // Rounding up to a multiple of six comes after the limit of 32: ((32 - 1) / 6 + 1) * 6 = 36.
  EXPECT_EQ(segments().size(), 36u) << "trunc(2 pi 5) + 2 = 33, at most 32, in sixes";
  for (const Segment& s : segments()) EXPECT_NEAR(radius(s, 0, 0), 5.0, 1e-9);
  EXPECT_NEAR(segments().back()[3], 5.0, 1e-9);
  EXPECT_NEAR(segments().back()[4], 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(XJCLIP.margin, 1.0) << "the chord tolerance stays for the strokes that follow";

  forget_segments();
  // The start radius is 0, below kNoRadius, so SYMCIR returns before it starts a line.
  arc(300, 300, 300, 300, 900, 300);
  EXPECT_TRUE(segments().empty()) << "a centre on the start";
}

TEST_F(CharacterArcs, QuarterEllipsesAndSpirals) {
  // A quarter arc whose end lies farther out: a quarter ellipse, radii 10 and 20.
  arc(0, 0, 1000, 0, 0, 2000);
  ASSERT_FALSE(segments().empty());
  EXPECT_EQ(segments().size() % 2, 0u);
  for (const Segment& s : segments()) {
    const double e = std::pow(s[3] / 10.0, 2) + std::pow(s[4] / 20.0, 2);
    EXPECT_NEAR(e, 1.0, 1e-9);
  }
  EXPECT_NEAR(segments().back()[3], 0.0, 1e-9);
  EXPECT_NEAR(segments().back()[4], 20.0, 1e-9);

  // A 60-degree arc from radius 10 to radius 20: the radius grows evenly.
  forget_segments();
  const double end = 2000.0 * std::cos(M_PI / 3.0);
  // The end is rounded to whole hundredths, (1000, 1732), a radius of 19.9996 instead of 20, hence
  // the looser tolerance of 1e-3 below.
  arc(0, 0, 1000, 0, static_cast<int32_t>(std::lround(end)), static_cast<int32_t>(std::lround(2000.0 * std::sin(M_PI / 3.0))));
  const size_t n = segments().size();
  ASSERT_GT(n, 2u);
  for (size_t i = 0; i < n; ++i)
    EXPECT_NEAR(radius(segments()[i], 0, 0), 10.0 + 10.0 * static_cast<double>(i + 1) / static_cast<double>(n), 1e-3);
}

TEST_F(CharacterArcs, BackwardsWhenThePreviousArcDidNotEndAtTheStart) {
  arc(0, 0, 1000, 0, 0, 1000, 8, 7, 7);
  ASSERT_EQ(segments().size(), 8u) << "a count of 8 is used as it is";
  EXPECT_NEAR(segments().front()[0], 0.0, 1e-9);
  EXPECT_NEAR(segments().front()[1], 10.0, 1e-9) << "from the end";
  EXPECT_NEAR(segments().back()[3], 10.0, 1e-9);
  EXPECT_NEAR(segments().back()[4], 0.0, 1e-9) << "back to the start";
}

TEST_F(CharacterArcs, SegmentCounts) {
  // Half a degree: 2 segments.
  const double t = 0.5 * M_PI / 180.0;
  // The sweep truncates to 0 whole degrees, which brings the count to 0; (0 - 1) / 2 is 0 in
  // integer division, so rounding up still gives (0 + 1) * 2 = 2.
  arc(0, 0, 10000, 0, static_cast<int32_t>(std::lround(10000 * std::cos(t))),
      static_cast<int32_t>(std::lround(10000 * std::sin(t))));
  EXPECT_EQ(segments().size(), 2u);
  // Printing: 3 x nn, at most 360 (a large circle).
  g_print_running = 1;
  forget_segments();
  // Radius 100 gives nn = 628 + 2 = 630, and three times that is cut to 360.
  arc(0, 0, 10000, 0, 10000, 0);
  EXPECT_EQ(segments().size(), 360u);
  forget_segments();
  arc(0, 0, 100, 0, 100, 0);  // radius 1: nn = 8, 24 segments
  EXPECT_EQ(segments().size(), 24u);
}

TEST_F(CharacterArcs, UpsideDownAndMirroredTexts) {
  set_test_text_state(1.0, 0.0, 1.0, 0.0, -40.0);
  arc(0, 0, 1000, 0, -1000, 0);  // the upper half circle
  ASSERT_FALSE(segments().empty());
  for (const Segment& s : segments()) EXPECT_LE(s[4], 1e-9) << "drawn upside down";
  // Only y is flipped: the arc still runs from x = 10 to x = -10.
  EXPECT_NEAR(segments().back()[3], -10.0, 1e-9);

  forget_segments();
  set_test_text_state(-1.0);
  arc(0, 0, 1000, 0, -1000, 0);
  for (const Segment& s : segments()) EXPECT_GE(s[4], -1e-9);
  EXPECT_NEAR(segments().front()[0], -10.0, 1e-9) << "mirrored";
}

// Arcs drawn with the explode flag set, so that SYMCIR also stores an entity; this needs a
// database, started after the base fixture and ended before it.
class ExplodedArcs : public CharacterArcs {
 protected:
  void SetUp() override {
    CharacterArcs::SetUp();
    start_empty_database();
    fake_text_services().explode = 1;
  }
  void TearDown() override {
    end_empty_database();
    CharacterArcs::TearDown();
  }
  // The coordinates of point p.
  static std::array<double, 3> point(int32_t p) {
    std::array<double, 3> c{};
    pnt_get(p, c[0], c[1], c[2]);
    return c;
  }
};

TEST_F(ExplodedArcs, ArcsBecomeArcEntitiesRunningEndToStartWhenMirrored) {
  arc(0, 0, 1000, 0, 0, 1000);
  ASSERT_EQ(XJCONT.highest[kCircle - 1], 1);
  int32_t n = 1;
  GSTCIR(n);
  // The record holds point numbers, so the coordinates are fetched through point().
  EXPECT_EQ(point(XJCIRC.rec.word(circle_word::kStart)), (std::array<double, 3>{10, 0, 0}));
  EXPECT_EQ(point(XJCIRC.rec.word(circle_word::kEnd)), (std::array<double, 3>{0, 10, 0}));
  EXPECT_FALSE(segments().empty()) << "and it is drawn as well";

  set_test_text_state(-1.0);
  arc(0, 0, 1000, 0, 0, 1000);
  ASSERT_EQ(XJCONT.highest[kCircle - 1], 2);
  n = 2;
  GSTCIR(n);
  // Mirroring puts the arc's start at (-10, 0) and its end at (0, 10), which reverses the turn;
  // swapping the two keeps the entity counterclockwise.
  EXPECT_EQ(point(XJCIRC.rec.word(circle_word::kStart)), (std::array<double, 3>{0, 10, 0})) << "from the end";
  EXPECT_EQ(point(XJCIRC.rec.word(circle_word::kEnd)), (std::array<double, 3>{-10, 0, 0}));
}

}  // namespace
