// The handle index: every handle found at the position given with it, a
// repeated handle refused, absent handles not found, through growth.
#include "dwgkit/handle_index.h"

#include <gtest/gtest.h>

namespace dwgkit {
namespace {

TEST(HandleIndex, FindsEveryHandleThroughGrowthAndRefusesRepeats) {
  // Sequential handles (as a writer numbers them), spread ones, and the null
  // handle, which an empty slot cannot hold.
  struct Case {
    const char* name;
    uint64_t first, step;
    uint32_t count;
    size_t reserved;
  };
  const Case cases[] = {{"sequential", 1, 1, 5000, 0},
                        {"sequential reserved", 0x20, 1, 5000, 5000},
                        {"spread", 0x1000, 0x100000001ull, 3000, 10},
                        {"high bits", 0xFFFFFFFF00000000ull, 0x10000, 2000, 0}};
  for (const Case& c : cases) {
    HandleIndex index;
    index.reserve(c.reserved);
    for (uint32_t i = 0; i < c.count; ++i) EXPECT_TRUE(index.insert(c.first + i * c.step, i)) << c.name << " " << i;
    for (uint32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(index.find(c.first + i * c.step), i) << c.name << " " << i;
      EXPECT_FALSE(index.insert(c.first + i * c.step, i + 1)) << c.name << " " << i;
      EXPECT_EQ(index.find(c.first + i * c.step), i) << c.name << " " << i;
    }
    EXPECT_EQ(index.find(c.first + c.count * c.step), HandleIndex::kAbsent) << c.name;
    EXPECT_EQ(index.find(0), HandleIndex::kAbsent) << c.name;
    EXPECT_TRUE(index.insert(0, 7)) << c.name;
    EXPECT_FALSE(index.insert(0, 8)) << c.name;
    EXPECT_EQ(index.find(0), 7u) << c.name;
    index.clear();
    EXPECT_EQ(index.find(c.first), HandleIndex::kAbsent) << c.name;
    EXPECT_EQ(index.find(0), HandleIndex::kAbsent) << c.name;
  }
}

// Erasing keeps every other handle reachable, also those whose probe runs
// passed the erased slot (collisions wrap around the table's end).
TEST(HandleIndex, ErasedHandlesAreGoneAndTheOthersStay) {
  struct Case {
    const char* name;
    uint64_t first, step;
    uint32_t count;
    uint32_t erase_every;
  };
  const Case cases[] = {{"sequential, every third", 1, 1, 4000, 3},
                        {"spread, every other", 0x1000, 0x100000001ull, 3000, 2},
                        {"high bits, all but one in seven", 0xFFFFFFFF00000000ull, 0x10000, 2000, 1}};
  for (const Case& c : cases) {
    HandleIndex index;
    for (uint32_t i = 0; i < c.count; ++i) index.insert(c.first + i * c.step, i);
    auto erased = [&](uint32_t i) { return c.erase_every == 1 ? i % 7 != 0 : i % c.erase_every == 0; };
    for (uint32_t i = 0; i < c.count; ++i)
      if (erased(i)) index.erase(c.first + i * c.step);
    index.erase(c.first + c.count * c.step);  // never there: nothing changes
    for (uint32_t i = 0; i < c.count; ++i)
      EXPECT_EQ(index.find(c.first + i * c.step), erased(i) ? HandleIndex::kAbsent : i) << c.name << " " << i;
    // An erased handle can come back.
    uint32_t back = 0;
    while (!erased(back)) ++back;
    EXPECT_TRUE(index.insert(c.first + back * c.step, 99)) << c.name;
    EXPECT_EQ(index.find(c.first + back * c.step), 99u) << c.name;
  }
}

}  // namespace
}  // namespace dwgkit
