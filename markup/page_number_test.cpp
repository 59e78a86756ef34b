/*
 * Checks that STO_PAGENUM writes the current page on an entity under the registered page-number
 * attribute, and writes nothing when either the key or the page is 0. The fixture registers an
 * attribute name and keeps its key. A test then puts that key and a page into the shared globals,
 * calls STO_PAGENUM and reads the value back through page_of.
 */
#include <gtest/gtest.h>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "database/upcalls.h"
#include "markup/markup_state.h"
#include "runtime/testing/engine_trace_on.h"

namespace {

class PageNumber : public ::testing::Test {
 protected:
  void SetUp() override {
    create_database_stores();
    XJNEXT.next_cell = kFirstSpareCell;
    FixedText<32> name("V_PAGE");
    int32_t len = 6;
    key_ = INIT_NGA(name, len);
    ASSERT_GT(key_, 0);
  }
  // The key and the page are globals that outlive the stores, so they are put back for the tests
  // that follow.
  void TearDown() override {
    free_database_stores();
    XJLAY0.page_number_key = 0;
    SKETCH.current_page = 1;
  }
  // Gives -1 for an entity without the attribute, which cannot be mistaken for the pages 2 and 5
  // used here.
  int32_t page_of(int32_t kind, int32_t n) {
    int32_t mode = 0, notfound = 0;
    int32_t v = IGETNGA(kind, n, key_, mode, notfound);
    return notfound ? -1 : v;
  }
  int32_t key_ = 0;
};

TEST_F(PageNumber, RecordsTheCurrentPageOnlyWhenTheAttributeIsRegistered) {
  int32_t kind = 3, n = 1;
  SKETCH.current_page = 2;
  XJLAY0.page_number_key = 0;  // not registered: the entity shows on every page
  STO_PAGENUM(n, kind);
  EXPECT_EQ(page_of(kind, n), -1);

  XJLAY0.page_number_key = key_;
  STO_PAGENUM(n, kind);
  EXPECT_EQ(page_of(kind, n), 2);

  int32_t other = 2;
  SKETCH.current_page = 5;
  STO_PAGENUM(other, kind);
  EXPECT_EQ(page_of(kind, other), 5);
  // Storing page 5 on the second entity leaves the first at page 2.
  EXPECT_EQ(page_of(kind, n), 2);
}

TEST_F(PageNumber, ARegisteredAttributeWithoutAPageIsTracedAndNothingStored) {
  EngineTraceOn trace;
  int32_t kind = 2, n = 4;
  XJLAY0.page_number_key = key_;
  SKETCH.current_page = 0;
  STO_PAGENUM(n, kind);
  EXPECT_EQ(page_of(kind, n), -1);
  EXPECT_NE(trace.lines().find("page attribute known, current page 0"), std::string::npos);
}

}  // namespace
