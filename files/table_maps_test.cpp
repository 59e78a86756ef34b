#include "files/table_maps.h"

#include <gtest/gtest.h>

#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "files/testing/file_fixture.h"
#include "text/line_state.h"
#include "text/packed_words.h"

namespace {

class TableMaps : public DrawingFixture {};

int32_t attribute(int32_t layer, int32_t line_type, int32_t direction, int32_t opacity) {
  int32_t w = 0;
  PACK_LAYXXX(w, layer, line_type, opacity);
  PUT_DIRECTION(w, direction);
  return w;
}

TEST_F(TableMaps, RepackMapsLayersAndUserLineTypesAndKeepsDirectionAndOpacity) {
  UWRITE_COM.layer_map[2] = 7;    // file layer 3
  READWRT.line_type_map[18] = 25; // file line type 19
  struct Case {
    int32_t kind, layer, line_type;
    int32_t want_layer, want_line_type;
  } cases[] = {
      {0, 3, 19, 7, 25},                    // curve: both mapped
      {1, 3, 5, 7, 5},                      // built-in line type kept
      {2, 3, 19, 7, 19},                    // symbols keep their line type
      {0, 3, 40, 7, kContinuousLineType},   // a line type without a slot
      {0, 0, 19, 0, 25},                    // layer 0 stays
  };
  for (const Case& c : cases) {
    int32_t pen = 5 << 16, word = attribute(c.layer, c.line_type, 1, 1), kind = c.kind;
    REPACK_NSTLAY(pen, word, kind);
    int32_t layer = 0, lt = 0, dir = 0, opa = 0;
    BREAK_LAYXXX2(word, layer, lt, dir, opa);
    EXPECT_EQ(layer, c.want_layer) << c.kind << " " << c.line_type;
    EXPECT_EQ(lt, c.want_line_type) << c.kind << " " << c.line_type;
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(opa, 1);
    EXPECT_EQ(pen, 5 << 16);
  }
  // A line makes its layer the current one.
  XJLAY0.current_layer = 1;
  int32_t pen = 0, word = attribute(3, 0, 0, 0), kind = 1;
  REPACK_NSTLAY(pen, word, kind);
  EXPECT_EQ(IGETLAY(XJLLAY.layer_word), 7);
  EXPECT_EQ(XJLAY0.current_layer, 7);
}

TEST_F(TableMaps, ByBlockPenAndThicknessTakeTheReferencesWhileOneIsDrawn) {
  // The reference's set-up leaves pen 0 current; its own pen is noted apart.
  // The current thickness is that of what was drawn before.
  XJCML.pen = 0;
  XJCML.block_pen = 12;
  XJCML.thick = 3;
  XJCML.block_thick = 9;
  int32_t word = attribute(0, 0, 0, 0), kind = 0, p = 4023, t = 31, pen = 0;
  PENTH_PCK(pen, p, t);
  int32_t outside = pen;
  REPACK_NSTLAY(outside, word, kind);
  EXPECT_EQ(outside, pen);
  XJBLCK.ref_drawing = 1;
  REPACK_NSTLAY(pen, word, kind);
  EXPECT_EQ(NNNPEN(pen), 12);
  EXPECT_EQ(NNNLTH(pen), 9);
  XJBLCK.ref_drawing = 0;
  XJCML.block_pen = 7;
  XJCML.block_thick = 0;
}

TEST_F(TableMaps, WrittenAttributeWordsUseTheFilesNumbers) {
  READWRT.layer_map[3] = 2;
  READWRT.line_type_map[19] = 18;
  int32_t written = file_attribute_word(attribute(4, 20, 1, 0));
  int32_t layer = 0, lt = 0, dir = 0, opa = 0;
  BREAK_LAYXXX2(written, layer, lt, dir, opa);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(lt, 18);
  EXPECT_EQ(dir, 1);
  written = file_attribute_word(attribute(4, 17, 0, 0));
  EXPECT_EQ(IGET_LTYPE(written), 17);  // built-in: unchanged
}

}  // namespace
