// The highlight mode: the mode word the drawers read, the pen chosen while it
// is on, and the normal raster mode afterwards.
#include "views/upcalls.h"

#include <gtest/gtest.h>

#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "graphics/testing/kernel_fixture.h"
#include "text/line_state.h"

namespace {

using HighlightMode = KernelTest;

TEST_F(HighlightMode, MinusTwoSwitchesItOnAnyOtherValueOff) {
  struct Case {
    int32_t icol, word;
  };
  for (const Case c : {Case{-2, -2}, Case{0, 0}, Case{-2, -2}, Case{7, 0}, Case{-1, 0}}) {
    int32_t xor_mode = 2;
    LINMOD(xor_mode);
    int32_t icol = c.icol;
    COLOUR(icol);
    EXPECT_EQ(IQ_COLOUR(), c.word) << c.icol;
    EXPECT_EQ(XJCML.highlight, c.word) << "the line state follows it";
    EXPECT_EQ(MODLIN(), 0) << "lines are drawn normally afterwards";
  }
}

}  // namespace
