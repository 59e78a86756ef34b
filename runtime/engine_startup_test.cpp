/*
 * Checks the engine start-up against fakes of the graphics, dialog and hook layers. Each test
 * writes small ini files into a temporary folder, calls a start-up routine and then looks at the
 * values it returned or at what the fakes recorded. The two full runs of J6INIT compare the
 * settings handed on, once with keys present and once with none, and the first also checks the
 * order of the calls.
 */
#include "runtime/engine_startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/engine_messages.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/engine_trace.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/fakes/startup_hooks_log.h"
#include "runtime/folders.h"
#include "runtime/int_stacks.h"
#include "runtime/number_text.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/upcalls.h"

namespace {

// Gives each test fresh fakes and its own ini folder. The fakes and engine blocks are globals, so
// what one test sets would otherwise reach the next.
class EngineStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    startup_hooks_fake = StartupHooksFake{};
    reset_fake_graphics_messages();
    reset_fake_dialogs();
    set_main_ini_path(dir.file("vistrane.ini"));
    set_user_ini_path(dir.file("vtuser.ini"));
    // The main ini path is held in two places, the path setter and XJFNAM, and both must name the
    // same file; TearDown empties both.
    XJFNAM.main_ini.ref().assign(dir.file("vistrane.ini"));
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
  }
  void TearDown() override {
    set_main_ini_path("");
    set_user_ini_path("");
    XJFNAM.main_ini.ref().fill_blank();
    // Releases the stacks that istacks_init sets up inside XJ0000.
    istacks_free();
  }
  void ini(const std::string& file, const std::string& text) { dir.write(file, text); }
  // Index of the first call with this exact text, arguments included, such as "XJCLR 0". A call
  // that was not made gives calls.size(), which the order checks rely on.
  size_t position(const std::string& call) {
    auto& c = startup_hooks_fake.calls;
    return static_cast<size_t>(std::find(c.begin(), c.end(), call) - c.begin());
  }
  TempDir dir;
};

TEST_F(EngineStartup, ThickFactorKeepsValuesInRangeAndReplacesTheRest) {
  struct Case {
    const char* stored;
    // The two bounds themselves are kept, while 0.0049 and 20.5 lie just outside and fall back to
    // 0.5.
    double expected;
  } cases[] = {{"0.005", 0.005}, {"0.0049", 0.5}, {"20.5", 0.5}, {"20.0", 20.0}, {"1.25", 1.25}};
  for (const Case& c : cases) {
    ini("vistrane.ini", std::string("[Prefs]\nThickFactor=") + c.stored + "\n");
    // Starting at -1 shows that the 0 expected below was really written, as no ThickLines key is
    // stored.
    int32_t thick_lines = -1;
    double factor = 0.0;
    READ_HPGL_PREFS(thick_lines, factor);
    EXPECT_DOUBLE_EQ(factor, c.expected) << c.stored;
    EXPECT_EQ(thick_lines, 0);
  }
}

