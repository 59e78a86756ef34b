/*
 * Runs XJCLR and its helpers against real stores and a temporary work folder, while fakes stand in
 * for the neighbouring modules and log their calls by name. Tests clear once to build the stores,
 * disturb the state, clear again and then compare the shared records or the log. Fatal stops are
 * observed through exit_code_of, which returns the exit code. The fixture frees the database after
 * each test, so every test begins with a first clear.
 */
#include "database/clear_database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/fakes/clear_hooks_log.h"
#include "database/fakes/layer_services_fakes.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/plane_patterns.h"
#include "database/record_stores.h"
#include "database/text_store.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/int_stacks.h"
#include "runtime/string_slots.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Gives each test its own work folder and empty logs. The engine state is global, so whatever a
// test leaves in the shared records reaches the next one unless SetUp or TearDown resets it.
class ClearDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_clear_hooks_fake();
    reset_fake_graphics_messages();
    // The slash is needed because folder and file name are joined without a separator.
    work = dir.path() + "/";
    XJPAWD.work_dir.ref().assign(work);
    XJPAWD.work_dir_len = static_cast<int32_t>(work.size());
    // With no lock-check folder the scratch file name gets no prefix, and the file is created in
    // the work folder.
    XJPAWD.lock_dir_len = 0;
    for (int32_t& l : XJLIMT.limit) l = 20000000;
    istacks_init();
  }
  void TearDown() override {
    // A clear leaves the draw-order scratch file open on channel 5, so it is closed here, before
    // the temporary folder goes away with the fixture.
    close_all_channels();
    // Besides freeing the stores this makes the next XJCLR a first clear, which the tests of the
    // initialising message and of the selection store depend on.
    free_drawing_database();
    istacks_free();
    XJPAWD.work_dir_len = 0;
    // A fatal stop ends the program in the middle of its message: the popup
    // it was collecting stays open for the next test unless closed here.
    XJMENU.popup_state = 0;
  }
  // Both logs are emptied first, so expectations see the calls of the latest clear alone.
  void clear(int32_t mode) {
    clear_hooks_fake.calls.clear();
    layer_fake_log().clear();
    XJCLR(mode);
  }
  // Matches a whole log entry, arguments included: "SETVMD -1" is found, "SETVMD" is not.
  bool called(const std::string& name) {
    auto& c = clear_hooks_fake.calls;
    return std::find(c.begin(), c.end(), name) != c.end();
  }
  // Adds a few entities of every kind so a clear has something to drop.
  void add_entities() {
    int32_t ierr = 0, n = 0;
    // Stores the points (0, 0, 0), (1, 2, 0) and (2, 4, 0). On an empty drawing this brings the
    // highest point number, XJCONT.highest[0], to 3.
    for (int i = 0; i < 3; ++i) {
      PTSINC(ierr, n);
      double x = i, y = 2.0 * i, z = 0.0;
      pnt_put(n, x, y, z);
    }
    LININC(ierr, n);
    CIRINC(ierr, n);
    // The centre is set to a non-zero value and stored, so that a later read can tell an old
    // record from a new one.
    XJCIRC.rec.word(circle_word::kCentre) = 1;
    PSTCIR(n);
    SYMINC(ierr, n);
    PLAINC(ierr, n);
    CURINC(ierr, n);
  }
  TempDir dir;
  std::string work;
};

