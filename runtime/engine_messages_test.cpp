/*
 * Tests how message ids, values and names are composed into lines, when a line is split in two,
 * when the beep sounds, and how collected lines end up in the message dialog. Fakes record the
 * printed lines, beeps and dialog calls, and the tests compare those records. While popup_state is
 * 0 a line is printed, at 1 it is collected in XJMENU, and at 2 it is dropped. This state is
 * global, so SetUp resets it together with the fakes, and several tests call SetUp again between
 * their steps to start from empty records.
 */
#include "runtime/engine_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/engine_paths.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/fakes/database_fakes_messages.h"
#include "runtime/fakes/display_fakes_messages.h"
#include "runtime/fakes/views_fakes_messages.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/res_strings.h"
#include "runtime/upcalls.h"

namespace {
class EngineMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    XJMENU.popup_window = 0;
    XJPAWD.quiet_open = 0;
    // Quiet is the default here; a test that counts beeps has to set this to 0 first.
    g_fake_quiet_flag = 1;
    g_fake_no_error_msgs = 0;
    g_fake_shortened_names.clear();
    reset_fake_graphics_messages();
    reset_fake_dialogs();
  }
  // Messages are shown again for the tests that follow.
  void TearDown() override {
    XJPAWD.quiet_open = 0;
    g_fake_no_error_msgs = 0;
    XJMENU.popup_state = 0;
  }
  const std::vector<std::string>& lines() { return g_fake_graphics_messages.status_lines; }
  size_t beeps() { return g_fake_graphics_messages.beeps.size(); }
  // The collected popup lines up to their NULs.
  std::vector<std::string> collected() {
    std::vector<std::string> out;
    for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
      std::string s(XJMENU.line(k).view());
      // DPOPTX ends prepared lines with a NUL inside the 256 characters; a line still being
      // collected has only trailing blanks, which str() drops.
      s = s.substr(0, s.find('\0'));
      out.push_back(TextRef(s.data(), static_cast<int32_t>(s.size())).str());
    }
    return out;
  }
};

const std::string kConversion = "Error in Conversion from String to Real Value";  // 1269, 45 characters
const std::string kSoftware = "Software error.  Data file corrupt or out of disk space.";  // 1094, 56

std::string name_of(size_t n) {
  std::string s;
  // The letters run on from A to Z and start again, so a lost or shifted character shows up in the
  // comparison.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}
}  // namespace

TEST_F(EngineMessages, PrintOneTextJoinsShortNamesAndBreaksLongOnes) {
  int32_t id = 1269;
  FixedText<256> name(name_of(33));  // 45 + 33 = 78: one line
  C_PRT1S(id, name);
  ASSERT_EQ(lines().size(), 1u);
  // C_PRT1S places the name at l1 + 2, which leaves exactly one blank after the 45 characters of
  // the message.
  EXPECT_EQ(lines()[0], kConversion + " " + name_of(33));

  SetUp();
  name.assign(name_of(34));  // 79: the name goes to a second line
  C_PRT1S(id, name);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[0], kConversion);
  EXPECT_EQ(lines()[1], name_of(34));
  EXPECT_TRUE(g_fake_shortened_names.empty());

  SetUp();
  // 65 is the first length that place_name hands to FILE_NAME_CHECK, since only names below
  // kFullNameLength are printed as they are.
  name.assign(name_of(65));  // too long for a line of its own: shortened
  C_PRT1S(id, name);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[1], "SHORT(65)");
  ASSERT_EQ(g_fake_shortened_names.size(), 1u);
  EXPECT_EQ(g_fake_shortened_names[0], name_of(65));
}

TEST_F(EngineMessages, NumbersFollowTheMessageInFixedFields) {
  int32_t id = 1149;  // "\tError Code = "
  int32_t code = 6416;
  C_PRT1I(id, code);
  int32_t message = 1287;  // "Invalid value"
  // A z of -1e19 tells C_PRT3R that there are only two values, so the third field is left out.
  double x = 1.5, y = -20.25, z = 3.0, none = -1e19;
  C_PRT3R(message, x, y, z);
  C_PRT3R(message, x, y, none);
  // With three decimals 1e15 takes 20 characters, more than the field of 14, so the field is
  // filled with stars and the next columns keep their places.
  double huge = 1e15;
  C_PRT3R(message, huge, y, z);
  ASSERT_EQ(lines().size(), 4u);
  // Five blanks follow the equals sign: one separates message and value, four pad 6416 to its
  // field of 8.
  EXPECT_EQ(lines()[0], "\tError Code =     6416");
  EXPECT_EQ(lines()[1], "Invalid value          1.500       -20.250         3.000");
  EXPECT_EQ(lines()[2], "Invalid value          1.500       -20.250");
  EXPECT_EQ(lines()[3], "Invalid value **************       -20.250         3.000");
}

