#include "inquiry/attribute_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "database/attributes.h"
#include "database/upcalls.h"

namespace {

class AttributeKeys : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
  }
  static int32_t index(const std::string& name) {
    FixedText<32> field(name);
    int32_t len = static_cast<int32_t>(name.size());
    return INDEX_NGA(field, len);
  }
};

// Looking a key up never adds it; only keys within the table's count are
// found, the first of equal ones winning.
TEST_F(AttributeKeys, KeysAreFoundByTheirWholeNameWithoutBeingAdded) {
  EXPECT_EQ(index("M_LABEL"), 0);
  EXPECT_EQ(XJLPTX.name_count, 0);
  for (const char* name : {"M_LENG", "M_LABEL", "M_AREA"}) attribute_name_key(name);
  EXPECT_EQ(index("M_LABEL"), 2);
  EXPECT_EQ(index("M_AREA"), 3);
  EXPECT_EQ(index("M_"), 0) << "a prefix is another name";
  EXPECT_EQ(index("m_label"), 0) << "names compare exactly";
  XJNGNM.name(5).assign("M_AREA");  // beyond the count: not a key
  EXPECT_EQ(index("M_BOUNDARY"), 0);
  XJLPTX.name_count = 5;
  XJNGNM.name(4).assign("M_AREA");
  EXPECT_EQ(index("M_AREA"), 3);
  XJLPTX.name_count = 5000;  // a damaged count stops at the table's end
  XJNGNM.name(kNgaNameCount).assign("LAST");
  EXPECT_EQ(index("LAST"), kNgaNameCount);
}

// The import's INIT_NGA finds a key INDEX_NGA finds, and adds the others.
TEST_F(AttributeKeys, InitNgaAddsWhatIndexNgaDoesNotFind) {
  FixedText<32> name("VW_TL");
  int32_t len = 5;
  EXPECT_EQ(INDEX_NGA(name, len), 0);
  const int32_t key = INIT_NGA(name, len);
  EXPECT_EQ(INDEX_NGA(name, len), key);
  EXPECT_EQ(INIT_NGA(name, len), key);
  EXPECT_EQ(XJLPTX.name_count, 1);
}

}  // namespace
