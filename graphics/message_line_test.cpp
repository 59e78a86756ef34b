/*
 * Checks where message text ends up as the shared XJMENU state changes: the status bar at
 * popup_state 0, the collected lines at 1, nowhere at 2. The tests print through CPRINT256 and
 * CPRINT_NS, then read either the fake device world or the XJMENU lines. The last test runs the
 * whole sequence, POPTXS, prints, DISPLAY_INFO, and looks at the recorded dialog calls.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/fakes/device_fakes.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/upcalls.h"

namespace {

class MessageLine : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_device_world() = FakeDeviceWorld{};
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
  }
  // XJMENU outlives the test, so a state left at 1 or 2 would divert messages printed by later
  // tests.
  void TearDown() override { XJMENU.popup_state = 0; }
};

TEST_F(MessageLine, NotCollectingTheTextGoesToTheStatusBar) {
  FixedText<256> text("Length = 12.5");
  CPRINT256(text);
  FixedText<256> blank;
  CPRINT256(blank);
  int32_t blanks = 5;
  CPRINT_NS(text, blanks);
  ASSERT_EQ(fake_device_world().status_messages.size(), 3u);
  EXPECT_EQ(fake_device_world().status_messages[0], "Length = 12.5");
  EXPECT_EQ(fake_device_world().status_messages[1], "");
  EXPECT_EQ(fake_device_world().status_messages[2], "Length = 12.5");
  EXPECT_EQ(text.c[13], ' ');  // the caller's text is left alone
}

TEST_F(MessageLine, CollectingEndsEachLineWithANulAndKeepsAtMost120) {
  XJMENU.popup_state = 1;
  FixedText<256> text("abc");
  CPRINT256(text);
  EXPECT_EQ(XJMENU.line_count, 1);
  EXPECT_EQ(std::memcmp(XJMENU.line(1).data(), "abc\0", 4), 0);
  FixedText<256> blank;
  CPRINT256(blank);
  EXPECT_EQ(XJMENU.line(2).at(1), '\0');
  FixedText<256> full(std::string(256, 'x'));
  CPRINT256(full);
  // Positions count from 1: a full 256-character text keeps 255 characters and gives up its last
  // to the NUL.
  EXPECT_EQ(XJMENU.line(3).at(255), 'x');
  EXPECT_EQ(XJMENU.line(3).at(256), '\0');
  // Keeping blanks: k of them, at most up to character 255.
  int32_t blanks = 4;
  FixedText<256> column("ab");
  CPRINT_NS(column, blanks);
  // Seven bytes: two letters, the four blanks asked for and the NUL.
  EXPECT_EQ(std::memcmp(XJMENU.line(4).data(), "ab    \0", 7), 0);
  blanks = 1000;
  FixedText<256> wide(std::string(250, 'y'));
  CPRINT_NS(wide, blanks);
  // Of the 1000 blanks only five fit, at 251 to 255 after the 250 letters.
  EXPECT_EQ(XJMENU.line(5).at(255), ' ');
  EXPECT_EQ(XJMENU.line(5).at(256), '\0');
  while (XJMENU.line_count < kPopupMaxLines) CPRINT256(text);
  // One line beyond the limit is dropped, leaving the count unchanged.
  CPRINT256(text);
  EXPECT_EQ(XJMENU.line_count, kPopupMaxLines);
  EXPECT_TRUE(fake_device_world().status_messages.empty());
  // Once shown (state 2) the messages go nowhere.
  XJMENU.popup_state = 2;
  XJMENU.line_count = 0;
  CPRINT256(text);
  EXPECT_EQ(XJMENU.line_count, 0);
  EXPECT_TRUE(fake_device_world().status_messages.empty());
}

TEST_F(MessageLine, TheCollectedLinesAreShownOnceUnlessMessagesAreOff) {
  reset_fake_dialogs();
  no_error_msgs_flag() = 0;
  POPTXS();
  FixedText<256> text("Layer 7: 12 entities");
  CPRINT256(text);
  int32_t mode = 0;
  DISPLAY_INFO(mode);
  int32_t shown = 0;
  // The bars on both sides make only a whole field match, not part of a longer text.
  for (const std::string& c : g_fake_dialogs.calls) shown += c.find("|Layer 7: 12 entities|") != std::string::npos;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(XJMENU.popup_state, 0);
  EXPECT_EQ(XJMENU.line_count, 0);
  // Messages off (command-line runs): nothing is shown, the collection is reset.
  reset_fake_dialogs();
  no_error_msgs_flag() = 1;
  POPTXS();
  CPRINT256(text);
  DISPLAY_INFO(mode);
  // SetUp does not reset this global flag, so it is put back here.
  no_error_msgs_flag() = 0;
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
  EXPECT_EQ(XJMENU.line_count, 0);
}

}  // namespace
