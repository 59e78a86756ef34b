/*
 * Drives the session list through its public routines and checks what they leave in the shared
 * session_list arrays, the engine's database, the work folder and the user ini. A test adds
 * entries, gives them contents where these matter, then moves between them or closes them and
 * compares positions, slots and line counts. The number of lines serves as a drawing's
 * fingerprint, so a wrong swap in or out shows up as a wrong count. Order matters throughout: a
 * new entry goes after the current one, or after its whole group, and becomes current itself.
 */
#include "documents/session_list.h"
#include "documents/testing/session_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "documents/fakes/app_fakes.h"
#include "dwgread/layouts.h"
#include "files/drawing_file_state.h"
#include "graphics/kernel.h"
#include "import/blocks.h"
#include "platform/message_box.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "resources/dialogs.h"

// Qt after the project headers: its "slots" keyword would clash with them.
#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

namespace {

class SessionListTest : public SessionTest {
 protected:
  // The file name of the drawing at a position.
  std::string name_at(int32_t position) {
    // Mode -1 cuts the stored path down to name and extension. The result arrives in string slot
    // 1, so it is fetched right after the call.
    int32_t mode = -1;
    RETRIEVE_DRWG_NAME(position, mode);
    return get_cstring(1);
  }
  // Reads by position, so the list shows the order the user walks through, whichever slots the
  // entries occupy.
  std::vector<std::string> names() {
    std::vector<std::string> list;
    for (int32_t p = 1; p <= session_list.hist_count; ++p) list.push_back(name_at(p));
    return list;
  }
  // Lines of the drawing in the engine, as the stores count them.
  static int32_t lines() { return XJCONT.highest[1]; }
  // The drawing of a new entry, as a read leaves it: the database cleared,
  // then n lines.
  static void add_lines(int32_t n) {
    // Line i runs from (i, 0) to (i, 1), so n lines are all distinct.
    int32_t mode = 2;
    XJCLR(mode);
    for (int32_t i = 0; i < n; ++i) test_line(test_point(i, 0), test_point(i, 1));
    // Marks the database as different from the stored sub-drawing. Without it the next swap out
    // could skip the write, and the lines would be missing when the entry is shown again.
    session_list.subdrawing_stale = 1;
  }
  // File and section are selected first because the read itself names only the key. A missing key
  // yields the default "", so an empty result cannot tell an absent key from an empty value.
  std::string ini_value(const char* section, const std::string& key) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section(section);
    char buffer[300] = {};
    ini_get_string(key.c_str(), "", buffer, sizeof buffer);
    return buffer;
  }
  bool work_file_exists(const std::string& name) { return std::filesystem::exists(tmp_.file("work/" + name)); }

};

TEST_F(SessionListTest, TheListHoldsAtMost240DrawingsAndFreedSlotsServeAgain) {
  for (int32_t i = 1; i <= 240; ++i) ASSERT_EQ(add("d" + std::to_string(i) + ".dwg"), 0) << i;
  EXPECT_EQ(session_list.hist_count, 240);
  // The 241st add is refused with 1, and neither the count nor the current position may move.
  EXPECT_EQ(add("one_more.dwg"), 1);
  EXPECT_EQ(session_list.hist_count, 240);
  EXPECT_EQ(session_list.hist_current, 240);
  EXPECT_EQ(name_at(240), "d240.dwg");
  EXPECT_EQ(documents_app_fakes.queue_cleared, 1) << "no further queued file is tried";
  const std::string shown = shown_messages();
  EXPECT_NE(shown.find("Maximum loaded drawings (240) has been reached."), std::string::npos) << shown;
  EXPECT_NE(shown.find("To view more drawings close existing drawings."), std::string::npos) << shown;

  EXPECT_EQ(ICLOSE_ALL_DRAWINGS(), 1);
  EXPECT_EQ(session_list.hist_count, 0);
  // A second full round succeeds only if the close freed all 240 slots; one slot left in use would
  // make an add fail before the end.
  for (int32_t i = 1; i <= 240; ++i) ASSERT_EQ(add("e" + std::to_string(i) + ".dwg"), 0) << i;
  EXPECT_EQ(session_list.drawings_count, 240);
}

