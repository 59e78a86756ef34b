// The shared vertex buffer: its growth rule, exact and direct allocations,
// and that appended entries survive every growth.
#include "dwgread/vertex_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void append(double x) {
  ASSERT_EQ(vertex_buffer_reserve(), 1);
  BufferVertex& v = vertex_buffer_data()[vertex_buffer_count()++];
  v = BufferVertex{};
  v.x = x;
  v.bulge = -x;
}

// A buffer past 65,536 entries grows by half of itself: a million appended
// vertices take a few dozen growths, not a thousand copies of a growing
// array, and every entry survives them.
TEST(VertexBuffer, ALargeBufferGrowsByHalfOfItself) {
  vertex_buffer_free();
  int32_t growths = 0, last = 0;
  for (int32_t i = 0; i < 1000000; ++i) {
    ASSERT_EQ(vertex_buffer_reserve(), 1);
    vertex_buffer_data()[vertex_buffer_count()++].x = i;
    if (vertex_buffer_capacity() != last) {
      if (last >= 65536) EXPECT_EQ(vertex_buffer_capacity(), last + last / 2);
      last = vertex_buffer_capacity();
      ++growths;
    }
  }
  EXPECT_LT(growths, 80);
  for (int32_t i = 0; i < 1000000; i += 999) ASSERT_EQ(vertex_buffer_data()[i].x, i);
  vertex_buffer_free();
}

TEST(VertexBuffer, GrowsBySteppingThirtyTwoToTenTwentyFourAndKeepsItsEntries) {
  vertex_buffer_free();
  std::vector<int32_t> capacities;
  for (int32_t i = 0; i < 5000; ++i) {
    append(i);
    if (capacities.empty() || capacities.back() != vertex_buffer_capacity())
      capacities.push_back(vertex_buffer_capacity());
  }
  // 32, then steps 64, 128, 256, 512, 1024, 1024, ...
  const std::vector<int32_t> expected = {32, 96, 224, 480, 992, 2016, 3040, 4064, 5088};
  EXPECT_EQ(capacities, expected);
  ASSERT_EQ(vertex_buffer_count(), 5000);
  for (int32_t i = 0; i < 5000; ++i) {
    ASSERT_EQ(vertex_buffer_data()[i].x, i);
    ASSERT_EQ(vertex_buffer_data()[i].bulge, -i);
  }
  // Every entry not yet written is zero.
  EXPECT_EQ(vertex_buffer_data()[5000].x, 0.0);
  vertex_buffer_free();
  EXPECT_EQ(vertex_buffer_count(), 0);
  EXPECT_EQ(vertex_buffer_capacity(), 0);
  EXPECT_EQ(vertex_buffer_growth_step(), 32);
  EXPECT_EQ(vertex_buffer_data(), nullptr);
}

TEST(VertexBuffer, ExactAndDirectAllocations) {
  ASSERT_EQ(alloc_vertex_buffer(10), 1);
  EXPECT_EQ(vertex_buffer_capacity(), 10);
  EXPECT_EQ(vertex_buffer_count(), 0);
  EXPECT_EQ(vertex_buffer_size(), 10);
  // A reader's direct array of a known count: capacity 0, and a reserve
  // past its end keeps what was written and makes room for the next entry.
  ASSERT_EQ(alloc_vertex_buffer_direct(40), 1);
  EXPECT_EQ(vertex_buffer_capacity(), 0);
  for (int32_t i = 0; i < 40; ++i) {
    vertex_buffer_data()[i].x = i + 1;
    ++vertex_buffer_count();
  }
  ASSERT_EQ(vertex_buffer_reserve(), 1);
  EXPECT_GE(vertex_buffer_size(), 41);
  for (int32_t i = 0; i < 40; ++i) ASSERT_EQ(vertex_buffer_data()[i].x, i + 1);
  append(99);
  EXPECT_EQ(vertex_buffer_data()[40].x, 99);
  vertex_buffer_free();
}

TEST(VertexBuffer, RefusesWhatItCannotHoldAndStaysAsItWas) {
  ASSERT_EQ(alloc_vertex_buffer(-1), 0);
  EXPECT_EQ(vertex_buffer_size(), 0);
  EXPECT_EQ(alloc_vertex_buffer(int32_t(2147483647)), 0);
  EXPECT_EQ(vertex_buffer_size(), 0);
  append(1);
  const BufferVertex* before = vertex_buffer_data();
  vertex_buffer_count() = 2147483600;  // a damaged count
  EXPECT_EQ(vertex_buffer_reserve(), 0);
  EXPECT_EQ(vertex_buffer_data(), before);
  vertex_buffer_free();
}

}  // namespace
