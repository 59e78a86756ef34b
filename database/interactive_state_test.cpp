/*
 * Dirties the shared fields that SET_NOLOCK resets, calls it once, then checks the fields and the
 * recorded hook calls.
 */
#include "database/interactive_state.h"

#include <gtest/gtest.h>

#include "database/fakes/clear_hooks_log.h"
#include "database/layer_table.h"
#include "database/local_axes.h"
#include "database/testing/fresh_database.h"
#include "database/upcalls.h"

namespace {
class InteractiveState : public FreshDatabase {};

TEST_F(InteractiveState, SetNolockReturnsEverythingToNeutral) {
  reset_clear_hooks_fake();
  XJLAY0.append_mode = 3;
  inside_window_flag() = 1;
  no_clipping_flag() = 1;
  XJLOCA.circle_in_use = XJLOCA.symbol_in_use = 1;
  SET_NOLOCK();
  EXPECT_EQ(XJLAY0.append_mode, 0);
  EXPECT_EQ(inside_window_flag(), 0);
  EXPECT_EQ(no_clipping_flag(), 0);
  EXPECT_EQ(XJLOCA.circle_in_use, 0);
  EXPECT_EQ(XJLOCA.symbol_in_use, 0);
  // The log is compared as a whole, so order counts as well as content. The 0 is the argument
  // passed on to SET_NO_STOP; clear_print_range_switch adds no entry.
  const std::vector<std::string> expected = {"clear_refsym_flag", "clear_viewport_clip_flag",
                                             "clear_redraw_interrupt", "SET_NO_STOP 0"};
  EXPECT_EQ(clear_hooks_fake.calls, expected);
}
}  // namespace
