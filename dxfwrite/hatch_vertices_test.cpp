// The boundary vertices of a plane as the inquiry's vertex list.
#include <gtest/gtest.h>

#include <vector>

#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "inquiry/upcalls.h"
#include "inquiry/vertex_list.h"

namespace {

// The vertex list is the global XJTMP, so its count is cleared before and after each test to keep
// one test's entries out of the next.
class HatchVertices : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    XJTMP.count = 0;
  }
  void TearDown() override {
    XJTMP.count = 0;
    end_empty_database();
  }
  // Takes its length from XJTMP.count, so comparing its result also checks that the walk stored
  // the count there and not just in its argument.
  static std::vector<std::vector<double>> listed() {
    std::vector<std::vector<double>> v;
    for (int32_t i = 0; i < XJTMP.count; ++i) v.push_back({XJTMP.xyz[i][0], XJTMP.xyz[i][1], XJTMP.xyz[i][2]});
    return v;
  }
};

TEST_F(HatchVertices, TheBoundaryVerticesAreListedInOrder) {
  const int32_t a = build::point(0, 0), b = build::point(10, 0, 1), c = build::point(10, 20), d = build::point(0, 20);
  // Two kinds of edge word: a bulge, too large for a point number, and the word of an invisible
  // edge. The second is negative, so a walk that failed to skip it would take it for point 32000.
  const int32_t bulge = 370000000 + 5000, invisible = -32000;
  struct Case {
    const char* what;
    std::vector<int32_t> words;
    std::vector<std::vector<double>> want;
  };
  // The closing corner is dropped only when more than three vertices were added: a, b, c, d, a
  // makes five and loses one, while a, b, a makes three and keeps its repeat.
  const Case cases[] = {
      {"four corners and the first again: the closing corner is dropped",
       {a, b, c, d, a},
       {{0, 0, 0}, {10, 0, 1}, {10, 20, 0}, {0, 20, 0}}},
      {"edge words after a negative vertex are no vertices",
       {-a, bulge, b, -c, invisible, d},
       {{0, 0, 0}, {10, 0, 1}, {10, 20, 0}, {0, 20, 0}}},
      {"three vertices keep a closing repeat",
       {a, b, a},
       {{0, 0, 0}, {10, 0, 1}, {0, 0, 0}}},
  };
  for (const Case& k : cases) {
    // The count goes in as the number of entries to keep and comes back as the new total, so it
    // starts at 0 for each case.
    int32_t plane = build::plane_over(k.words), count = 0;
    UNPACK_HATCH_VERTS(plane, count);
    EXPECT_EQ(count, static_cast<int32_t>(k.want.size())) << k.what;
    EXPECT_EQ(listed(), k.want) << k.what;
  }
}

// With a count of 1 the walk leaves entry 0 alone and fills entries 1 to 3, giving 4. Only the
// argument tells it where to start; XJTMP.count is still 0 at the call.
TEST_F(HatchVertices, ACountGivenAppendsAfterItsEntries) {
  const int32_t a = build::point(1, 1), b = build::point(2, 1), c = build::point(2, 2);
  XJTMP.xyz[0][0] = 7;
  XJTMP.xyz[0][1] = 8;
  XJTMP.xyz[0][2] = 9;
  int32_t plane = build::plane_over({a, b, c}), count = 1;
  UNPACK_HATCH_VERTS(plane, count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(listed(), (std::vector<std::vector<double>>{{7, 8, 9}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}));
}

// A boundary longer than the list keeps its first entries and writes
// nothing past the list.
TEST_F(HatchVertices, ALongBoundaryKeepsTheFirstEntriesOfTheList) {
  std::vector<int32_t> words;
  // The x of each point is its index, so the last entry shows which vertex landed there, and no
  // two points coincide to set off the dropping of a closing corner.
  for (int32_t i = 0; i < kMaxListVertices + 10; ++i) words.push_back(build::point(i, 0));
  int32_t plane = build::plane_over(words), count = 0;
  UNPACK_HATCH_VERTS(plane, count);
  EXPECT_EQ(count, kMaxListVertices);
  EXPECT_EQ(XJTMP.count, kMaxListVertices);
  EXPECT_EQ(XJTMP.xyz[kMaxListVertices - 1][0], kMaxListVertices - 1.0);
}

}  // namespace
