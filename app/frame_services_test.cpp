#include "app/frame_services.h"

#include <gtest/gtest.h>

#include "runtime/checked_alloc.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {

// The whole path of a failed allocation under "/qe" and "/ne": the frame's
// OK/Cancel box is silenced into a trace line and the program ends with 1.
TEST(FrameServices, SilencedAllocationFailureWritesTheTraceLine) {
  ScopedTraceCapture trace;
  for (int flag : {0, 1}) {
    frame_state = FrameState{};
    (flag ? frame_state.no_error_boxes : frame_state.quit_on_error) = 1;
    int code = exit_code_of([] {
      ScopedAllocFailure fail;
      scAlloc(100);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(trace.take(), "Memory Allocation Failed,Exiting Application\n");
    EXPECT_EQ(ask_ok_cancel("a", "b"), 0);
    EXPECT_EQ(trace.take(), "a,b\n");
  }
  frame_state = FrameState{};
}

}  // namespace
