/*
 * Checks the string-table loaders, the transfer of a text into slots 8 and 9 and the conversion
 * between Windows-1252 and UTF-16. Expected texts and lengths are those of real table entries, so
 * editing such an entry means editing the case too. Results live in static buffers or shared
 * slots, so the order of calls within a case matters.
 */
#include "runtime/res_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/string_slots.h"

TEST(ResStrings, LoadersKeepTheirOwnBuffers) {
  const char* first = get_res_string(1287);
  const char* product = get_res_string2(1040);
  EXPECT_STREQ(product, "Vistrane");
  const char* again = get_res_string2(1550);
  EXPECT_EQ(again, product);  // the same buffer, overwritten
  EXPECT_STREQ(product, "Cancel");
  // Still intact, because only the second loader has run since.
  EXPECT_STREQ(first, "Invalid value");
  EXPECT_STREQ(get_res_string3(1551), "OK");
  EXPECT_STREQ(get_res_string(123456), "");
}

TEST(ResStrings, NewlineLoaderPutsANewlineFirst) {
  EXPECT_STREQ(get_res_string_nl(1410), "\nError - No Users");
  EXPECT_STREQ(get_res_string_nl(-1), "\n");
}

TEST(ResStrings, TextReachesSlotEightAndLongTextsContinueInSlotNine) {
  int32_t id = 1413;  // 165 characters
  std::string text = get_res_string(id);
  ASSERT_EQ(text.size(), 165u);
  res_string_to_cstr(id);
  EXPECT_EQ(cstring_len(8), 165);
  EXPECT_EQ(std::string(cstring_slot(8).prefix(165)), text);
  // The remaining 165 - 128 = 37 characters.
  EXPECT_EQ(get_cstring(9), text.substr(128));

  int32_t short_id = 1287;
  res_string_to_cstr(short_id);
  EXPECT_EQ(cstring_len(8), 13);
  EXPECT_EQ(get_cstring(8), "Invalid value");
  // Positions count from 1: 13 characters, the NUL at 14, then blanks up to 256.
  EXPECT_EQ(cstring_slot(8).at(14), '\0');
  EXPECT_EQ(cstring_slot(8).at(256), ' ');
}

TEST(ResStrings, LoadCstrFillsABlankPaddedField) {
  FixedText<256> field("rubbish that must go");
  int32_t id = 1149;
  LOAD_CSTR(id, field);
  EXPECT_EQ(field.view().substr(0, 15), "\tError Code =  ");
  // str drops the trailing blanks that view keeps.
  EXPECT_EQ(field.str(), "\tError Code =");
  FixedText<8> small;
  int32_t caption = 1269;
  LOAD_CSTR(caption, small);
  EXPECT_EQ(small.view(), "Error in");
}

TEST(ResStrings, WideAndNarrowFollowTheCodePage) {
  const char16_t* w = to_wide("a\x80\xe9\x9f");
  EXPECT_EQ(std::u16string(w), u"a\u20AC\u00E9\u0178");
  EXPECT_STREQ(to_narrow(u"a\u20AC\u00E9\u0178"), "a\x80\xe9\x9f");
  // The surrogate pair gives one question mark, not two.
  EXPECT_STREQ(to_narrow(u"x\u4E2Dy\U0001F600z"), "x?y?z");

  std::string long_text(1500, 'q');
  EXPECT_EQ(std::u16string(to_wide(long_text.c_str())).size(), 1023u);
  std::u16string long_wide(1500, u'r');
  EXPECT_EQ(std::string(to_narrow(long_wide.c_str())).size(), 1023u);
}
