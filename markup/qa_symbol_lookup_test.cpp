// The start-up zoom's look-up of a QA symbol through the real QA inquiries: a
// symbol on the mark-up layer found by the text its number text shows, with
// the point it refers to read from its attribute.
#include <gtest/gtest.h>

#include <string>

#include "database/attributes.h"
#include "database/layer_table.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "markup/markup_state.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_tags.h"
#include "runtime/string_slots.h"
#include "views/qa_zoom.h"

namespace {

class QaSymbolLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_text_store();
    QA = QaBlock{};
    // The mark-up layer, the only one on while the lookup runs.
    FixedText<kLayerNameLength> name("_MARKUP");
    int32_t idx = 0, keep = -1, on = 1, unlocked = 0;
    ADD_CHANGE_LAYER(idx, name, keep, keep, keep, on, unlocked);
    SKETCH.markup_layer = idx;
    QA.key[0] = attribute_name_key("QA_PT1");
    QA.key[5] = attribute_name_key("ID_OWNER");
  }
  void TearDown() override {
    QA = QaBlock{};
    SKETCH = SketchBlock{};
    free_text_store();
    end_empty_database();
  }
  // A QA symbol of size 2.5 at (140, 50) with its number text.
  static int32_t qa_symbol(const std::string& number) {
    const int32_t sym = build::placed_symbol("QASYM8|", {.code = kCodeInsert, .layer = SKETCH.markup_layer,
                                                         .height = 2.5, .width = 2.5, .x = 140.0, .y = 50.0});
    const int32_t text = build::symbol(kCodeText, number, SKETCH.markup_layer);
    int32_t kind = 5, t = text, key = QA.key[5], owner = sym;
    IPUTNGA(kind, t, key, owner);
    return sym;
  }
};

TEST_F(QaSymbolLookup, TheSymbolIsFoundByItsNumberTextExactly) {
  qa_symbol("7");
  const int32_t twelve = qa_symbol("12");
  FixedText<256> number("12");
  EXPECT_EQ(IGET_QA_SYM(number.ref()), twelve);
  number.ref().assign("012");
  EXPECT_EQ(IGET_QA_SYM(number.ref()), 0);
  number.ref().assign("1");
  EXPECT_EQ(IGET_QA_SYM(number.ref()), 0) << "the whole text, not a prefix";

  put_cstring(1, "12");
  double x = 0, y = 0, size = 0;
  GET_ZOOM_TO_QS_PARAMS(x, y, size);
  EXPECT_NEAR(x, 140.0 + 2.765, 1e-6);
  EXPECT_DOUBLE_EQ(y, 50.0);
  EXPECT_DOUBLE_EQ(size, 25.0);

  int32_t kind = 5, n = twelve, key = QA.key[0], len = 6;
  FixedText<256> point("100,50");
  PUTNGA(kind, n, key, point.ref(), len);
  GET_ZOOM_TO_QS_PARAMS(x, y, size);
  EXPECT_DOUBLE_EQ(x, 100.0);
  EXPECT_DOUBLE_EQ(y, 50.0);
  EXPECT_DOUBLE_EQ(size, 82.5);
}

}  // namespace