// A text that cannot be converted must do two things: leave the factor at its default and show the
// conversion error in a dialog. The whole call log is searched, so other dialogs may come before
// it.
TEST_F(EngineStartup, ThickFactorThatIsNoNumberGivesHalfAndMessage1269) {
  ini("vistrane.ini", "[Prefs]\nThickFactor=thick\n");
  int32_t thick_lines = 0;
  double factor = 0.0;
  READ_HPGL_PREFS(thick_lines, factor);
  EXPECT_DOUBLE_EQ(factor, 0.5);
  bool shown = false;
  for (const std::string& call : g_fake_dialogs.calls)
    shown |= call.find("Error in Conversion from String to Real Value") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(EngineStartup, DelEmptyBlocksMapsToTheEmptyBlockMode) {
  EXPECT_EQ(empty_block_mode(1), 0);
  EXPECT_EQ(empty_block_mode(0), 1);
  EXPECT_EQ(empty_block_mode(2), 2);
  // A value outside the known ones falls into the same mode as 0.
  EXPECT_EQ(empty_block_mode(7), 1);
}

TEST_F(EngineStartup, DateIsYearMonthDay) {
  int32_t date = 0;
  IXDATE(date);
  // The faked clock stands at year 11, month 3, day 7.
  EXPECT_EQ(date, 110307);
  // The three parts differ, so a mix-up of the colour order would show.
  int32_t red, green, blue, packed = 18 * 65536 + 52 * 256 + 86;
  UNPACK_RGB(packed, red, green, blue);
  EXPECT_EQ(red, 18);
  EXPECT_EQ(green, 52);
  EXPECT_EQ(blue, 86);
}

// Some keys are stored and others left out, so one run covers both read values and defaults:
// ExplodeBlocks is absent and must arrive as 0, while ExplodeCircles arrives as 1.
TEST_F(EngineStartup, StartReadsTheIniDefaultsAndRunsInOrder) {
  ini("vistrane.ini",
      "[Miscellaneous]\nFTRACE=5\nTTF=1\n[Prefs]\nExplodeCircles=1\nThickFactor=2.5\n");
  ini("vtuser.ini", "[Prefs]\nTrackingPrefs=1\nThickLines=1\n");
  // Only the value 1 makes XJ0000 call set_explicit_draw_order, the first step in the order list.
  startup_hooks_fake.draworder_pref = 1;
  J6INIT();
  // FTRACE=5 must arrive as 1, since the switch holds only 0 or 1.
  EXPECT_EQ(XJTRON.trace_to_file, 1);
  const int32_t modes[4] = {1, 1, 1, 1};  // TTF, axes default 1, tracking, thick lines
  EXPECT_TRUE(std::equal(modes, modes + 4, startup_hooks_fake.display_modes));
  EXPECT_EQ(startup_hooks_fake.import_settings[0], 1);
  EXPECT_EQ(startup_hooks_fake.import_settings[1], 0);
  EXPECT_EQ(startup_hooks_fake.import_settings[2], 0);  // DelEmptyBlocks missing: 1 gives mode 0
  EXPECT_DOUBLE_EQ(startup_hooks_fake.thick_factor, 2.5);
  EXPECT_EQ(startup_hooks_fake.date_stamp, 110307);
  EXPECT_EQ(XJCHA0.code_0, 48);

  // The order of the start-up steps.
  std::vector<std::string> order = {"set_explicit_draw_order", "RDCOLR_1", "set_database_bases", "openg",
                                    "flush_drawing", "RDCOLR_2", "clear_viewport 1", "set_display_modes",
                                    "set_import_settings", "UFINIT", "INITDO", "INITT", "LINB00", "RDDEFT",
                                    "READ_TTF_MODE", "XJCLR 0", "set_drawing_date_stamp",
                                    "INIT_SESSION_HIST", "CLR_SESSION_HIST", "read_mouse_metrics",
                                    "clean_temp_folders 240", "remove_temp_folder", "CURACT 0", "IROTL0"};
  // Compares neighbours only, which is enough to fix the whole order. A missing step has position
  // calls.size(), which is not below the position of the step after it, so that pair fails.
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(position(order[i - 1]), position(order[i])) << order[i - 1] << " before " << order[i];
  // The last step has no follower in the loop, so its absence must be tested by itself.
  EXPECT_LT(position("IROTL0"), startup_hooks_fake.calls.size());

  // The start-up's messages, the prompt included, were collected and dropped.
  EXPECT_EQ(XJMENU.popup_state, 0);
  EXPECT_EQ(XJMENU.line_count, 0);
}

// With no ini file written, axes is the one display mode that starts as 1.
TEST_F(EngineStartup, MissingKeysGiveTheDefaults) {
  J6INIT();
  EXPECT_EQ(XJTRON.trace_to_file, 0);
  const int32_t modes[4] = {0, 1, 0, 0};
  EXPECT_TRUE(std::equal(modes, modes + 4, startup_hooks_fake.display_modes));
  EXPECT_EQ(startup_hooks_fake.import_settings[2], 0);
  EXPECT_DOUBLE_EQ(startup_hooks_fake.thick_factor, 0.5);
  // A position equal to the number of calls means that the call was not made.
  EXPECT_EQ(position("set_explicit_draw_order"), startup_hooks_fake.calls.size());
}

}  // namespace