TEST_F(SessionListTest, ANewDrawingNeverGoesBetweenTheSheetsOfAPlotFile) {
  ASSERT_EQ(add("plot.plt", 1, 3), 0);
  ASSERT_EQ(add("plot.plt", 2, 3), 0);
  ASSERT_EQ(add("plot.plt", 3, 3), 0);
  // GOTO_DRAWING takes its position by reference, hence the named variable.
  int32_t second = 2;
  GOTO_DRAWING(second);
  ASSERT_EQ(session_list.hist_current, 2);
  ASSERT_EQ(add("plan.dwg"), 0);
  // Directly after the current sheet would be position 3, between sheets 2 and 3. The new entry
  // has to pass the end of the group at 3 and so lands at 4.
  EXPECT_EQ(session_list.hist_current, 4);
  EXPECT_EQ(names(), (std::vector<std::string>{"plot.plt", "plot.plt", "plot.plt", "plan.dwg"}));
  // The sheets share one drawing number.
  EXPECT_EQ(session_list.drawings_count, 2);
  // The three sheets together are drawing 1, which makes the plan drawing 2 although its position
  // is 4.
  EXPECT_EQ(IGET_CUR_DRAWING_NUM(), 2);
  int32_t member = 0, count = 0, sheet = 2;
  INQ_DRWG_PAGES(sheet, member, count);
  EXPECT_EQ(member, 2);
  EXPECT_EQ(count, 3);
}

TEST_F(SessionListTest, BackAndForwardStopAtTheEndsAndWrapOnTheSecondPress) {
  ASSERT_EQ(add("only.dwg"), 0);
  int32_t back = 1, forward = 2;
  XJBCKFWD(back);
  XJBCKFWD(back);
  EXPECT_EQ(session_list.hist_current, 1) << "a single drawing never wraps";
  EXPECT_EQ(session_list.bumped_first, 0);

  ASSERT_EQ(add("second.dwg"), 0);
  int32_t first = 1;
  GOTO_DRAWING(first);
  // Forgets earlier presses and bumps, so that the next Back counts as the first one at this end.
  F_CLEAR_BUMPED_FLAGS();
  XJBCKFWD(back);
  EXPECT_EQ(session_list.hist_current, 1);
  EXPECT_EQ(session_list.bumped_first, 1);
  XJBCKFWD(back);
  EXPECT_EQ(session_list.hist_current, 2) << "the second Back wraps to the last drawing";

  F_CLEAR_BUMPED_FLAGS();
  // From position 2 of 2 the first Forward only stops at the end, the second wraps to 1, and the
  // third is an ordinary step to 2.
  XJBCKFWD(forward);
  EXPECT_EQ(session_list.hist_current, 2);
  XJBCKFWD(forward);
  EXPECT_EQ(session_list.hist_current, 1);
  XJBCKFWD(forward);
  EXPECT_EQ(session_list.hist_current, 2);
}

TEST_F(SessionListTest, ClosingASheetClosesItsWholePlotFile) {
  // The group in the middle: the entry after it becomes current.
  ASSERT_EQ(add("a.dwg"), 0);
  for (int32_t m = 1; m <= 3; ++m) ASSERT_EQ(add("plot.plt", m, 3), 0);
  ASSERT_EQ(add("b.dwg"), 0);
  int32_t sheet = 3, zero = 0, no_ask = 0;
  GOTO_DRAWING(sheet);
  // Position 0 means the current entry, here the middle sheet at 3. Positions 2 to 4 leave the
  // list and b.dwg moves from 5 to 2, where it becomes current.
  F_CLOSE_DRAWING(zero, no_ask);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dwg", "b.dwg"}));
  EXPECT_EQ(session_list.hist_current, 2);

  // The group last: the entry before it becomes current.
  for (int32_t m = 1; m <= 3; ++m) ASSERT_EQ(add("plot.plt", m, 3), 0);
  // The sheets now stand at 3 to 5 behind b.dwg, so 4 is again the middle one. Nothing follows the
  // group, and the current position falls back to 2.
  sheet = 4;
  GOTO_DRAWING(sheet);
  F_CLOSE_DRAWING(zero, no_ask);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dwg", "b.dwg"}));
  EXPECT_EQ(session_list.hist_current, 2);
}

