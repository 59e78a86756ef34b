// Block names of block-reference symbols.
#include "inquiry/block_names.h"

#include <gtest/gtest.h>

#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "database/upcalls.h"

namespace {

class BlockNames : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_text_store();
  }
  void TearDown() override {
    free_text_store();
    end_empty_database();
  }
};

// In "dir\Door  |" the bar at index 10 is the last non-blank and is dropped, and the name starts
// at index 4, past the backslash. That leaves length 6, with the two blanks before the bar kept.
TEST_F(BlockNames, TheNameIsPastTheFolderWithoutTheBarInUpperCase) {
  struct Case {
    const char* text;
    const char* name;
    int32_t len;
  };
  const Case cases[] = {{"C:\\blocks\\door|", "DOOR", 4}, {"qasym6", "QASYM6", 6}, {"Pump-2b", "PUMP-2B", 7},
                        {"|", "", 0},                    {"\\dir\\|", "", 0},     {"dir\\Door  |", "DOOR  ", 6},
                        {"/home/u/work/QASYM8|", "QASYM8", 6}};  // a reference the program made
  for (const Case& c : cases) {
    int32_t n = build::symbol(kCodeInsert, c.text);
    // Stale text and a length of -1 show that both results are overwritten, even for an empty
    // name.
    FixedText<256> name("stale");
    int32_t len = -1;
    GET_BLOCK_NAME0(n, name.ref(), len);
    EXPECT_EQ(len, c.len) << c.text;
    EXPECT_EQ(std::string(name.ref().prefix(len)), c.name) << c.text;
    // For an empty name the search gives npos, and npos + 1 wraps to 0, so the expected text is
    // empty too.
    EXPECT_EQ(name.ref().trimmed(), std::string(c.name).substr(0, std::string(c.name).find_last_not_of(' ') + 1));
  }
  // A text symbol fails the reference test, so the blank name and zero length set beforehand
  // stand.
  int32_t text = build::symbol(kCodeText, "door");
  FixedText<256> name("stale");
  int32_t len = -1;
  GET_BLOCK_NAME0(text, name.ref(), len);
  EXPECT_EQ(len, 0) << "a text has no block name";
  EXPECT_EQ(name.ref().trimmed(), "");
}

}  // namespace
