/*
 * Checks the two integer stacks and the byte-to-word helper through exact index, capacity and
 * trace values. The fixture's tests share the global int_stacks, so it is rebuilt before each of
 * them and released afterwards. Values go on in one order and must come off in the reverse order
 * with the same counts, since the stacks store no record boundaries. Failure cases compare
 * captured trace text and, for stack 2, the exit code.
 */
#include "runtime/int_stacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "runtime/fakes/app_fakes.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/trace_capture.h"

namespace {

class IntStacksTest : public ::testing::Test {
 protected:
  // istacks_init frees what is there first, so capacities and indexes left by an earlier test
  // cannot leak into the next.
  void SetUp() override { istacks_init(); }
  void TearDown() override { istacks_free(); }
};

TEST_F(IntStacksTest, StartCapacities) {
  EXPECT_EQ(int_stacks.capacity1, 4096);
  EXPECT_EQ(int_stacks.threshold1, 3096);
  EXPECT_EQ(int_stacks.capacity2, 2048);
  EXPECT_EQ(int_stacks.idx_ipush, 0);
  EXPECT_EQ(int_stacks.idx_ipush1, 0);
}

TEST_F(IntStacksTest, PushesAndPopsRestoreExactly) {
  int32_t a[5] = {1, -2, 3, std::numeric_limits<int32_t>::min(), 5};
  int32_t five = 5, one = 7, three = 3;
  ipush(one);
  ipush_n(a, five);
  // These values need the byte comparison below: == treats -0.0 as equal to 0.0 and a NaN as
  // unequal to itself.
  double values[] = {3.5, -0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::quiet_NaN()};
  for (double& d : values) ipush2(d);
  int32_t tail[3] = {10, 20, 30};
  ipush_n(tail, three);
  EXPECT_EQ(int_stacks.idx_ipush, 1 + 5 + 8 + 3);

  int32_t back[3] = {};
  ipop_n(back, three);
  EXPECT_EQ(std::memcmp(back, tail, sizeof tail), 0);
  for (int k = 3; k >= 0; --k) {
    double d = 1.0;
    ipop2(d);
    EXPECT_EQ(std::memcmp(&d, &values[k], 8), 0) << k;  // bit for bit
  }
  int32_t b[5] = {};
  ipop_n(b, five);
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  int32_t v = 0;
  ipop(v);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(int_stacks.idx_ipush, 0);
}

TEST_F(IntStacksTest, DoubleGoesOnAsTwoWordsLowerAddressFirst) {
  double d = 1.0;  // 0x3FF0000000000000: lower-address word 0, higher 0x3FF00000
  ipush2(d);
  int32_t hi = 0, lo = 0;
  // The last word pushed comes off first, so the higher-address word arrives before the lower one.
  // The expected words assume a little-endian host.
  ipop(hi);
  ipop(lo);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0x3FF00000);
}

TEST_F(IntStacksTest, Stack1GrowsByItsRules) {
  for (int32_t i = 0; i < 4000; ++i) ipush(i);
  EXPECT_EQ(int_stacks.capacity1, 4096);  // single pushes used the margin
  int32_t one[1] = {4000}, n = 1;
  // The end, 4001, passes threshold 3096, so ipush_n grows one step although the entry would still
  // fit: 4096 + 2048 = 6144, with the threshold 1000 below.
  ipush_n(one, n);
  EXPECT_EQ(int_stacks.capacity1, 6144);
  EXPECT_EQ(int_stacks.threshold1, 5144);
  // Single pushes and doubles never write past capacity: they grow when full.
  for (int32_t i = 4001; i < 6144; ++i) ipush(i);
  EXPECT_EQ(int_stacks.capacity1, 6144);
  double d = 2.5;
  // The stack is exactly full at 6144, so the two words need one more step, to 8192.
  ipush2(d);
  EXPECT_EQ(int_stacks.capacity1, 8192);
  // One large ipush_n grows as far as it needs.
  static int32_t big[10000];
  for (int32_t i = 0; i < 10000; ++i) big[i] = -i;
  int32_t many = 10000;
  // The end is 6146 + 10000 = 16146. The threshold adds one step, to 10240, and the capacity loop
  // then goes on to 16384.
  ipush_n(big, many);
  EXPECT_GE(int_stacks.capacity1, int_stacks.idx_ipush);
  int32_t back[10000];
  ipop_n(back, many);
  EXPECT_EQ(std::memcmp(back, big, sizeof big), 0);
  double e = 0;
  ipop2(e);
  EXPECT_EQ(e, 2.5);
  // Entry i holds value i, so this also proves that the resizes kept the old contents. ASSERT
  // stops at the first mismatch instead of reporting thousands.
  for (int32_t i = 6143; i >= 0; --i) {
    int32_t v = -1;
    ipop(v);
    ASSERT_EQ(v, i);
  }
}