TEST_F(SessionListTest, ClosingAnEarlierEntryKeepsTheDrawingShown) {
  ASSERT_EQ(add("a.dwg"), 0);
  add_lines(1);
  ASSERT_EQ(add("b.dwg"), 0);
  add_lines(2);
  ASSERT_EQ(add("c.dwg"), 0);
  add_lines(3);
  const int32_t shown = lines();
  // Removing position 1 moves c.dwg from 3 to 2. The current position must follow it down while
  // the database keeps its three lines.
  ASSERT_EQ(close_drawing(1, 0), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"b.dwg", "c.dwg"}));
  EXPECT_EQ(session_list.hist_current, 2);
  EXPECT_EQ(lines(), shown);
}

TEST_F(SessionListTest, ClosingTheLastDrawingClearsTheSessionAndRemembersIt) {
  ASSERT_EQ(add("plan.dwg"), 0);
  add_lines(2);
  ASSERT_EQ(add("other.dwg"), 0);  // the plan is written to its sub-drawing
  EXPECT_TRUE(work_file_exists("VIEWHIST.DTA"));
  DXFDEFS.viewport_subdrawings = 5;  // the drawings' viewports
  ASSERT_EQ(close_drawing(0, 0), 0);
  EXPECT_EQ(DXFDEFS.viewport_subdrawings, 5) << "a drawing is left";
  ASSERT_EQ(close_drawing(0, 0), 0);
  EXPECT_EQ(DXFDEFS.viewport_subdrawings, 0) << "the next session numbers its viewports from 1";
  EXPECT_EQ(session_list.hist_count, 0);
  EXPECT_EQ(session_list.hist_current, 0);
  EXPECT_FALSE(work_file_exists("VIEWHIST.DTA"));
  // The full path is remembered, not just the name, and it is that of the drawing closed last.
  EXPECT_EQ(ini_value("Prefs", "LastView"), tmp_.file("plan.dwg"));
  EXPECT_EQ(ini_value("SessionHist", "COUNT"), "");
}

TEST_F(SessionListTest, AFailedAddLeavesWithExactlyItsOwnSlot) {
  ASSERT_EQ(add("a.dwg"), 0);
  add_lines(1);
  ASSERT_EQ(add("b.dwg"), 0);
  add_lines(2);
  ASSERT_EQ(add("c.dwg"), 0);
  add_lines(3);
  int32_t first = 1;
  GOTO_DRAWING(first);
  ASSERT_EQ(lines(), 1);
  const int32_t slot_c = session_list.hist_slot[3];
  // The add itself succeeds and goes to position 2, behind a.dwg, pushing b.dwg and c.dwg to 3 and
  // 4. The failed read is played by the removal call below.
  ASSERT_EQ(add("broken.dwg"), 0);
  ASSERT_EQ(session_list.hist_current, 2);
  // Noted before the removal, since afterwards the current position leads to another entry's slot.
  const int32_t failed_slot = IDX_CUR_HIST();
  DEL_LST_ADDED_FROM_SESSION_HIST();
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dwg", "b.dwg", "c.dwg"}));
  EXPECT_EQ(session_list.slot_used[failed_slot], 0);
  EXPECT_EQ(session_list.hist_slot[3], slot_c);
  EXPECT_EQ(session_list.hist_current, 1);
  EXPECT_EQ(lines(), 1) << "the drawing shown before the failed read is back";
  int32_t last = 3;
  // Freeing or overwriting the wrong slot could leave the names right but the contents lost, so
  // c.dwg is loaded again and its lines counted.
  GOTO_DRAWING(last);
  EXPECT_EQ(lines(), 3) << "the last drawing is intact";
}