// The first clear only provides stores to fill. The second has entities, a plane pattern and
// altered layer data to remove, so the zeros checked afterwards are the result of clearing and not
// of a fresh start.
TEST_F(ClearDatabase, FullClearLeavesAnEmptyDrawing) {
  clear(0);
  add_entities();
  // Slot 5 counts planes. One plane was added, so the pattern belongs to plane 1, the number
  // looked up after the clear.
  set_plane_pattern(XJCONT.highest[5], {PatternFamily{}});
  XJLAY0.layer_count = 5;
  XJLAY0.state_array[3] = 1;
  clear(0);
  EXPECT_EQ(plane_pattern(1), nullptr) << "a hatch's pattern lines go with its plane";
  for (int32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(XJCONT.count[k], 0) << k;
    EXPECT_EQ(XJCONT.highest[k], 0) << k;
    EXPECT_EQ(XJCONT.block_start[k], 1) << k;
    EXPECT_EQ(XJLAST.highest[k], 0) << k;
  }
  EXPECT_EQ(XJCIRC.highest, 0);
  EXPECT_EQ(XJNEXT.next_cell, 80000001);
  // This is base[6], 6 x 20000000; base[1] in the next check shows the spacing.
  EXPECT_EQ(XJLPTX.next_free, 120000000);
  EXPECT_EQ(XJLPTX.base[1], 20000000);
  EXPECT_EQ(XJLAY0.layer_count, 1);
  EXPECT_EQ(XJLAY0.current_layer, 1);
  EXPECT_EQ(XJLAY0.state_array[0], 1);
  EXPECT_EQ(XJLAY0.state_array[3], 0);
  FixedText<56> layer_name;
  int32_t first = 1;
  GET_LAYER_NAME(first, layer_name);
  EXPECT_EQ(layer_name.ref().str(), "0");
  EXPECT_EQ(XJTEX1.fill_page, 1);
  EXPECT_EQ(XJCONT.extents[0], -1e20);
  EXPECT_EQ(XJCONT.coord_limit, 9.9e13);
  // The stores are new: a record that was stored reads cleared.
  int32_t one = 1;
  // Circle 1 was stored with centre 1. Reading it back through the record buffer gives 0 only if
  // the store behind it was replaced.
  GSTCIR(one);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 0);
  EXPECT_TRUE(called("reset_pen_map"));
  EXPECT_TRUE(called("reset_markup_pages"));
  // The draw-order scratch file was created in the work folder.
  EXPECT_TRUE(dir.exists("VW05SCZZ.TMP"));
  EXPECT_TRUE(channel_is_open(5));
}

// Three clears in modes 0, 1 and 2 share one first-clear setup. The message count must stay at 1,
// and bitmaps are destroyed from the second clear onwards.
TEST_F(ClearDatabase, InitialisingArraysShownOnTheFirstClearOnly) {
  auto shown = [] {
    auto& l = g_fake_graphics_messages.status_lines;
    return std::count(l.begin(), l.end(), std::string("Initialising Arrays."));
  };
  clear(0);
  EXPECT_EQ(shown(), 1);
  EXPECT_FALSE(called("DESTROY_BITMAPS 0"));
  EXPECT_NE(clear_hooks_fake.qa_selection, nullptr);
  parray_header* qa_list = clear_hooks_fake.qa_selection;
  clear(1);
  clear(2);
  EXPECT_EQ(shown(), 1);
  // The log holds the mode 2 clear alone, as clear() emptied it beforehand.
  EXPECT_TRUE(called("DESTROY_BITMAPS 0"));
  // Comparing pointers shows that the store was kept, whereas equal contents could also come from
  // a new one.
  EXPECT_EQ(clear_hooks_fake.qa_selection, qa_list);  // kept by later clears
}