TEST_F(EngineMessages, CharactersAfterAMessageCutAt72) {
  int32_t id = 1424;  // longer than 72 characters
  FixedText<5> chars("xyz");
  int32_t m = 3;
  CBELL1(id, chars, m);
  // CBELL1 blanks the line from position 73 before it measures the text, so the characters start
  // at 74 after one blank.
  std::string text = std::string(get_res_string(id)).substr(0, 72);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0], text + " xyz");
}

TEST_F(EngineMessages, ErrorWithValueOnOneLineOrTwoButNeverCut) {
  // The 56-character message, two blanks and the value: up to 72 characters
  // on one line; a value that would pass them goes whole to a line of its own.
  struct Case {
    size_t length;
    bool one_line;
  } cases[] = {{13, true}, {14, true}, {15, false}, {16, false}, {17, false}};
  // The limit lies between 14 and 15: 56 + 2 + 14 = 72 still fits, while 15 makes 73 and takes the
  // two-line path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SetUp();
    g_fake_quiet_flag = 0;
    int32_t id = 1094;
    FixedText<20> value(name_of(c.length));
    int32_t m = int32_t(c.length);
    CERR2(id, value, m);
    if (c.one_line) {
      ASSERT_EQ(lines().size(), 1u);
      EXPECT_EQ(lines()[0], "*** " + kSoftware + "  " + name_of(c.length));
    } else {
      ASSERT_EQ(lines().size(), 2u);
      EXPECT_EQ(lines()[0], "*** " + kSoftware);
      EXPECT_EQ(lines()[1], "*** " + name_of(c.length));
    }
    // The two-line path beeps once, before its first line, not once for each line.
    EXPECT_EQ(beeps(), 1u);
  }
  // Quiet: no beep.
  SetUp();
  int32_t id = 1094, m = 13;
  FixedText<20> value(name_of(13));
  CERR2(id, value, m);
  EXPECT_EQ(beeps(), 0u);

  SetUp();
  FixedText<256> long_name(name_of(70));
  // m is only an upper bound: CERR2 strips the trailing blanks and finds 70 characters, too many
  // for one line and also for an unshortened name.
  m = 256;
  CERR2(id, long_name, m);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[1], "*** SHORT(70)");
}

TEST_F(EngineMessages, ErrorValuesAreWrittenShort) {
  int32_t id = 1287;
  int32_t i = -45;
  double x = 2.5;
  // CERRV and CERRD write the number into XJTMP1.number and hand it to CERR2, hence the two blanks
  // before the value.
  CERRV(id, i);
  CERRD(id, x);
  FixedText<80> text("a text of which the first part counts");
  // Only the first m characters of the text are printed, here "a text".
  int32_t m = 6;
  XJERR(text, m);
  ASSERT_EQ(lines().size(), 3u);
  EXPECT_EQ(lines()[0], "*** Invalid value  -45");
  EXPECT_EQ(lines()[1], "*** Invalid value  2.5");
  EXPECT_EQ(lines()[2], "*** a text");
}

TEST_F(EngineMessages, ErrorInCollectModeAddsAnEmptyLine) {
  POPTXS();
  int32_t id = 1287;
  CERRZ(id);
  EXPECT_TRUE(lines().empty());
  // CERRZ adds the empty line only while popup_state is not 0, which separates errors within one
  // dialog.
  EXPECT_EQ(collected(), (std::vector<std::string>{"*** Invalid value", ""}));
}

