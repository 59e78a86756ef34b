/*
 * Exercises the allocator through its normal paths and through the stops that end the program.
 * Fatal calls run inside exit_code_of, which hands back the exit code so that the test can go on
 * and look at what was recorded. Box texts are read from app_fakes, trace lines from a
 * ScopedTraceCapture, and failed allocations are forced by a ScopedAllocFailure. The tests share
 * app_fakes, so the fixture resets it before and after each one.
 */
#include "runtime/checked_alloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/fakes/app_fakes.h"
#include "runtime/message_box.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/trace_capture.h"

namespace {

class CheckedAlloc : public ::testing::Test {
 protected:
  void SetUp() override { reset_app_fakes(); }
  void TearDown() override { reset_app_fakes(); }
};

TEST_F(CheckedAlloc, AllocatesResizesAndFrees) {
  char* p = static_cast<char*>(scRealloc(nullptr, 16));  // null block: fresh allocation
  std::memcpy(p, "0123456789abcdef", 16);
  p = static_cast<char*>(scRealloc(p, 100000));
  EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0);
  scFree(p, 100000);
  void* zero = scAlloc(0);
  EXPECT_NE(zero, nullptr);
  // scAlloc(0) asked for one byte, so 1 is the size to give back; passing 0 here would end the
  // program.
  scFree(zero, 1);
}

TEST_F(CheckedAlloc, StrDupAndStrAlloc) {
  char* s = strDup("abc");
  ASSERT_NE(s, nullptr);
  // Four bytes are compared so that the terminating NUL counts too.
  EXPECT_EQ(std::memcmp(s, "abc", 4), 0);
  scFree(s, 4);
  char* empty = strDup("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], '\0');
  scFree(empty, 1);
  EXPECT_EQ(strDup(nullptr), nullptr);

  ScopedTraceCapture trace;
  EXPECT_EQ(strAlloc(0), nullptr);
  EXPECT_EQ(trace.take(), "s t r Alloc> wrong size value.");
  char* five = strAlloc(5);
  // strAlloc(5) makes 6 bytes, so index 5 is the last one and 6 is the size to free.
  five[5] = '\0';
  scFree(five, 6);
}

// Every fatal stop asks the frame's OK/Cancel box with its own text and
// caption and ends with code 1, whatever the answer.
TEST_F(CheckedAlloc, FatalStopsAskTheUserAndExitWithCode1) {
  struct Case {
    const char* what;
    int32_t answer;
    const char* text;
    const char* caption;
  } cases[] = {
      {"scAlloc", 1, "Memory Allocation Failed", "Exiting Application"},
      {"scRealloc", 0, "scRealloc err", "Exit VT"},
      {"scRealloc null", 1, "scRealloc err", "Exit VT"},
      {"scAlloc negative", 0, "Memory Allocation Failed", "Exiting Application"},
      {"scFree", 1, "Ending session from scFree", "size <= 0"},
  };
  for (const Case& c : cases) {
    reset_app_fakes();
    app_fakes.ask_ok_cancel_answer = c.answer;
    std::string what = c.what;
    // Taken straight from malloc before a failure is installed, so the scRealloc case has a real
    // block to keep.
    void* kept = std::malloc(8);
    int code = exit_code_of([&] {
      if (what == "scAlloc") {
        ScopedAllocFailure fail;
        scAlloc(64);
      } else if (what == "scRealloc") {
        ScopedAllocFailure fail;
        scRealloc(kept, 64);
      } else if (what == "scRealloc null") {
        ScopedAllocFailure fail;
        scRealloc(nullptr, 64);
      } else if (what == "scAlloc negative") {
        // A negative size is refused before raw_realloc is reached, so no forced failure is
        // needed.
        scAlloc(-1);
      } else {
        scFree(kept, 0);
      }
    });
    EXPECT_EQ(code, 1) << what;
    ASSERT_EQ(app_fakes.ask_ok_cancel_calls.size(), 1u) << what;
    EXPECT_EQ(app_fakes.ask_ok_cancel_calls[0].first, c.text);
    EXPECT_EQ(app_fakes.ask_ok_cancel_calls[0].second, c.caption);
    std::free(kept);  // a failed realloc or refused scFree leaves the block
  }
}

TEST_F(CheckedAlloc, SilencedBoxesBecomeTraceLines) {
  ScopedTraceCapture trace;
  for (int flag : {0, 1}) {
    // Without this reset the second round would run with both flags set and not show that either
    // one silences the box.
    reset_app_fakes();
    (flag ? app_fakes.no_error_boxes : app_fakes.quit_on_error) = 1;
    EXPECT_EQ(exit_code_of([] { fatal_error_exit(); }), 1);
    EXPECT_EQ(trace.take(), "An error has occurred.\r\nAbout to exit.,Exiting Vistrane\n");
    EXPECT_EQ(msg_box(nullptr, "Memory Allocation Failed", "Exiting Application", kMbOkCancel), 0);
    EXPECT_EQ(trace.take(), "Memory Allocation Failed,Exiting Application\n");
  }
}

}  // namespace
