/*
 * Passes names through slot 1 and checks the returned length and both global buffers, which keep
 * their contents between steps.
 */
#include "dwgread/reader_file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/string_slots.h"

namespace {

TEST(ReaderFileNames, NameFromSlotOneIsCopiedAndKept) {
  put_cstring(1, "/drawings/plan.dwg");
  EXPECT_EQ(copy_dxf_name_to_engine(), 18);
  EXPECT_STREQ(dxf_file_name, "/drawings/plan.dwg");
  save_dxf_name(0);
  EXPECT_STREQ(kept_dxf_file_name, "/drawings/plan.dwg");

  // A later name replaces the reader's buffer; the kept one stays until the
  // next save with flag 0.
  put_cstring(1, "/other.dxf");
  EXPECT_EQ(copy_dxf_name_to_engine(), 10);
  // Flag 1 must not touch the kept copy, although the reader's buffer already holds the new name.
  save_dxf_name(1);
  EXPECT_STREQ(kept_dxf_file_name, "/drawings/plan.dwg");
  save_dxf_name(0);
  EXPECT_STREQ(kept_dxf_file_name, "/other.dxf");
}

TEST(ReaderFileNames, LongNamesFillTheSlotAndNoMore) {
  std::string longest(300, 'a');
  put_cstring(1, longest.c_str());
  int32_t n = copy_dxf_name_to_engine();
  EXPECT_EQ(n, 256);
  EXPECT_EQ(std::string(dxf_file_name), std::string(256, 'a'));
  // An empty name must still clear the long one: length 0 puts the NUL at index 0.
  put_cstring(1, "");
  EXPECT_EQ(copy_dxf_name_to_engine(), 0);
  EXPECT_STREQ(dxf_file_name, "");
}

}  // namespace
