#include "geometry/char_search.h"

#include <gtest/gtest.h>

namespace {

int32_t first_of(const char* s, int32_t n, const char* p, int32_t m) {
  std::string str(s), pat(p);
  return LINDEX(TextRef(str.data(), static_cast<int32_t>(str.size())), n,
                TextRef(pat.data(), static_cast<int32_t>(pat.size())), m);
}

int32_t last_of(const char* s, int32_t n, const char* p, int32_t m) {
  std::string str(s), pat(p);
  return INDEXR(TextRef(str.data(), static_cast<int32_t>(str.size())), n,
                TextRef(pat.data(), static_cast<int32_t>(pat.size())), m);
}

TEST(CharSearch, FirstAndLastOccurrence) {
  struct Case {
    const char* str;
    int32_t n;
    const char* pat;
    int32_t m;
    int32_t first, last;
  } cases[] = {
      {"ABCABC", 6, "BC", 2, 2, 5},
      {"ABCABC", 6, "ABCABCX", 7, 0, 0},  // pattern longer than the string
      {"ABCABC", 4, "BC", 2, 2, 2},       // only the first n characters count
      {"ABCABC", 6, "bc", 2, 0, 0},       // case counts
      {"A B   ", 6, " ", 1, 2, 6},        // blanks count, nothing is trimmed
      {"LAYER|X", 7, "|", 1, 6, 6},
      {"ABC", 3, "C", 1, 3, 3},
      {"ABC", 3, "A", 0, 0, 0},  // an empty pattern finds nothing
      {"ABC", 9, "C", 1, 3, 3},  // counts beyond the buffer are cut to it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.str) + " / " + c.pat);
    EXPECT_EQ(first_of(c.str, c.n, c.pat, c.m), c.first);
    EXPECT_EQ(last_of(c.str, c.n, c.pat, c.m), c.last);
  }
}

}  // namespace
