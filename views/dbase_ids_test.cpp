/*
 * Checks the id of one entity for each kind from 1 to 7, and that kind 0 falls back to the base of
 * kind 7.
 */
#include "views/dbase_ids.h"

#include <gtest/gtest.h>

TEST(DbaseIds, KindOffsets) {
  struct Case {
    int32_t kind, n, id;
  };
  const Case cases[] = {{1, 5, 5},          {2, 7, 7},          {3, 1, 40000001}, {4, 12, 60000012},
                        {5, 3, 80000003},   {6, 2, 100000002},  {7, 3, 120000003}, {0, 1, 120000001}};
  for (const Case& c : cases) {
    int32_t kind = c.kind, n = c.n;
    EXPECT_EQ(IGET_DBASE_ID(kind, n), c.id) << c.kind;
    EXPECT_EQ(last_dbase_id, c.id);
  }
}
