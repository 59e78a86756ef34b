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

// Trimming takes blanks off eight at a time, then one at a time: every length
// of text in buffers of every size around that step keeps its last non-blank
// character, inner blanks included.
TEST(FixedText, TrimsEveryTextLengthInEveryBufferSize) {
  for (int32_t size = 0; size <= 40; ++size) {
    for (int32_t length = 0; length <= size; ++length) {
      std::string buffer(static_cast<size_t>(size), ' ');
      for (int32_t i = 0; i < length; ++i) buffer[static_cast<size_t>(i)] = i % 3 == 1 ? ' ' : 'a' + i % 26;
      // The text ends in a non-blank character (or is empty).
      int32_t want = length;
      while (want > 0 && buffer[static_cast<size_t>(want - 1)] == ' ') --want;
      const TextRef ref(buffer.data(), size);
      EXPECT_EQ(ref.trimmed().size(), static_cast<size_t>(want)) << "size " << size << ", length " << length;
      EXPECT_EQ(ref.trimmed().data(), buffer.data());
    }
  }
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
