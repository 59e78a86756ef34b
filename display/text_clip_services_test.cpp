// The segment and fence intersections and the point-in-polygon test that the
// clipped character strokes use.
#include <gtest/gtest.h>

#include <vector>

#include "text/upcalls.h"

namespace {

// Puts a polygon (x, y pairs) into the shared point buffer; its vertex count.
int32_t polygon(const std::vector<double>& xy) {
  double* buffer = shared_point_buffer();
  for (size_t i = 0; i < xy.size() / 2; ++i) {
    // Points lie three doubles apart; each call overwrites the polygon before it.
    buffer[3 * i] = xy[2 * i];
    buffer[3 * i + 1] = xy[2 * i + 1];
    buffer[3 * i + 2] = 0.0;
  }
  return static_cast<int32_t>(xy.size() / 2);
}

std::vector<double> crossings(int32_t n, double x1, double y1, double x2, double y2, int32_t capacity = 30) {
  // Two doubles a crossing, plus a guard pair at the end whose first value must still be -7 after
  // the call.
  std::vector<double> hits(2 * static_cast<size_t>(capacity) + 2, -7.0);
  int32_t count = -1;
  INTSC0(n, shared_point_buffer(), x1, y1, x2, y2, hits.data(), capacity, count);
  EXPECT_EQ(hits[2 * static_cast<size_t>(capacity)], -7.0) << "nothing written past the table";
  // Cut to the crossings reported; a count left at -1 would become a huge size and make resize
  // throw.
  hits.resize(2 * static_cast<size_t>(count));
  return hits;
}

// The first vertex is repeated to close the square, so it counts five vertices.
const std::vector<double> kSquareXy = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};

TEST(TextClipServices, FenceCrossingsInOrderAlongTheSegment) {
  const int32_t n = polygon(kSquareXy);
  EXPECT_EQ(crossings(n, -5, 5, 15, 5), (std::vector<double>{0, 5, 10, 5}));
  EXPECT_EQ(crossings(n, 15, 5, -5, 5), (std::vector<double>{10, 5, 0, 5})) << "nearest to the start first";
  EXPECT_TRUE(crossings(n, -5, -5, 15, 15).empty()) << "through two vertices: touches only";
  EXPECT_TRUE(crossings(n, -5, 0, 15, 0).empty()) << "along an edge";
  EXPECT_TRUE(crossings(n, 5, 5, 10, 5).empty()) << "ending on an edge";
  EXPECT_TRUE(crossings(n, 20, 5, 30, 5).empty());
  EXPECT_TRUE(crossings(1, -5, 5, 15, 5).empty()) << "a one-vertex fence";
}

TEST(TextClipServices, NeverMoreCrossingsThanTheTableHolds) {
  // A comb of 60 teeth crossed by one segment: 120 crossings.
  std::vector<double> comb;
  for (int32_t i = 0; i < 60; ++i) {
    // Tooth i rises from x = 2i to its tip at 2i + 0.5 and falls to 2i + 1, so the line y = 5
    // meets it at 2i + 0.25 and 2i + 0.75. The links between teeth lie on y = 0 and are not met.
    comb.insert(comb.end(), {2.0 * i, 0.0, 2.0 * i + 0.5, 10.0, 2.0 * i + 1.0, 0.0});
  }
  const int32_t n = polygon(comb);
  EXPECT_EQ(crossings(n, -1, 5, 200, 5, 400).size(), 2u * 120u);
  const std::vector<double> cut = crossings(n, -1, 5, 200, 5, 30);
  // Thirty crossings of two doubles each; the first is halfway up the first tooth's rising side,
  // at x = 0.25.
  ASSERT_EQ(cut.size(), 60u);
  EXPECT_DOUBLE_EQ(cut[0], 0.25);
}

TEST(TextClipServices, PointInPolygon) {
  int32_t n = polygon({0, 0, 1, 0, 1, 1, 0, 1, 0, 0}), crossed = -1;
  double left = 0.0, right = 1.0, middle = 0.5, half = 0.5, bottom = 0.0, outside = 2.0;
  // Points on the boundary are not treated alike: the left edge counts as outside, the right and
  // bottom edges as inside.
  EXPECT_EQ(PTIN(n, left, half, crossed), 0);
  EXPECT_EQ(PTIN(n, right, half, crossed), 1);
  EXPECT_EQ(PTIN(n, middle, bottom, crossed), 1);
  EXPECT_EQ(PTIN(n, middle, half, crossed), 1);
  EXPECT_EQ(crossed, 1);
  EXPECT_EQ(PTIN(n, outside, half, crossed), 0);
  EXPECT_EQ(crossed, 0);
}

}  // namespace