TEST_F(IntStacksTest, Stack2GrowsByAtLeast1024) {
  static int32_t a[3000];
  for (int32_t i = 0; i < 3000; ++i) a[i] = i * 3;
  int32_t n = 2000, m = 100, big = 3000;
  ipush1_n(a, n);
  EXPECT_EQ(int_stacks.capacity2, 2048);
  ipush1_n(a, m);  // 2100 > 2048: grows by 1024
  EXPECT_EQ(int_stacks.capacity2, 3072);
  ipush1_n(a, big);  // 5100 > 3072: grows by 3000
  EXPECT_EQ(int_stacks.capacity2, 6072);
  int32_t back[3000];
  ipop1_n(back, big);
  EXPECT_EQ(std::memcmp(back, a, sizeof a), 0);
  ipop1_n(back, m);
  EXPECT_EQ(back[99], 297);
  EXPECT_EQ(int_stacks.idx_ipush1, 2000);
}

TEST_F(IntStacksTest, Stack1UnderflowIsTracedAndNeverReadsOutside) {
  ScopedTraceCapture trace;
  int32_t v = 99;
  ipop(v);
  // The trace shows the index as it would have become, 0 - 1, while the stored index is reset to
  // 0.
  EXPECT_EQ(trace.take(), "FATAL ERROR:idx_ipush==-1\n");
  EXPECT_EQ(v, 0);
  EXPECT_EQ(int_stacks.idx_ipush, 0);  // the stack stays usable

  int32_t two[2] = {11, 12}, n2 = 2, n4 = 4;
  ipush_n(two, n2);
  int32_t four[4] = {9, 9, 9, 9};
  ipop_n(four, n4);
  EXPECT_EQ(trace.take(), "FATAL ERROR:idx_ipush==-2\n");
  EXPECT_EQ(four[0], 0);
  EXPECT_EQ(four[1], 0);
  EXPECT_EQ(four[2], 11);  // what there was goes to the last places
  EXPECT_EQ(four[3], 12);

  double d = 5;
  ipop2(d);
  EXPECT_EQ(d, 0.0);
  int32_t drop = 3;
  ipop_drop(drop);
  // take hands over only what was traced since the previous take, here the double pop (0 - 2) and
  // the drop (0 - 3).
  EXPECT_EQ(trace.take(), "FATAL ERROR:idx_ipush==-2\nFATAL ERROR:idx_ipush==-3\n");
  EXPECT_EQ(int_stacks.idx_ipush, 0);
  ipush(v);
  EXPECT_EQ(int_stacks.idx_ipush, 1);
}

TEST_F(IntStacksTest, NegativeCountsAreRefused) {
  ScopedTraceCapture trace;
  int32_t a[1] = {1}, neg = -5;
  ipush_n(a, neg);
  ipop_n(a, neg);
  ipop_drop(neg);
  ipush1_n(a, neg);
  EXPECT_EQ(int_stacks.idx_ipush, 0);
  EXPECT_EQ(int_stacks.idx_ipush1, 0);
  EXPECT_EQ(trace.take(),
            "ipush_n: negative count -5 refused\nipop_n: negative count -5 refused\n"
            "ipop_drop: negative count -5 refused\nipush1_n: negative count -5 refused\n");
}

// pop_entries empties the stack before XABORT runs, so the index is already 0 when the captured
// exit returns control here.
TEST_F(IntStacksTest, Stack2UnderflowStopsTheEngine) {
  ScopedTraceCapture trace;
  int32_t a[3] = {4, 5, 6}, one = 1, three = 3;
  ipush1_n(a, one);
  EXPECT_EQ(exit_code_of([&] { ipop1_n(a, three); }), 1);
  std::string lines = trace.take();
  EXPECT_EQ(lines.rfind("FATAL ERROR:idx_ipush1==-2\n", 0), 0u) << lines;
  EXPECT_NE(lines.find("XABORT(1)"), std::string::npos) << lines;
  EXPECT_EQ(int_stacks.idx_ipush1, 0);
}

// After the free both capacities are 0, so the first push on each stack must allocate from a null
// pointer: 2048 entries for stack 1, 1024 for stack 2.
TEST_F(IntStacksTest, PushesWorkBeforeInit) {
  istacks_free();
  int32_t v = 42;
  ipush(v);
  int32_t a[2] = {1, 2}, two = 2;
  ipush1_n(a, two);
  v = 0;
  ipop(v);
  EXPECT_EQ(v, 42);
}

TEST(BytesToInt, LowestByteFirst) {
  EXPECT_EQ(bytes_to_int("ABCD"), 0x44434241);
  // Bytes above 0x7F must not be sign-extended when they are combined, which is why the helper
  // goes through unsigned char.
  EXPECT_EQ(bytes_to_int("\xff\xff\xff\xff"), -1);
  EXPECT_EQ(bytes_to_int("\x01\x00\x00\x80"), static_cast<int32_t>(0x80000001u));
}

}  // namespace
