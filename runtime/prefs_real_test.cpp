#include "runtime/string_slots.h"

#include <gtest/gtest.h>

#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/fakes/views_fakes_messages.h"
#include "runtime/testing/temp_dir.h"

TEST(PrefsReal, ReadsNumbersAndFallsBackToTheDefault) {
  TempDir dir;
  dir.write("main.ini", "[Prefs]\nScale=2.5\nBad=abc\n");
  XJFNAM.main_ini.assign(dir.file("main.ini"));
  // No popup collection is open and none holds lines: a case before may have
  // stopped the engine in the middle of one (XABORT's dialog).
  XJMENU.popup_state = 0;
  XJMENU.line_count = 0;
  // Messages are shown: no scratch file is being opened and none are silenced.
  XJPAWD.quiet_open = 0;
  g_fake_no_error_msgs = 0;
  reset_fake_dialogs();

  double value = 0, def = 7.25;
  FixedText<32> scale("Scale"), missing("Missing"), bad("bad");
  GET_PREFS_REAL(scale, value, def);
  EXPECT_EQ(value, 2.5);
  GET_PREFS_REAL(missing, value, def);
  EXPECT_EQ(value, 7.25);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());

  value = 0;
  GET_PREFS_REAL(bad, value, def);  // keys match without regard to case
  EXPECT_EQ(value, 7.25);
  bool shown = false;
  for (const std::string& call : g_fake_dialogs.calls)
    shown |= call.find("|Error in Conversion from String to Real Value|") != std::string::npos;
  EXPECT_TRUE(shown);
  XJFNAM.main_ini.assign("");
}