// Walks through the condition that guards XJCLR_NGAS: mode 2 keeps the names, mode 0 keeps them
// during a DXF run, and mode 1 without such a run drops them.
TEST_F(ClearDatabase, ReadingAFileKeepsMarkupStateAndAttributeNames) {
  clear(0);
  XJNGNM.name(1).assign("PART_NO");
  XJLPTX.name_count = 1;
  clear(2);
  EXPECT_EQ(XJNGNM.name(1).str(), "PART_NO");
  EXPECT_EQ(XJLPTX.name_count, 1);
  EXPECT_FALSE(called("reset_markup_qa_state"));
  EXPECT_FALSE(called("INIT_QA_NGAS"));
  // SETVMD and INITT2 run for any mode above 0, so mode 2 has them although it keeps the names.
  EXPECT_TRUE(called("SETVMD -1"));
  EXPECT_TRUE(called("INITT2"));

  clear_hooks_fake.dxf_running = 1;  // a DXF read or write is running
  clear(0);
  EXPECT_EQ(XJLPTX.name_count, 1);
  clear_hooks_fake.dxf_running = 0;

  clear(1);
  // A name filled with blanks reads back as an empty string.
  EXPECT_EQ(XJNGNM.name(1).str(), "");
  EXPECT_EQ(XJLPTX.name_count, 0);
  EXPECT_EQ(XJNGNM.significant, 20);
  EXPECT_TRUE(called("reset_markup_qa_state"));
  EXPECT_TRUE(called("INIT_QA_NGAS"));
  EXPECT_TRUE(called("CLR_MEASURE_VARS"));
}

// Two clears are needed: the first has no bitmaps or block list to drop, so "DESTROY_BITMAPS 0"
// and "FREE_BLOCK_ARRAYS" appear from the second on. Mode 0 also keeps "SETVMD -1" and "INITT2"
// out of the list. A step added to or moved within XJCLR has to be mirrored here if its fake logs
// a call.
TEST_F(ClearDatabase, NeighboursAreResetInTheFixedOrder) {
  clear(0);
  clear(0);
  const std::vector<std::string> expected = {
      "clear_images", "close_pdf_document", "clear_insert_redraw_flag", "clear_rgb_pens_flag",
      "clear_markup_placement_flags", "reset_view_state_c", "reset_qa_state", "reset_markup_qa_state",
      "free_layer_flag_sets", "set_linetypes_on 1", "reset_measure_header", "clear_measure_settings_flag",
      "reset_view_session_values", "reset_document_session_values", "reset_markup_session_values",
      "clear_insert_name_tables", "reset_units_precision", "reset_drag_preview", "DESTROY_BITMAPS 0",
      "reset_markup_pages", "mark_shaded_data_out_of_date", "CLPSTX 000", "reset_qa_selection_count",
      "clear_viewport_clip_flag", "clear_print_block_word", "reset_tolerances", "reset_pen_map",
      "reset_display_scales", "SETSCU 1.000000", "reset_drawing_limits", "clear_named_axes", "reset_active_view_word",
      "reset_drawing_offset", "FREE_BLOCK_ARRAYS", "reset_block_list_counters", "reset_hyperlink_count",
      "clear_user_qa_attribute_count", "INIT_QA_NGAS", "clear_qa_attribute_reset_flag", "CLR_MEASURE_VARS",
      "clear_markup_edits_folder", "clear_qa_attribute_reset_flag", "CLR_VIEWER_VARS",
      "clear_raster_images_flag", "reset_view_history", "reset_display_toggles",
      "set_toggle_button_state 1 0", "reset_selection_window_state", "reset_curve_generation", "LINBRS",
      "reset_line_state", "INIT_LTYPES", "reset_draw_walker_clip", "SUSPEND_TTF 2", "SUSPEND_TTF_HIDE 2",
      "init_ttf_table", "reset_text_state", "SYMCLI 0", "reset_hatch_state", "XJSSC3", "SCALCK", "SETCLI",
      "reset_located_point", "clear_wipeout_flags", "clear_subdrawing_name", "NEWPAG", "clear_reading_name"};
  EXPECT_EQ(clear_hooks_fake.calls, expected);
  // This call goes to the layer fake's separate log, so its place among the hooks above is not
  // checked, just that it is the last entry there.
  EXPECT_EQ(layer_fake_log().back(), "SET_MARKLAY_BUTTON_STATE 0");
  // The pen colours come last: the palette was set after the clear's hooks.
  EXPECT_EQ(clear_hooks_fake.palette.size(), 2u * 300u);
}