TEST_F(SessionListTest, EachDrawingComesBackWithItsContentsAndDisplayState) {
  ASSERT_EQ(add("a.dwg"), 0);
  add_lines(1);
  // Set while a.dwg is shown, so it belongs to the state stored when b.dwg is added. Only a.dwg
  // has 1; the later entries must come back with 0.
  XJMODX.ttf_mode = 1;
  ASSERT_EQ(add("b.dwg"), 0);
  add_lines(2);
  XJMODX.ttf_mode = 0;
  ASSERT_EQ(add("c.dwg"), 0);
  add_lines(3);
  int32_t back = 1, forward = 2;
  XJBCKFWD(back);
  EXPECT_EQ(lines(), 2);
  EXPECT_EQ(XJMODX.ttf_mode, 0);
  XJBCKFWD(back);
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(XJMODX.ttf_mode, 1);
  XJBCKFWD(forward);
  XJBCKFWD(forward);
  EXPECT_EQ(lines(), 3);
  EXPECT_EQ(XJMODX.ttf_mode, 0);
}

TEST_F(SessionListTest, AnUnchangedDrawingIsNotWrittenAgain) {
  ASSERT_EQ(add("a.dwg"), 0);
  add_lines(1);
  int32_t mark = 0;
  SAVE_LAYOUT_SUBD(mark);
  ASSERT_TRUE(work_file_exists("VIEWHIST.DTA"));
  // Deleting the file makes a write visible: it stays away after a save of an unchanged drawing
  // and reappears once the stale flag is set again.
  std::filesystem::remove(tmp_.file("work/VIEWHIST.DTA"));
  SAVE_LAYOUT_SUBD(mark);
  EXPECT_FALSE(work_file_exists("VIEWHIST.DTA"));
  session_list.subdrawing_stale = 1;
  SAVE_LAYOUT_SUBD(mark);
  EXPECT_TRUE(work_file_exists("VIEWHIST.DTA"));
}

TEST_F(SessionListTest, AMissingOrDamagedSubDrawingFileLeavesErrorOneAndTheEntry) {
  ASSERT_EQ(add("a.dwg"), 0);
  FixedText<16> file("VIEWHIST.DTA");
  FixedText<8> name("1");
  int32_t error = 0, position = 1;
  VW_READ_DTA(file, name, error, position);
  EXPECT_EQ(error, 1);
  // Second case: the file exists but its content is no sub-drawing file.
  std::FILE* f = std::fopen(tmp_.file("work/VIEWHIST.DTA").c_str(), "wb");
  std::fputs("not a drawing file", f);
  std::fclose(f);
  VW_READ_DTA(file, name, error, position);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(session_list.hist_count, 1);
}

TEST_F(SessionListTest, LayoutRecordsLiveIn240SubDrawingsAFile) {
  ASSERT_EQ(add("a.dwg"), 0);
  DrawingLayouts entry;
  entry.slot = IDX_CUR_HIST();
  for (int32_t record : {241, 480, 481}) {
    LayoutRecord r;
    r.subdrawing = record;
    entry.layouts.push_back(r);
  }
  layout_table.push_back(entry);
  struct Case {
    int32_t layout, record, file;
  };
  // The records sit on the file boundaries. With 240 to a file, the number is (record - 1) / 240 +
  // 1: 241 and 480 give 2, 481 gives 3. The sub-drawing name stays the full record number and does
  // not restart in each file.
  for (const Case& c : {Case{1, 241, 2}, Case{2, 480, 2}, Case{3, 481, 3}}) {
    // The reader counts the layouts of its table from 0.
    session_list.layout_index[IDX_CUR_HIST()][layout_number_index(c.layout)] = c.layout - 1;
    FixedText<8> name;
    int32_t number = 0, layout = c.layout;
    GET_LAYOUT_DTA_SUBNM(layout, name, number);
    EXPECT_EQ(name.str(), std::to_string(c.record));
    EXPECT_EQ(number, c.file);
  }
}

