/*
 * Checks page, sheet and layout stepping against a real session: the pure choice rules first, then
 * plot groups and drawings added through the session fixture. Dialogs are answered by a
 * ListDialogDriver, which must exist before the call that opens the list and afterwards holds what
 * was shown. The layout test tells sub-drawings apart by their number of lines, so a wrong load or
 * a lost save shows up as a wrong count.
 */
#include "documents/layouts_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "documents/frame_queries.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/testing/session_fixture.h"
#include "dwgread/layouts.h"
#include "files/drawing_file_state.h"
#include "platform/message_box.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/folders.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
// Qt last: its keyword macros clash with engine field names.
#include "documents/testing/list_dialog_driver.h"

namespace {

TEST(PageChoice, StepsRoundAndTakesTheOtherOfTwo) {
  struct Case {
    int32_t mode, page, count, raster, chosen;
  } cases[] = {
      {2, 1, 2, 1, 2}, {3, 1, 2, 1, 2}, {2, 2, 2, 1, 1}, {1, 1, 2, 1, 2},  // two raster pages: the other one
      {0, 1, 2, 0, 2}, {0, 2, 2, 0, 1},                                   // two plot sheets: mode 0 toggles
      {3, 1, 3, 1, 3}, {2, 3, 3, 1, 1}, {2, 1, 3, 0, 2}, {3, 2, 3, 0, 1},  // round at the ends
      {2, 1, 1, 1, 1},                                                    // one page: nothing to choose
  };
  // Rows that would open the list are left out of the table, because no driver is waiting yet.
  for (const Case& c : cases)
    EXPECT_EQ(next_page_choice(c.mode, c.page, c.count, c.raster), c.chosen)
        << c.mode << " " << c.page << "/" << c.count << " raster " << c.raster;
  // Row 0 is page 1. The current page 2 appears as selected row 1.
  ListDialogDriver list(ListDialogDriver::choose(0));
  EXPECT_EQ(next_page_choice(1, 2, 2, 0), 1) << "a plot file's mode 1 asks the list";
  EXPECT_EQ(list.shown.caption, "Select Page");
  EXPECT_EQ(list.shown.rows, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(list.shown.selected, 1);
}

TEST(PageChoice, TheGoToFieldTakesOnlyAPageOfTheDocument) {
  std::string status;
  EXPECT_EQ(page_from_text("5", 12, status), 5);
  EXPECT_EQ(status, "");
  // Surrounding blanks are accepted, and the upper limit itself is still in range.
  EXPECT_EQ(page_from_text(" 12 ", 12, status), 12);
  // Covers both sides of the range 1 to 12, plus text that is empty, not a number, or a number
  // with something after it.
  for (const char* refused : {"0", "13", "abc", "", "5x", "-1"}) {
    EXPECT_EQ(page_from_text(refused, 12, status), 0) << refused;
    EXPECT_EQ(status, "Value out of range:  (1 - 12)") << refused;
  }
}

class LayoutsPagesTest : public SessionTest {
 protected:
  static void new_lines(int32_t n) {
    int32_t mode = 2;
    // The database is cleared first, so the line count afterwards is exactly n.
    XJCLR(mode);
    for (int32_t i = 0; i < n; ++i) test_line(test_point(i, 0), test_point(i, 1));
  }
  static int32_t lines() { return XJCONT.highest[1]; }
};

TEST_F(LayoutsPagesTest, PlotSheetsStepThroughTheirGroup) {
  for (int32_t m = 1; m <= 3; ++m) ASSERT_EQ(add("plot.plt", m, 3), 0);
  int32_t first = 1;
  // Adding the sheets leaves the last one current, so the test first goes back to the first.
  GOTO_DRAWING(first);
  int32_t next = 2, previous = 3;
  SELECT_LAYOUT_OR_PAGE(next);
  EXPECT_EQ(session_list.hist_current, 2);
  SELECT_LAYOUT_OR_PAGE(previous);
  // The first call goes from sheet 2 to 1, and this one wraps from 1 to 3.
  SELECT_LAYOUT_OR_PAGE(previous);
  EXPECT_EQ(session_list.hist_current, 3) << "previous from the first sheet goes to the last";
  // Both start at values the query must overwrite.
  int32_t page = 0, layouts = -1;
  EXPECT_EQ(INQ_CUR_DRWG_PAGES(page, layouts), 3);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(layouts, 0);
}

TEST_F(LayoutsPagesTest, ATwoSheetPlotTogglesWithTheLayoutButtonAndListsOnTheMenu) {
  for (int32_t m = 1; m <= 2; ++m) ASSERT_EQ(add("plot.plt", m, 2), 0);
  int32_t button = 0, menu = 1;
  // The second sheet is current after the adds, so the first toggle leads to sheet 1.
  SELECT_LAYOUT_OR_PAGE(button);
  EXPECT_EQ(session_list.hist_current, 1);
  SELECT_LAYOUT_OR_PAGE(button);
  EXPECT_EQ(session_list.hist_current, 2);
  {
    ListDialogDriver list(ListDialogDriver::choose(-1, 2));
    SELECT_LAYOUT_OR_PAGE(menu);
    EXPECT_EQ(list.shown.caption, "Select Page") << "the menu lists the sheets";
    EXPECT_EQ(session_list.hist_current, 2) << "Cancel keeps the sheet";
  }
  ListDialogDriver list(ListDialogDriver::choose(0));
  // Row 0 is sheet 1, one position before the current one in the history.
  SELECT_LAYOUT_OR_PAGE(menu);
  EXPECT_EQ(session_list.hist_current, 1);
}

TEST_F(LayoutsPagesTest, ADrawingWithoutLayoutsNeverAsksForOne) {
  ASSERT_EQ(add("plan.dwg"), 0);
  ScopedTraceCapture trace;
  for (int32_t mode : {0, 1, 2, 3}) SELECT_LAYOUT_OR_PAGE(mode);
  // The search is case-sensitive, so the trace line of SELECT_LAYOUT_OR_PAGE itself does not
  // match; only a call to the lower-case list functions would.
  EXPECT_EQ(trace.take().find("select_"), std::string::npos);
  EXPECT_EQ(IS_PAPER_SPACE_ON(), 0);
  EXPECT_EQ(check_paper_space_msg(1), 0);
}

TEST_F(LayoutsPagesTest, LayoutsAndModelSpaceComeFromTheirSubDrawings) {
  ASSERT_EQ(add("plan.dwg"), 0);
  const int32_t slot = IDX_CUR_HIST();
  // Model space of 2 lines shown; the layout's sub-drawing of 5 lines
  // written as the import writes it.
  new_lines(5);
  FixedText<16> file("PSPACE1.DTA");
  FixedText<8> name("1");
  int32_t error = 0;
  VW_WRITE_DTA(file, name, error);
  ASSERT_EQ(error, 0);
  // Replaces the five lines, which now exist only in the file. These two exist only in the
  // database and must be saved when the layout is loaded, or the return to model space below could
  // not find them.
  new_lines(2);
  session_list.subdrawing_stale = 1;
  session_list.current_layout[slot] = -1;
  // The paper-space bit 2 is clear, so the drawing starts in model space.
  session_list.slot_flags[slot] = 1;
  // Layout number 1 maps to record 0, the only record added below.
  session_list.layout_index[slot][layout_number_index(1)] = 0;
  DrawingLayouts entry;
  entry.slot = slot;
  LayoutRecord paper;
  paper.subdrawing = 1;
  paper.name = "Layout1";
  entry.layouts.push_back(paper);
  layout_table.push_back(entry);

  int32_t layout = 1;
  GOTO_LAYOUT(layout);
  EXPECT_EQ(lines(), 5);
  EXPECT_EQ(IS_PAPER_SPACE_ON(), 1);
  EXPECT_EQ(session_list.needs_zoom[slot][layout_number_index(1)], '0') << "zoomed to all on its first visit";
  EXPECT_EQ(check_paper_space_msg(0), 1);
  EXPECT_EQ(check_paper_space_msg(1), 1);
  const std::string shown = shown_messages();
  EXPECT_NE(shown.find("3D Views / Render not available in Paper Space."), std::string::npos) << shown;
  EXPECT_NE(shown.find("(To toggle Paper Space use the <F3> key.)"), std::string::npos) << shown;

  layout = -1;
  GOTO_LAYOUT(layout);
  EXPECT_EQ(lines(), 2) << "model space is read back from its sub-drawing";
  EXPECT_EQ(IS_PAPER_SPACE_ON(), 0);
  int32_t next = 2;
  // With a single record select_layout returns the value it was given, so nothing is saved or
  // loaded.
  SELECT_LAYOUT_OR_PAGE(next);
  EXPECT_EQ(lines(), 2) << "one layout: the layout choice changes nothing";
  layout = 1;
  GOTO_LAYOUT(layout);
  EXPECT_EQ(lines(), 5);
  // The layout number is still reported, while the index query below needs at least two records.
  EXPECT_EQ(IDX_CUR_LAYOUT(), 1);
  int32_t got_slot = 0, index = 0;
  GET_C_IDX_CUR_LAYOUT(got_slot, index);
  EXPECT_EQ(got_slot, slot);
  EXPECT_EQ(index, -3) << "one layout record: no layout index to report";
}

}  // namespace
