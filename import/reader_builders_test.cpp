#include "import/reader_builders.h"

#include <gtest/gtest.h>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "import/dxf_state.h"
#include "text/line_state.h"

namespace {

class ReaderBuilders : public ::testing::Test {
 protected:
  void SetUp() override { start_empty_database(); }
  void TearDown() override { end_empty_database(); }
  static int32_t point(double x) {
    int32_t p = 0, status = 0;
    double y = 0, z = 0;
    GSETP0(x, y, z, p, status);
    return p;
  }
};

TEST_F(ReaderBuilders, ALineBetweenTwoPointsWithTheStagedProperties) {
  int32_t layer = 1, pen = 5, ltype = 2, weight = 50;
  set_entity_layer(layer);
  set_entity_pen(pen);
  set_entity_linetype(ltype);
  set_entity_lineweight(weight);
  int32_t a = point(0), b = point(4), line = -1;
  DXFIN_LINE2(a, a, line);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0) << "equal points make nothing";
  DXFIN_LINE2(a, b, line);
  ASSERT_EQ(line, 1);
  int32_t p1 = 0, p2 = 0;
  GETLNP(line, p1, p2);
  EXPECT_EQ(p1, a);
  EXPECT_EQ(p2, b);
  EXPECT_EQ(DXF.last_kind, kLine);
  EXPECT_EQ(DXF.last_entity, 1);
  EXPECT_EQ(XJCML.pen, 5);
  EXPECT_EQ(XJCML.thick, 11) << "0.50 mm";
}

TEST_F(ReaderBuilders, SymbolSlotsKeepWhatTheyAreNotGiven) {
  int32_t pen = 9, ltype = 3, thick = 7;
  set_current_line_state(pen, ltype, thick);
  const int32_t layer_before = ITHLAYQ();
  int32_t keep = -1, keep_weight = -5;
  SYMBOL_SET_PROPS(keep, keep, keep, keep_weight);
  ASSERT_EQ(XJTEXT.current, 1);
  EXPECT_EQ(ITHLAYQ(), layer_before);
  EXPECT_EQ(XJCML.pen, 9);
  EXPECT_EQ(XJCML.ltype, 3);
  EXPECT_EQ(XJCML.thick, 7);
  const int32_t kept_pen_word = XJTEXT.rec.word(symbol_word::kPen);

  int32_t new_pen = 4, new_ltype = 0, weight = 50;
  SYMBOL_SET_PROPS(keep, new_pen, new_ltype, weight);
  ASSERT_EQ(XJTEXT.current, 2);
  EXPECT_EQ(XJCML.pen, 4);
  EXPECT_EQ(XJCML.ltype, 0);
  EXPECT_EQ(XJCML.thick, 11);
  EXPECT_NE(XJTEXT.rec.word(symbol_word::kPen), kept_pen_word);
  int32_t two = 2;
  GSTSTR(two);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kPen), IPACK_PEN_LINETH()) << "stored with the new state";

  XJLIMT.limit[kSymbol - 1] = 2;
  SYMBOL_SET_PROPS(keep, keep, keep, keep_weight);
  EXPECT_EQ(XJTEXT.current, 2) << "no number left: nothing happens";
}

}  // namespace