TEST_F(SessionListTest, RenameAndCloseByNameActOnTheNamedEntryOnly) {
  ASSERT_EQ(add("a.dwg"), 0);
  ASSERT_EQ(add("b.dwg"), 0);
  ASSERT_EQ(close_drawing(1, 0), 0);  // slot 1 freed
  ASSERT_EQ(add("c.dwg"), 0);         // takes slot 1 at position 2
  ASSERT_EQ(session_list.hist_slot[2], 1);
  rename_session_entry("c.dwg", "e.dwg");
  EXPECT_EQ(names(), (std::vector<std::string>{"b.dwg", "e.dwg"}));
  // The ini key is the slot, 1, not the position, 2; a rename that mixed them up would change the
  // path of b.dwg instead.
  EXPECT_EQ(ini_value("SessionHist", "1"), tmp_.file("e.dwg"));
  close_drawing_by_name("nothing.dwg");
  EXPECT_EQ(session_list.hist_count, 2);
  // Names match regardless of letter case.
  close_drawing_by_name("B.DWG");
  EXPECT_EQ(names(), (std::vector<std::string>{"e.dwg"}));
}

TEST_F(SessionListTest, CancelInTheSaveOfferKeepsEveryDrawing) {
  ASSERT_EQ(add("a.dwg"), 0);
  ASSERT_EQ(add("b.dwg"), 0);
  // Marks model space (layout -1, index 1) of a.dwg as unsaved. That entry is not the one shown,
  // so the offer must also cover drawings that are swapped out.
  session_list.needs_markup_save[session_list.hist_slot[1]][layout_number_index(-1)] = 1;
  // Answers the save offer (dialog 5090) with the button of that id,
  // noting its caption and the drawing's name it shows.
  QString caption, shown;
  auto answer = [&caption, &shown](int32_t button) {
    when_modal_shown([&caption, &shown, button](QWidget* d) {
      caption = d->windowTitle();
      shown = dialog_item(d, 211)->property("text").toString();
      qobject_cast<QAbstractButton*>(dialog_item(d, button))->click();
    });
  };
  // The answer is set up before the call that opens the dialog, and again for each later dialog.
  answer(2);  // Cancel
  EXPECT_EQ(ICLOSE_ALL_DRAWINGS(), 2);
  EXPECT_EQ(session_list.hist_count, 2);
  EXPECT_EQ(caption, "Save Markup Edits?");
  EXPECT_EQ(shown, "a.dwg");
  int32_t first = 1, ask = 1;
  answer(2);
  F_CLOSE_DRAWING(first, ask);
  EXPECT_EQ(session_list.hist_count, 2);
  answer(5095);  // Discard
  F_CLOSE_DRAWING(first, ask);
  EXPECT_EQ(names(), (std::vector<std::string>{"b.dwg"}));
}

// File > Close of the drawing shown offers its mark-up save like any other
// close: Cancel keeps it, Discard closes it.
TEST_F(SessionListTest, ClosingTheCurrentDrawingOffersItsMarkupSave) {
  ASSERT_EQ(add("a.dwg"), 0);
  ASSERT_EQ(add("b.dwg"), 0);
  ASSERT_EQ(session_list.hist_current, 2);
  // This time the unsaved mark-ups belong to the entry shown, at position 2.
  session_list.needs_markup_save[session_list.hist_slot[2]][layout_number_index(-1)] = 1;
  QString shown;
  auto answer = [&shown](int32_t button) {
    when_modal_shown([&shown, button](QWidget* d) {
      shown = dialog_item(d, 211)->property("text").toString();
      qobject_cast<QAbstractButton*>(dialog_item(d, button))->click();
    });
  };
  answer(2);  // Cancel
  close_drawing(0, 1);
  EXPECT_EQ(shown, "b.dwg");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dwg", "b.dwg"}));
  // Emptied so that the name found after the next close proves the offer appeared a second time.
  shown.clear();
  answer(5095);  // Discard
  close_drawing(0, 1);
  EXPECT_EQ(shown, "b.dwg");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dwg"}));
}

}  // namespace
