/*
 * Checks how names are shortened for messages, first by calling FILE_NAME_CHECK directly and then
 * through C_PRT1S. Expected texts are cut from generated names, so the exact characters kept at
 * each end are tested. The trace level is global and is therefore changed only through a scoped
 * guard.
 */
#include "database/file_name_check.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/engine_messages.h"
#include "runtime/engine_trace.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/upcalls.h"

namespace {
// Letters cycle through the alphabet, so a cut at a wrong position shows up in the comparison.
std::string name_of(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// The output starts filled to prove that the call overwrites old text.
std::string check(const std::string& name) {
  FixedText<256> in(name);
  FixedText<64> out("previous contents");
  FILE_NAME_CHECK(in, out);
  return out.str();
}

// Restores the saved level when the scope ends, so later tests are not affected.
struct TraceLevel {
  explicit TraceLevel(int32_t level) : saved(TRACE.i_trace) { TRACE.i_trace = level; }
  ~TraceLevel() { TRACE.i_trace = saved; }
  int32_t saved;
};
}  // namespace

TEST(FileNameCheck, LongNamesKeepTheirEnds) {
  std::string name = name_of(70);
  EXPECT_EQ(check(name), name.substr(0, 30) + "..." + name.substr(40));
  // 64 characters is the longest name shown whole; 65 is the first to be shortened.
  EXPECT_EQ(check(name_of(64)), name_of(64));
  EXPECT_EQ(check(name_of(65)), name_of(30) + "..." + name_of(65).substr(35));
  EXPECT_EQ(check("plan.dwg"), "plan.dwg");
}

TEST(FileNameCheck, UserFontEndingIsDroppedAndMarkedWhileTracing) {
  {
    TraceLevel off(0);
    EXPECT_EQ(check("ROMANS_UF"), "ROMANS");
  }
  TraceLevel on(1);
  EXPECT_EQ(check("ROMANS_UF"), "ROMANS (U*)");
  EXPECT_EQ(check(name_of(62) + "_UF"), name_of(62) + " (");  // the mark is cut at 64
  // Dropping the ending leaves 80 characters, still over 64, so the name is shortened and carries
  // no mark even while tracing.
  std::string long_name = name_of(80) + "_UF";
  EXPECT_EQ(check(long_name), name_of(30) + "..." + name_of(80).substr(50));
}

TEST(FileNameCheck, MessagesShortenLongNamesOnTheirOwnLine) {
  XJMENU.popup_state = 0;
  reset_fake_graphics_messages();
  int32_t id = 1158;  // "Error: File does not exist."
  // 20 + 50 + 4 = 74 characters, long enough to be shortened.
  std::string name = "/home/user/drawings/" + name_of(50) + ".dwg";
  FixedText<256> text(name);
  C_PRT1S(id, text);
  ASSERT_EQ(g_fake_graphics_messages.status_lines.size(), 2u);
  EXPECT_EQ(g_fake_graphics_messages.status_lines[0], "Error: File does not exist.");
  EXPECT_EQ(g_fake_graphics_messages.status_lines[1], name.substr(0, 30) + "..." + name.substr(name.size() - 30));
}
