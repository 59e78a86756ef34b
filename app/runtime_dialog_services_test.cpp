/*
 * Drives the engine's message routines from the outside and checks which dialogs reach the
 * headless toolkit. Messages are gathered as lines, a display call turns them into a small dialog
 * or a text list, and the toolkit records it and answers OK. The tests then read the record, with
 * its captions, lines, buttons and size.
 */
#include "app/runtime_dialog_services.h"

#include <gtest/gtest.h>

#include "documents/session_flags.h"
#include "runtime/engine_messages.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {
class HeadlessDialogs : public ::testing::Test {
 protected:
  // The record and the XJMENU fields are global, so what an earlier test left would upset the
  // counts below.
  void SetUp() override {
    clear_shown_dialogs();
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
  }
  void TearDown() override {
    // The last test switches messages off for the whole process; without this, later tests would
    // show no dialogs.
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
  }
};
}  // namespace

TEST_F(HeadlessDialogs, MessageRunIsRecordedAsTheSmallDialog) {
  ScopedTraceCapture trace;
  int32_t count = 2, first = 3915, bell = 0;
  C_MSG(count, first, bell);
  ASSERT_EQ(shown_dialogs().size(), 1u);
  const ShownDialog& d = shown_dialogs()[0];
  EXPECT_FALSE(d.text_list);
  EXPECT_EQ(d.caption, "Vistrane");
  EXPECT_EQ(d.lines, (std::vector<std::string>{"File Already Exists", "File Not Found"}));
  EXPECT_EQ(d.buttons, std::vector<std::string>{"OK"});
  // Two lines at 9 units each plus 30 make 48.
  EXPECT_EQ(d.height, 2 * 9 + 30);
  EXPECT_NE(trace.take().find("File Not Found"), std::string::npos);
  EXPECT_EQ(XJMENU.popup_state, 0);
}

TEST_F(HeadlessDialogs, ManyLinesGoToTheTextListAndBlankLinesStayEmpty) {
  POPTXS();
  int32_t id = 1287;
  C_PRNTZ(id);
  // Adds the empty second line of the five expected below.
  CPRNT0();
  for (int32_t k = 0; k < 3; ++k) C_PRNTZ(id);
  int32_t mode = 1;
  DPOPTX();
  EXPECT_EQ(DB_INTRF0(mode), 1000);
  ASSERT_EQ(shown_dialogs().size(), 1u);
  const ShownDialog& d = shown_dialogs()[0];
  EXPECT_TRUE(d.text_list);
  EXPECT_EQ(d.lines, (std::vector<std::string>{"Invalid value", "", "Invalid value", "Invalid value",
                                                "Invalid value"}));
  EXPECT_EQ(d.mode, 1);
  // The height comes to 84, which counts one line more than the five listed.
  EXPECT_EQ(d.height, 6 * 9 + 30);
  RPOPTX();
}

TEST_F(HeadlessDialogs, OkAndCancelDialogClosesOnOk) {
  POPTXS();
  int32_t id = 1122;
  C_PRNTZ(id);
  DPOPTX();
  int32_t mode = 1;
  EXPECT_EQ(DB_INTRF0(mode), 1000);
  ASSERT_EQ(shown_dialogs().size(), 1u);
  EXPECT_EQ(shown_dialogs()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(shown_dialogs()[0].lines, std::vector<std::string>{"Vistrane terminating (code = 1)"});
  RPOPTX();
}

TEST_F(HeadlessDialogs, RunsWithoutAUserShowNothing) {
  int32_t on = 1;
  SET_NO_ERROR_MSGS(on);
  int32_t count = 1, first = 1287, bell = -1;
  C_MSG(count, first, bell);
  POPTXS();
  C_PRNTZ(first);
  int32_t mode = 0;
  DISPLAY_INFO(mode);
  EXPECT_TRUE(shown_dialogs().empty());
  EXPECT_EQ(XJMENU.line_count, 0);
}
