// The services the inquiry reports ask of the mark-up folder: the drawing's
// extents and a QA symbol's number text.
#include <gtest/gtest.h>

#include <string>

#include "database/attributes.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "inquiry/upcalls.h"
#include "markup/markup_state.h"
#include "markup/qa_tags.h"

namespace {

constexpr int32_t kMarkupLayer = 1;

// QA and SKETCH are globals that outlive a test, so they are reset here as well as in the database
// and text store set-up.
class ReportServices : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_text_store();
    QA = QaBlock{};
    SKETCH.markup_layer = kMarkupLayer;
  }
  void TearDown() override {
    QA = QaBlock{};
    SKETCH = SketchBlock{};
    free_text_store();
    end_empty_database();
  }
};

TEST_F(ReportServices, TheExtentsAreTheStoredOnesWhileValidElseTheComputedRange) {
  build::line(build::point(-5, 2), build::point(30, 15));
  // The order is xmax, xmin, ymax, ymin: 50 and 10 come back as the x range, 40 and 20 as the y
  // range.
  const double stored[6] = {50, 10, 40, 20, 0, 0};
  std::copy(stored, stored + 6, XJCONT.extents);
  XJCONT.extents_valid = 1;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  GET_EXTENTS(xmin, ymin, xmax, ymax);
  EXPECT_EQ(xmin, 10);
  EXPECT_EQ(ymin, 20);
  EXPECT_EQ(xmax, 50);
  EXPECT_EQ(ymax, 40);
  // Only the flag changes; the stored values remain, so -5..30 by 2..15 can come only from the
  // line's points.
  XJCONT.extents_valid = 0;
  GET_EXTENTS(xmin, ymin, xmax, ymax);
  EXPECT_EQ(xmin, -5);
  EXPECT_EQ(ymin, 2);
  EXPECT_EQ(xmax, 30);
  EXPECT_EQ(ymax, 15);
}

TEST_F(ReportServices, TheQaNumberTextIsUnpackedIntoTheTextWorkArea) {
  const int32_t symbol = build::symbol(kCodeInsert, "QASYM8|", kMarkupLayer);
  int32_t s = symbol;
  EXPECT_EQ(IGET_QA_NUM_VAL(s), 0) << "no number text";
  const int32_t number = build::symbol(kCodeText, "A-12", kMarkupLayer);
  QA.key[5] = attribute_name_key("ID_OWNER");
  int32_t kind = kSymbol, n = number, owner = symbol;
  // The link sits on the number text and names the symbol as its owner.
  IPUTNGA(kind, n, QA.key[5], owner);
  // This is longer than "A-12", so any tail left unblanked would show in the 256-character
  // comparison below.
  XJTMPC.stx.assign("left over from before");
  EXPECT_EQ(IGET_QA_NUM_VAL(s), 4);
  EXPECT_EQ(XJTMPC.stx.view(), std::string("A-12") + std::string(252, ' '));
}

}  // namespace