TEST_F(EngineMessages, BellModes) {
  int32_t count = 1, first = 1287;
  struct Case {
    int32_t bell, quiet;
    size_t beeps;
  } cases[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {-1, 0, 1}, {-1, 1, 1}};
  for (const Case& c : cases) {
    SetUp();
    g_fake_quiet_flag = c.quiet;
    int32_t bell = c.bell;
    C_MSG(count, first, bell);
    EXPECT_EQ(beeps(), c.beeps) << c.bell << " " << c.quiet;
    EXPECT_EQ(g_fake_quiet_flag, c.quiet);  // restored after an always-beep
    if (c.beeps) {
      EXPECT_EQ(g_fake_graphics_messages.beeps[0], 0);
    }
  }
}

TEST_F(EngineMessages, MessageRunShowsItsLinesInTheDialogAndEndsCollecting) {
  int32_t count = 2, first = 1550, bell = 0;
  C_MSG(count, first, bell);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(g_fake_graphics_messages.display_info_modes, std::vector<int>{0});
  // The sizes follow from two short lines: width 98 + 18 = 116, height 2 * 9 + 30 = 48, and one
  // button of width 40 centred at (116 - 40) / 2 = 38.
  EXPECT_EQ(g_fake_dialogs.calls,
            (std::vector<std::string>{"create 3152 -2 -2 116 48", "colour alt", "static 1 0 6 6 104 9 |Cancel|",
                                      "static 1 0 6 15 104 9 |OK|", "colour normal",
                                      "button 1551 1 1000 38 28 40 14", "focus 3 1000", "place 3 1000 20 7",
                                      "show 1", "wait 1000", "close"}));
  EXPECT_EQ(g_fake_graphics_messages.bg_repaint, (std::vector<int>{1, 0}));
  EXPECT_EQ(g_fake_graphics_messages.restore_background_calls, 1);
  EXPECT_EQ(XJMENU.popup_state, 0);
  EXPECT_EQ(XJMENU.line_count, 0);
  EXPECT_EQ(g_fake_graphics_messages.selected_targets, std::vector<int>{1});
}

TEST_F(EngineMessages, CollectionHoldsAtMost120LinesAndShowsThemInTheList) {
  POPTXS();
  // Even steps print "OK" and odd ones "Cancel", so the last line kept, from step 119, must be
  // "Cancel"; the ten after it are dropped.
  for (int32_t i = 0; i < 130; ++i) {
    int32_t id = i % 2 ? 1550 : 1551;
    C_PRNTZ(id);
  }
  EXPECT_EQ(XJMENU.line_count, 120);
  EXPECT_TRUE(lines().empty());
  int32_t mode = 0;
  g_fake_dialogs.text_list_result = 1000;
  // DB_INTRF0 is called directly here, so the lines must first be given their NULs, and collecting
  // ended, by DPOPTX.
  DPOPTX();
  EXPECT_EQ(DB_INTRF0(mode), 1000);
  ASSERT_EQ(g_fake_dialogs.text_lines.size(), 120u);
  EXPECT_EQ(g_fake_dialogs.text_lines[0], "OK");
  EXPECT_EQ(g_fake_dialogs.text_lines[119], "Cancel");
  // Width: 98 + 18; height: 30 rows of 9 + 30.
  EXPECT_EQ(g_fake_dialogs.calls, (std::vector<std::string>{"text line 1", "text list 116 300 0"}));

  // Prepared lines are neither shown nor collected.
  int32_t id = 1287;
  C_PRNTZ(id);
  EXPECT_EQ(XJMENU.line_count, 120);
  EXPECT_TRUE(lines().empty());
  RPOPTX();
  C_PRNTZ(id);
  EXPECT_EQ(lines(), std::vector<std::string>{"Invalid value"});
}

