/*
 * Checks the title texts by adding drawings through the session fixture, setting layout and
 * mark-up state directly in session_list and layout_table, and comparing the whole string that
 * comes back. The tests build on steps in order: a later expectation relies on the drawing made
 * current and the layouts added before it. The recent-file test goes through the user's ini file
 * and then looks at the current entry, the fake queue and the recorded timer calls.
 */
#include "documents/window_title.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/testing/session_fixture.h"
#include "dwgread/field_expressions.h"
#include "graphics/fakes/input_fakes.h"
#include "import/upcalls.h"
#include "runtime/ini.h"

namespace {

class WindowTitle : public SessionTest {
 protected:
  // Two layouts for the drawing of the current entry, model space shown.
  void two_layouts() {
    // The record belongs to whichever drawing is current at the call, so GOTO_DRAWING has to come
    // first.
    DrawingLayouts entry;
    entry.slot = IDX_CUR_HIST();
    for (const char* name : {"Layout1", "Layout2"}) {
      LayoutRecord r;
      r.name = name;
      entry.layouts.push_back(r);
    }
    layout_table.push_back(entry);
    // -1 stands for model space; layouts proper are numbered from 1.
    session_list.current_layout[entry.slot] = -1;
  }
};

TEST_F(WindowTitle, NamesTheDrawingOfHowManyAndWhatIsShown) {
  EXPECT_EQ(window_title_text(), "Vistrane");
  for (const char* name : {"a.dwg", "b.dwg", "c.dwg"}) ASSERT_EQ(add(name), 0);
  int32_t second = 2;
  GOTO_DRAWING(second);
  EXPECT_EQ(window_title_text(), "Vistrane  -  [ b.dwg ] (2/3)") << "one layout: no layout name";
  two_layouts();
  EXPECT_EQ(window_title_text(), "Vistrane  -  [ b.dwg ] (2/3)  -  Model Space");
  EXPECT_EQ(print_title_text(), "b  -  Model Space");
  // Layout number 2 is mapped to reader index 1, the second entry of layouts, which gives
  // "Layout2".
  session_list.current_layout[IDX_CUR_HIST()] = 2;
  session_list.layout_index[IDX_CUR_HIST()][layout_number_index(2)] = 1;
  EXPECT_EQ(window_title_text(), "Vistrane  -  [ b.dwg ] (2/3)  -  Layout2");
  // Unsaved mark-up edits of the layout shown mark the name.
  session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(2)] = 1;
  EXPECT_EQ(window_title_text(), "Vistrane  -  [ b.dwg *] (2/3)  -  Layout2");
  // A drawing whose layout record was forgotten shows no layout name.
  layout_table.back().slot = -1;
  // The unsaved mark is cleared again, so the missing layout name is the only difference left.
  session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(2)] = 0;
  EXPECT_EQ(window_title_text(), "Vistrane  -  [ b.dwg ] (2/3)");
}

TEST_F(WindowTitle, APlotFilesSheetsShowAsPages) {
  for (int32_t m = 1; m <= 3; ++m) ASSERT_EQ(add("plot.plt", m, 3), 0);
  int32_t second = 2;
  GOTO_DRAWING(second);
  // Three entries with one path count as one drawing, hence (1/1), while the page comes from the
  // entry itself.
  EXPECT_EQ(window_title_text(), "Vistrane  -  [ plot.plt ] (1/1)  -  Page 2/3");
  update_window_title();
  EXPECT_EQ(documents_app_fakes.page_field, "2 / 3");
  EXPECT_EQ(std::string(diesel_var(5)), "plot  -  2") << "the print title without a layout gives the page";
}

}  // namespace

namespace {

TEST_F(WindowTitle, ARecentFileComesUpOrIsQueued) {
  ASSERT_EQ(add("a.dwg"), 0);
  ASSERT_EQ(add("b.dwg"), 0);
  ini_set_file(user_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  ini_write_string("0", tmp_.file("A.DWG").c_str());
  ini_write_string("1", tmp_.file("other.dwg").c_str());
  goto_recent_file(0);
  EXPECT_EQ(session_list.hist_current, 1) << "an open drawing is brought up, its name compared without case";
  EXPECT_TRUE(documents_app_fakes.queued.empty());
  // Earlier calls are dropped so that the comparison below sees only the timer.
  fake_input_world().calls.clear();
  goto_recent_file(1);
  EXPECT_EQ(documents_app_fakes.queued, std::vector<std::string>{tmp_.file("other.dwg")});
  EXPECT_EQ(fake_input_world().calls, std::vector<std::string>{"timer 3335 200"}) << "the queue's timer opens it";
  goto_recent_file(7);  // no such entry
  EXPECT_EQ(documents_app_fakes.queued.size(), 1u);
}

}  // namespace
