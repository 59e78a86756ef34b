// The selection's queries about block references that the explode relies on:
// whether the drawing holds one (with its message), the whole-drawing range
// test and the pick aid.
#include <gtest/gtest.h>

#include <string>

#include "database/layer_states.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/kernel_services.h"
#include "graphics/testing/kernel_fixture.h"
#include "runtime/fakes/app_fakes_messages.h"

namespace {

class BlockReferenceQueries : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    start_empty_database();
    reset_text_store();
    reset_fake_dialogs();
  }
  // The import and whole-drawing flags outlive a test body, and one test leaves the whole-drawing
  // flag on. Both are turned off here so that the next test starts with neither.
  void TearDown() override {
    int32_t off = 0;
    FLAG_READING_DXF(off);
    SET_WHOLDR(off);
    free_text_store();
    end_empty_database();
    KernelTest::TearDown();
  }
  static int32_t has_references(int32_t message) { return IHAS_REFSYMS(message); }
  // What the message dialogs showed since the last look.
  static std::string shown() {
    std::string all;
    for (const std::string& call : g_fake_dialogs.calls) all += call + "\n";
    // Emptying the log lets a later check that a message is absent concern the latest call alone,
    // not one an earlier step showed.
    g_fake_dialogs.calls.clear();
    return all;
  }
  static void set_layer_shown(int32_t layer, int32_t on) {
    int32_t l = layer, state = on;
    IDX_ACTIVATE_LAY(l, state);
  }
};

TEST_F(BlockReferenceQueries, ADrawingWithoutAShownReferenceSaysSoUnlessAFileIsImported) {
  EXPECT_EQ(has_references(1), 0);
  EXPECT_NE(shown().find("Drawing does not have any Blocks"), std::string::npos);
  EXPECT_EQ(has_references(0), 0);
  EXPECT_EQ(shown().find("Drawing does not have any Blocks"), std::string::npos) << "asked without message";

  // The message is still asked for with 1 below, so its absence can come only from the import
  // flag.
  int32_t importing = 1;
  FLAG_READING_DXF(importing);
  EXPECT_EQ(has_references(1), 0);
  EXPECT_EQ(shown().find("Drawing does not have any Blocks"), std::string::npos) << "not while importing";
  importing = 0;
  FLAG_READING_DXF(importing);

  // A text is no reference; a reference on a layer that is off or an
  // inactive one does not count either.
  test_symbol(kCodeText);
  // The reference lies on layer 1, so switching that layer off must bring the answer back to 0
  // although the symbol itself is unchanged.
  const int32_t door = test_symbol(kCodeInsert);
  set_layer_shown(1, 0);
  EXPECT_EQ(has_references(0), 0);
  set_layer_shown(1, 1);
  EXPECT_EQ(has_references(1), 1);
  EXPECT_EQ(shown().find("Drawing does not have any Blocks"), std::string::npos);
  int32_t n = door;
  GSTSTR(n);
  // A negated code marks the symbol inactive. The record is loaded into the shared buffer, changed
  // there and stored again; layer 1 is back on, so the 0 that follows is due to the code alone.
  XJTEXT.rec.word(symbol_word::kCode) = -kCodeInsert;
  PSTSTR(n);
  EXPECT_EQ(has_references(0), 0);
}

TEST_F(BlockReferenceQueries, TheWholeDrawingTestTakesShownActiveReferencesOnly) {
  const int32_t text = test_symbol(kCodeText);
  const int32_t door = test_symbol(kCodeInsert);
  int32_t kind = -5, n = door;
  // The same kind and symbol are refused here and taken in the first case below, so it is the
  // whole-drawing flag that makes the difference. A result of 0 means taken.
  EXPECT_EQ(KENTOT(kind, n), 1) << "outside the selection window";
  int32_t whole = 1;
  SET_WHOLDR(whole);
  struct Case {
    int32_t kind, symbol, layer_on, taken;
  };
  // Only the first case is taken. Each of the others departs from it in one respect: a text, a
  // hidden layer, symbol 0, a number past the last symbol built, and another kind.
  const Case cases[] = {{-5, door, 1, 1}, {-5, text, 1, 0}, {-5, door, 0, 0}, {-5, 0, 1, 0},
                        {-5, door + 1, 1, 0}, {-4, door, 1, 0}};
  for (const Case& c : cases) {
    set_layer_shown(1, c.layer_on);
    int32_t k = c.kind, s = c.symbol;
    EXPECT_EQ(KENTOT(k, s) == 0, c.taken == 1) << c.kind << " " << c.symbol << " " << c.layer_on;
  }
  set_layer_shown(1, 1);
}

TEST_F(BlockReferenceQueries, ThePickAidMarksShownReferencesAndTakesTheMarkersAwayAgain) {
  test_symbol(kCodeText);
  test_symbol(kCodeInsert);
  // A separate copy keeps the picture from before the markers, whatever is drawn on the front
  // image later.
  const QImage before = graphics_device.front.copy();
  int32_t kinds = 2, mode = 0, count = -1;
  DWSYRF(kinds, mode, count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(graphics_device.front == before) << "the reference is marked";
  // The second call with the same arguments must restore the picture exactly, so calls work in
  // pairs.
  DWSYRF(kinds, mode, count);
  EXPECT_TRUE(graphics_device.front == before);
  set_layer_shown(1, 0);
  // The markers were taken away just before, so an unchanged picture here means that nothing was
  // drawn, not that old markers were removed.
  DWSYRF(kinds, mode, count);
  EXPECT_TRUE(graphics_device.front == before) << "not on a layer that is off";
  set_layer_shown(1, 1);
}

}  // namespace