// The log is empty because XJCLR returns ahead of its first hook, and the three points added
// earlier are still counted.
TEST_F(ClearDatabase, NothingIsClearedWhileDrawingToAnImage) {
  clear(0);
  add_entities();
  clear_hooks_fake.draw_to_image = 1;
  clear(0);
  EXPECT_TRUE(clear_hooks_fake.calls.empty());
  EXPECT_EQ(XJCONT.highest[0], 3);
}

// Modes 0, 1 and 2 take turns, so each kind of clear meets a filled drawing.
TEST_F(ClearDatabase, AHundredClearsReuseTheirStores) {
  // LeakSanitizer checks at the end of the run that every store a clear
  // replaced was freed.
  for (int i = 0; i < 100; ++i) {
    int32_t mode = i % 3;
    XJCLR(mode);
    add_entities();
  }
  // Three points, not 300: each clear restarted the numbering before the entities were added.
  EXPECT_EQ(XJCONT.highest[0], 3);
}

// An flock lock belongs to the open file description, so a second open of the same file conflicts
// even within one process. That lets the test play the other session itself.
TEST_F(ClearDatabase, SecondSessionOnTheWorkFolderStopsTheProgram) {
  int other = ::open((work + "VW05SCZZ.TMP").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  int32_t mode = 0;
  EXPECT_EQ(exit_code_of([&] { XJCLR(mode); }), 1);
  ::close(other);
}

// The simulated failure is confined to the lambda, so the calls after it can allocate again.
TEST_F(ClearDatabase, StoreThatCannotBeCreatedStopsTheProgram) {
  parray_header* store = nullptr;
  int32_t bytes = 64, per_page = 64, ierr = 0;
  EXPECT_EQ(exit_code_of([&] {
              ScopedAllocFailure fail;
              INITAR(store, bytes, per_page, ierr);
            }),
            1);
  INITAR(store, bytes, per_page, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_NE(store, nullptr);
  INITAR(store, bytes, per_page, ierr);  // freed and created again
  // The store is local to this test and unknown to free_drawing_database, so it is freed by hand.
  parray_free(store);
}

// Calls INITDO directly, without a full clear, and looks in both folders: the file must be in the
// lock-check folder and absent from the work folder.
TEST_F(ClearDatabase, LockCheckFolderHandedOverInSlotOneHoldsTheScratchFile) {
  TempDir locks;
  std::string folder = locks.path() + "/";
  put_cstring(1, folder.c_str());
  SET_LOCK_CHECK_PATH();
  EXPECT_EQ(engine_folder(XJPAWD.lock_dir, XJPAWD.lock_dir_len), folder);
  INITDO();
  EXPECT_EQ(::access((folder + "VW05SCZZ.TMP").c_str(), F_OK), 0);
  EXPECT_NE(::access((work + "VW05SCZZ.TMP").c_str(), F_OK), 0);

  put_cstring(1, "");  // an empty slot: no lock-check folder
  SET_LOCK_CHECK_PATH();
  EXPECT_EQ(XJPAWD.lock_dir_len, 0);
}

// "/locks/" has 7 characters, the length set below. Calling twice shows that the prefix is not
// doubled, and length 0 shows that the path is left alone although the folder text is still there.
TEST_F(ClearDatabase, LockedScratchPathGetsTheFolderOnce) {
  XJPAWD.lock_dir.ref().assign("/locks/");
  XJPAWD.lock_dir_len = 7;
  FixedText<256> path("VW05SCZZ.TMP");
  MAKE_LOCKED_SCRPATH(path);
  EXPECT_EQ(path.ref().str(), "/locks/VW05SCZZ.TMP");
  MAKE_LOCKED_SCRPATH(path);
  EXPECT_EQ(path.ref().str(), "/locks/VW05SCZZ.TMP");
  XJPAWD.lock_dir_len = 0;
  FixedText<256> plain("x.tmp");
  MAKE_LOCKED_SCRPATH(plain);
  EXPECT_EQ(plain.ref().str(), "x.tmp");
}

}  // namespace