TEST_F(EngineMessages, DialogSizeFollowsTheLines) {
  // flag starts at a value that is neither 0 nor 1, so the first check proves that IGET_DLG_HEIGHT
  // sets it.
  int32_t row = 9, flag = -1;
  XJMENU.line_count = 40;
  EXPECT_EQ(IGET_DLG_HEIGHT(row, flag), 30 * 9 + 30);
  EXPECT_EQ(flag, 1);
  // The flag changes between three and four lines: three get just their own rows, four get five
  // rows and flag 1.
  XJMENU.line_count = 4;
  EXPECT_EQ(IGET_DLG_HEIGHT(row, flag), 5 * 9 + 30);
  EXPECT_EQ(flag, 1);
  XJMENU.line_count = 3;
  EXPECT_EQ(IGET_DLG_HEIGHT(row, flag), 3 * 9 + 30);
  EXPECT_EQ(flag, 0);

  XJMENU.line(1).assign(std::string(30, 'w'));  // 120 units wide
  // Ends the line by hand, as DPOPTX would, because this test sets line_count without collecting.
  XJMENU.line(1).at(31) = '\0';
  XJMENU.line_count = 1;
  int32_t mode = 0, wide = 2;
  EXPECT_EQ(IGET_DLG_WIDTH(mode), 120 + 18);
  EXPECT_EQ(IGET_DLG_WIDTH(wide), 200 + 18);
  XJMENU.line_count = 0;
  EXPECT_EQ(IGET_DLG_WIDTH(mode), 98 + 18);
}

TEST_F(EngineMessages, DialogWithOkAndCancel) {
  POPTXS();
  int32_t id = 1287;
  C_PRNTZ(id);
  DPOPTX();
  int32_t mode = 1;
  g_fake_dialogs.events = {5, 1001};
  EXPECT_EQ(DB_INTRF0(mode), 1001);  // Cancel closes and is returned
  // Two buttons share the width of 116: 15 + 40 + 6 + 40 + 15. Widget 5 closes nothing, so a
  // second wait follows.
  EXPECT_EQ(g_fake_dialogs.calls,
            (std::vector<std::string>{"create 3152 -2 -2 116 39", "colour alt", "static 1 0 6 6 104 9 |Invalid value|",
                                      "colour normal", "button 1551 1 1000 15 19 40 14",
                                      "button 1550 0 1001 61 19 40 14", "focus 3 1000", "place 3 1000 20 7", "show 1",
                                      "wait 5", "wait 1001", "close"}));

  // With OK only, other widgets leave the dialog up; a pending command (the
  // wait reports 1001) ends it as a cancel in every mode.
  reset_fake_dialogs();
  mode = 0;
  g_fake_dialogs.events = {5, 1000};
  EXPECT_EQ(DB_INTRF0(mode), 1000);
  EXPECT_EQ(g_fake_dialogs.calls[4], "button 1551 1 1000 38 19 40 14");
  EXPECT_EQ(g_fake_dialogs.calls[8], "wait 5");
  EXPECT_EQ(g_fake_dialogs.calls[9], "wait 1000");
  for (int32_t m : {0, 2}) {
    reset_fake_dialogs();
    mode = m;
    // The 1000 behind it would be returned if 1001 did not end the dialog at once.
    g_fake_dialogs.events = {1001, 1000};
    EXPECT_EQ(DB_INTRF0(mode), 1001) << "mode " << m;
    EXPECT_EQ(g_fake_dialogs.calls.back(), "close");
  }

  // A dialog that cannot be made is not waited for.
  reset_fake_dialogs();
  g_fake_dialogs.dialog = -5;
  mode = 0;
  // Returns 1000 as if OK had been pressed, and the log shows that nothing follows the failed
  // create.
  EXPECT_EQ(DB_INTRF0(mode), 1000);
  EXPECT_EQ(g_fake_dialogs.calls, std::vector<std::string>{"create 3152 -2 -2 116 39"});

  // Nothing collected: nothing shown.
  RPOPTX();
  reset_fake_dialogs();
  EXPECT_EQ(DB_INTRF0(mode), 0);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
}

