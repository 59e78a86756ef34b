/*
 * Checks that a known id gives its text and that absent ids give null.
 */
#include "resources/string_table.h"

#include <gtest/gtest.h>

TEST(StringTable, FindsByIdAndReportsMissing) {
  ASSERT_NE(find_res_string(1040), nullptr);
  EXPECT_STREQ(find_res_string(1040), "Vistrane");
  EXPECT_EQ(find_res_string(-5), nullptr);
  EXPECT_EQ(find_res_string(999999), nullptr);
}
