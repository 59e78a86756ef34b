#include "runtime/fixed_text.h"

#include <gtest/gtest.h>

#include "runtime/word_record.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/trace_capture.h"

TEST(FixedText, PadsCutsAndTrims) {
  FixedText<8> t("abc");
  EXPECT_EQ(t.view(), "abc     ");
  EXPECT_EQ(t.ref().trimmed(), "abc");
  t.assign("0123456789");
  EXPECT_EQ(t.view(), "01234567");
  FixedText<4> blank;
  EXPECT_EQ(blank.ref().trimmed(), "");
  EXPECT_EQ(t.ref().at(1), '0');
  EXPECT_EQ(t.ref().sub(7, 5).view(), "67");
  EXPECT_EQ(t.ref().sub(9, 5).size(), 0);
}

TEST(WordRecord, DoublesAtOddWordsKeepTheirBits) {
  WordRecord<5> r;
  r.set_dbl(2, -1e19);
  r.word(1) = 7;
  r.word(4) = -3;
  EXPECT_EQ(r.dbl(2), -1e19);
  EXPECT_EQ(r.word(1), 7);
  EXPECT_EQ(r.word(4), -3);
  EXPECT_EQ(sizeof r, 20u);
}

TEST(ExitHook, CaptureReportsTheCode) {
  EXPECT_EQ(exit_code_of([] { program_exit(3); }), 3);
  EXPECT_EQ(exit_code_of([] {}), -1000);
}

TEST(ExitHookDeathTest, DefaultEndsTheProcess) {
  EXPECT_EXIT(program_exit(1), testing::ExitedWithCode(1), "");
}

TEST(Ctrace, CaptureCollectsFormattedLines) {
  ctrace_printf("not captured %d\n", 1);
  ScopedTraceCapture cap;
  EXPECT_EQ(ctrace_on(), 1);
  ctrace_printf("f():x==%d %s\n", 42, "y");
  EXPECT_EQ(cap.take(), "f():x==42 y\n");
}