TEST_F(EngineMessages, FileErrorShowsNameStatusTextAndCode) {
  FixedText<256> name("/home/user/drawings/plan.dwg");
  // With count 0, first is taken as an I/O status; 6416 lies within 6413..6422 and so also prints
  // message 6416 - 2500 = 3916.
  int32_t count = 0, status = 6416, bell = 1, m = 1158;
  g_fake_quiet_flag = 0;
  C_MSG_FN(count, status, bell, name, m);
  EXPECT_EQ(beeps(), 1u);
  ASSERT_EQ(g_fake_dialogs.calls.size(), 12u);
  EXPECT_EQ(g_fake_dialogs.calls[2], "static 1 0 6 6 230 9 |Error: File does not exist. /home/user/drawings/plan.dwg|");
  EXPECT_EQ(g_fake_dialogs.calls[3], "static 1 0 6 15 230 9 |File Not Found|");
  EXPECT_EQ(g_fake_dialogs.calls[4], "static 1 0 6 24 230 9 |\tError Code =     6416|");

  // A status without a text of its own: only the code; with ids: the ids.
  SetUp();
  status = 29;
  bell = 0;
  C_MSG_FN(count, status, bell, name, m);
  EXPECT_EQ(beeps(), 0u);
  ASSERT_EQ(g_fake_dialogs.calls.size(), 11u);
  EXPECT_EQ(g_fake_dialogs.calls[3], "static 1 0 6 15 230 9 |\tError Code =       29|");
  SetUp();
  // With a count of 1 or more, first is a message id: 3913 and 3914 are printed and no error code
  // line follows.
  count = 2;
  int32_t first = 3913;
  C_MSG_FN(count, first, bell, name, m);
  EXPECT_EQ(g_fake_dialogs.calls[3], "static 1 0 6 15 230 9 |File Already Connected To a Different Unit|");
  EXPECT_EQ(g_fake_dialogs.calls[4], "static 1 0 6 24 230 9 |Access Not Allowed|");
}

TEST_F(EngineMessages, QuietOpenLeavesTheLineCollecting) {
  XJPAWD.quiet_open = 1;
  FixedText<256> name("VW05SCZZ.TMP");
  // A bell other than 0 with quiet off would sound, so the missing beep shows that C_MSG_FN
  // returned before ringing.
  int32_t count = 1, first = 1158, bell = -1, m = 1158;
  g_fake_quiet_flag = 0;
  C_MSG_FN(count, first, bell, name, m);
  EXPECT_EQ(beeps(), 0u);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
  EXPECT_EQ(XJMENU.popup_state, 1);
}

TEST_F(EngineMessages, NoErrorMessagesFlagShowsNothing) {
  g_fake_no_error_msgs = 1;
  g_fake_quiet_flag = 0;
  // Collecting is switched on first so that the reset to state 0, made by the silenced calls, can
  // be seen.
  POPTXS();
  int32_t count = 1, first = 1287, bell = -1, m = 1158, id = 1094, i = 5;
  C_MSG(count, first, bell);
  FixedText<256> name("plan.dwg");
  C_MSG_FN(count, first, bell, name, m);
  CERRZ(id);
  // Long enough for the two-line path of CERR2, which checks the flag itself; the short value of
  // CERRV goes through the check in XJERR.
  FixedText<80> long_value(name_of(70));
  int32_t l = 80;
  CERR2(id, long_value, l);
  CERRV(id, i);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(beeps(), 0u);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
  EXPECT_EQ(XJMENU.popup_state, 0);
  // DISPLAY_INFO too shows nothing but resets the collection.
  POPTXS();
  // C_PRNTZ does not look at the flag, so this line is collected and DISPLAY_INFO has something to
  // discard.
  C_PRNTZ(first);
  int32_t mode = 0;
  DISPLAY_INFO(mode);
  EXPECT_TRUE(g_fake_dialogs.calls.empty());
  EXPECT_EQ(XJMENU.line_count, 0);
}

TEST_F(EngineMessages, SuspendingAndResumingTheCollection) {
  POPTXS();
  int32_t suspend = 0, resume = 1, id = 1287;
  // Suspending saves popup_state and sets it to 0 but keeps the lines held; resuming restores the
  // saved state. One level is kept, so a second suspend would overwrite it.
  RPOPTX_0(suspend);
  C_PRNTZ(id);  // shown, not collected
  RPOPTX_0(resume);
  C_PRNTZ(id);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_EQ(XJMENU.line_count, 1);
  CPRNT0();
  EXPECT_EQ(collected(), (std::vector<std::string>{"Invalid value", ""}));

  FixedText<200> text(std::string(150, 'd'));
  int32_t n = 150;
  DB_SETTEXT(text, n);
  // The dialog text holds 128 characters, so a count of 150 is cut to that size.
  EXPECT_EQ(DIALOG.text.view(), std::string(128, 'd'));
  n = 3;
  DB_SETTEXT(text, n);
  // The shorter text must not leave any of the earlier 128 characters behind it.
  EXPECT_EQ(DIALOG.text.str(), "ddd");
}
