// Which printer open of a run starts the print document.
#include <gtest/gtest.h>

#include "print/print_run.h"
#include "print/print_state.h"

namespace {

// One row of the table: the state set before the call, the answer expected, and the run_start left
// behind, because the call may use that flag up.
struct StartCase {
  const char* what;
  int32_t multi_drawing, layouts_mode, view_count, view_index, run_start;
  int32_t expected, run_start_after;
};

TEST(StartOfPrintRun, OnlyTheFirstOpenOfARunStartsTheDocument) {
  const StartCase cases[] = {
      {"the current drawing as shown", 0, 0, 0, 0, 0, 1, 0},
      {"the first named view of the current drawing", 0, 0, 3, 1, 0, 1, 0},
      {"a later named view of the current drawing", 0, 0, 3, 2, 0, 0, 0},
      {"first item of a run over drawings", 1, 0, 0, 0, 1, 1, 0},
      {"later item of a run over drawings", 1, 0, 0, 0, 0, 0, 0},
      {"first page of a walk over layouts", 0, 1, 0, 0, 1, 1, 0},
      {"later page of a walk over layouts", 0, 1, 0, 0, 0, 0, 0},
      {"a named view in a run over drawings follows the run", 1, 0, 3, 1, 0, 0, 0},
  };
  // These records are shared by the whole program, so they are copied here and put back after the
  // loop. The checks are EXPECT, which carries on after a failure, so the restore below is still
  // reached.
  const int32_t kept_mode = print_options().layouts_mode;
  const XjPrntBlock kept_prnt = XJPRNT;
  const VwPrntBlock kept_vw = VWPRNT;
  for (const StartCase& c : cases) {
    XJPRNT.multi_drawing = c.multi_drawing;
    print_options().layouts_mode = c.layouts_mode;
    VWPRNT.view_count = c.view_count;
    VWPRNT.view_index = c.view_index;
    XJPRNT.run_start = c.run_start;
    EXPECT_EQ(IS_START_OF_PRINT_RUN(), c.expected) << c.what;
    // The first item of a run goes in with run_start 1 and must come out with 0, so that the next
    // open answers 0.
    EXPECT_EQ(XJPRNT.run_start, c.run_start_after) << c.what;
  }
  print_options().layouts_mode = kept_mode;
  XJPRNT = kept_prnt;
  VWPRNT = kept_vw;
}

}  // namespace
