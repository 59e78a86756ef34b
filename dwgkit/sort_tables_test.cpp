// A block's sort table puts its entity list in drawing order: the entities
// it names at their sort handles, the others at their own, a reference's
// attributes and SEQEND kept right after it, BLOCK and ENDBLK in their
// places.
#include "dwgkit/sort_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgkit/kit.h"
#include "testing/test_paths.h"

namespace {

using dwgkit::Kind;

// "KIND handle" of each record of the block's list.
std::vector<std::string> listed(const dwgkit::Drawing& d, const dwgkit::Block& b) {
  std::vector<std::string> out;
  for (uint32_t i : b.entities) {
    const dwgkit::Record& r = d.at(i);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(r.handle));
    out.push_back(r.type + " " + handle);
  }
  return out;
}

TEST(SortTables, ModelSpaceIsListedInTheOrderItsSortTableDraws) {
  dwgkit::LoadResult r = dwgkit::load(std::string(VT_TESTDATA) + "/draw_order/draw_order.dxf");
  ASSERT_TRUE(r.drawing) << r.message;
  dwgkit::Drawing& d = *r.drawing;
  const dwgkit::Block* model = d.model_space();
  ASSERT_NE(model, nullptr);
  const std::vector<std::string> before = listed(d, *model);
  dwgkit::order_by_sort_tables(d);
  const std::vector<std::string> after = listed(d, *model);
  ASSERT_EQ(after.size(), before.size());
  // The tagged reference (sort handle 1) with its attribute and SEQEND, the
  // first door (2), then the rest by their own handles: frame, wall, second
  // door, cell.
  std::vector<std::string> middle(after.begin() + 1, after.end() - 1);
  const std::vector<std::string> expected = {"INSERT 4C", "ATTRIB 4E", "SEQEND 4D", "INSERT 42", "LINE 2F",
                                             "LINE 30",   "LINE 31",   "LINE 32",   "LINE 41",   "INSERT 44",
                                             "INSERT 46"};
  EXPECT_EQ(middle, expected);
  EXPECT_EQ(d.at(model->entities.front()).kind, Kind::Block);
  EXPECT_EQ(d.at(model->entities.back()).kind, Kind::EndBlk);
  for (size_t k = 0; k < model->entities.size(); ++k) EXPECT_EQ(d.at(model->entities[k]).list_position, k);
  // A second pass changes nothing; blocks without a table keep their order.
  dwgkit::order_by_sort_tables(d);
  EXPECT_EQ(listed(d, *model), after);
  const dwgkit::Block* door = d.block_by_name("DOOR");
  ASSERT_NE(door, nullptr);
  ASSERT_GE(door->entities.size(), 4u);
  EXPECT_EQ(d.at(door->entities[1]).kind, Kind::Wipeout);
}

}  // namespace
