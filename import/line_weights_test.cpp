/*
 * Checks the conversions at their table edges and the one-shot staged line type. XJCML is shared
 * by the tests, so those that depend on the staged type set it first.
 */
#include "import/line_weights.h"

#include <gtest/gtest.h>

#include "text/line_state.h"

namespace {

TEST(LineWeights, WeightsBecomeThicknessIndexes) {
  XJCML.ltype_requested = 0;
  struct Case {
    // 25 meets its entry exactly while 26 moves on to the 30 entry; 211 is the last match and 212
    // drops to index 0.
    int32_t weight, index, weight_after;
  } cases[] = {{0, 0, 0},    {1, 1, 1},     {25, 7, 25},  {26, 8, 26},   {211, 23, 211},
               {212, 0, 212}, {-1, 30, -1}, {-2, 31, -2}, {-3, 7, 25}, {-100, 7, 25}};
  for (const Case& c : cases) {
    int32_t w = c.weight;
    EXPECT_EQ(ISET_LINETH(w), c.index) << "weight " << c.weight;
    EXPECT_EQ(w, c.weight_after) << "weight " << c.weight;
  }
}

TEST(LineWeights, AConstructionFrameLineGetsIndex24Once) {
  XJCML.ltype_requested = kConstructionFrameLtype;
  int32_t w = 50;
  EXPECT_EQ(ISET_LINETH(w), 24);
  EXPECT_EQ(XJCML.ltype_requested, 0);
  // The same weight of 50 now reaches its own entry, 11, which shows that the override is spent.
  EXPECT_EQ(ISET_LINETH(w), 11);
}

TEST(LineWeights, LayerWeightsLeaveTheStagedLineTypeAlone) {
  for (int32_t staged : {0, 4, kConstructionFrameLtype}) {
    XJCML.ltype_requested = staged;
    int32_t w = -3;
    EXPECT_EQ(MAPTHK_IN(w), 7);
    EXPECT_EQ(XJCML.ltype_requested, staged);
  }
  // The last round leaves the construction-frame type staged, and it would override the next
  // weight converted.
  XJCML.ltype_requested = 0;
}

TEST(LineWeights, WidthsFindTheirTableEntries) {
  struct Case {
    // The first case lands on index 3 because the scan starts there, giving weight 13 instead of
    // 5. The last two return the fallback, for a width below 0.0001 and for a negative fallback.
    double width;
    int32_t fallback, index, weight;
  } cases[] = {{0.05, 0, 3, 13}, {0.2, 0, 6, 20}, {0.5, 0, 11, 50}, {3.0, 0, 23, 211},
               {0.00005, 5, 5, 5}, {1.0, -1, -1, -1}};
  for (const Case& c : cases) {
    double width = c.width;
    int32_t fallback = c.fallback;
    EXPECT_EQ(IGET_LINETH(width, fallback), c.index) << c.width;
    EXPECT_EQ(line_weight_of_width(c.width, c.fallback), c.weight) << c.width;
  }
  // The weight read back as a weight gives the entry's index again.
  int32_t w = line_weight_of_width(0.5, 0);
  EXPECT_EQ(ISET_LINETH(w), 11);
}

TEST(LineWeights, PolylineWidthsMatchTheStandardWidths) {
  struct Case {
    double width;
    int32_t mode, index;
  } cases[] = {{0.051, 0, 1}, {0.0, 0, 0}, {0.25, 1, 7}, {1.5, 1, 15}, {1.5, 0, 21}, {5.0, 0, 23}};
  // 0.051 still matches 0.05 through the 0.001 tolerance; 1.5 stops at index 15 when the mode
  // limits the scan to 16 widths.
  for (const Case& c : cases) {
    double width = c.width;
    int32_t mode = c.mode;
    EXPECT_EQ(MATCH_LWIDTH_PEN(width, mode), c.index) << c.width << " mode " << c.mode;
  }
}

}  // namespace
