/*
 * Checks the layer-name test through string slot 1, where it reads its input, and the round trip
 * of a recorded layer index.
 */
#include "markup/markup_layer.h"

#include <gtest/gtest.h>

#include "database/upcalls.h"
#include "runtime/string_slots.h"

namespace {

TEST(MarkupLayerName, IsMarkupWhateverTheCaseAndNothingLonger) {
  struct Case {
    const char* name;
    int32_t is_markup;
  } cases[] = {{"_MARKUP", 1}, {"_markup", 1}, {"_MarkUp", 1}, {"_MARKUP ", 1},
               {"_MARKUP2", 0}, {"MARKUP", 0}, {" _MARKUP", 0}, {"_MARKU", 0}, {"", 0}};
  for (const Case& c : cases) {
    FixedText<56> field(c.name);  // the engine hands a blank-padded name
    int32_t slot = 1;
    // "_MARKUP " can only give 1 if its trailing blank is dropped here, since the eighth byte
    // compared must be NUL.
    ASSIGN_C_STRING(slot, field);
    EXPECT_EQ(is_markup_layer_name(), c.is_markup) << '"' << c.name << '"';
  }
}

TEST(MarkupLayerName, TheWindowsSideRecordsTheLayer) {
  int32_t idx = 6;
  mark_markup_layer(idx);
  EXPECT_EQ(windows_markup_layer(), 6);
}

}  // namespace
