// The viewer's block classes by the name of a block reference.
#include <gtest/gtest.h>

#include "import/upcalls.h"
#include "runtime/string_slots.h"

namespace {

// Slot 1 carries the name into classify_viewer_block, so it is filled before each call. The last
// case has digits beyond INT32_MAX, which count as no number and give kind 0.
TEST(ViewerBlocks, NamesGiveTheirClassAndNumber) {
  struct Case {
    const char* name;
    int32_t kind, number;
  } cases[] = {
      {"3/_V_W_M12|", 1, 12},     {"_v_w_m7", 1, 7},          {"work\\4\\_V_W_T3.DF3", 2, 3},
      {"_V_W_T0", 0, -1},         {"_V_W_M", 0, -1},          {"_V_W_Mx2", 0, -1},
      {"QASYM8|", 3, -1},         {"qasym5", 3, -1},          {"2/QACIRC|", 3, -1},
      {"QASYM4", 0, -1},          {"PLAN", 0, -1},            {"_V_W_M99999999999", 0, -1},
  };
  for (const Case& c : cases) {
    put_cstring(1, c.name);
    // kind is overwritten on each call, but number only for numbered blocks, so -1 survives
    // elsewhere.
    int32_t kind = -5, number = -1;
    classify_viewer_block(kind, number);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

}  // namespace
