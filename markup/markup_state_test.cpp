// The mark-up command and state: needs-save flags per drawing and layout,
// what MARKUP does around its tools, switching the mark-up layer, and
// whether a drawing holds any mark-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "database/layer_states.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "documents/upcalls.h"
#include "graphics/cursors.h"
#include "import/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/menu_state_queries.h"
#include "markup/testing/markup_fixture.h"

namespace {

// Runs the mark-up command and its flags on the fixture's session and reads the results back from
// session_list, from the SKETCH accessors and from fakes that log calls to other modules. Some
// tests edit session_list directly to stage further drawings or layouts, then compare the
// needs-save cells with the current drawing's unsaved flag. The layer tests add the mark-up layer
// and follow its on state through toggles and the layer-only mode.
bool logged(const std::string& call) {
  const auto& log = import_upcall_fakes.log;
  return std::find(log.begin(), log.end(), call) != log.end();
}

using MarkupState = MarkupTest;

TEST_F(MarkupState, NeedsSaveRowsFollowTheLayouts) {
  // One layout: row -1. Several: the row of the layout shown, each its own.
  FLAG_MARKUPS_NEED_SAVE();
  EXPECT_EQ(needs_save(1, -1), 1);
  EXPECT_EQ(markups_in_progress(), 1);
  EXPECT_EQ(session_list.subdrawing_stale, 1);

  layouts(3, 2);
  FLAG_MARKUPS_NEED_SAVE();
  EXPECT_EQ(needs_save(1, 2), 1);
  EXPECT_EQ(needs_save(1, 1), 0);
  // With layout 1 shown, the save call clears row 1, which was already 0, and must leave row 2
  // set.
  session_list.current_layout[1] = 1;
  int32_t here = -1;
  FLAG_MARKUP_EDITS_SAVED(here);
  EXPECT_EQ(needs_save(1, 1), 0);
  EXPECT_EQ(needs_save(1, 2), 1) << "another layout keeps its flag";
}

TEST_F(MarkupState, SavedClearsTheCurrentPositionOrOnlyAnotherDrawingsFlag) {
  // Position 2 of the history is put on slot 5, and its flag is set by hand in row -1, the row
  // used for fewer than two layouts.
  session_list.hist_count = 2;
  session_list.hist_slot[2] = 5;
  session_list.slot_used[5] = 1;
  session_list.needs_markup_save[5][layout_number_index(-1)] = 1;
  FLAG_MARKUPS_NEED_SAVE();

  int32_t other = 2;
  FLAG_MARKUP_EDITS_SAVED(other);
  EXPECT_EQ(needs_save(5, -1), 0);
  EXPECT_EQ(needs_save(1, -1), 1);
  EXPECT_EQ(markups_in_progress(), 1) << "the current drawing's unsaved flag stays";

  int32_t current = -1;
  FLAG_MARKUP_EDITS_SAVED(current);
  EXPECT_EQ(needs_save(1, -1), 0);
  // The cell is already clear here, but the unsaved flag needs this second call.
  FLAG_MARKUPS_ICUR_SAVED();
  EXPECT_EQ(markups_in_progress(), 0);
}

TEST_F(MarkupState, MarkupWithoutADrawingDoesNothing) {
  session_list.hist_count = 0;
  session_list.hist_current = 0;
  int32_t tool = 1;
  MARKUP(tool);
  EXPECT_TRUE(import_upcall_fakes.log.empty());
  EXPECT_EQ(session_list.subdrawing_stale, 0);
  EXPECT_EQ(overruns_, 0) << "no tool asked for a point";
}

TEST_F(MarkupState, ToolsOutsideTheRangeOnlyMarkTheDrawingChanged) {
  // None of these numbers selects a tool, so the command runs only its opening and closing steps.
  for (int32_t t : {0, 10, -3}) {
    // The log and the stale flag are cleared on each pass, so that a result left by the previous
    // number cannot satisfy the checks.
    import_upcall_fakes.log.clear();
    session_list.subdrawing_stale = 0;
    int32_t tool = t;
    MARKUP(tool);
    EXPECT_EQ(session_list.subdrawing_stale, 1) << t;
    EXPECT_TRUE(logged("update_menu_states")) << t;
    EXPECT_EQ(markups_in_progress(), 0) << t;
    EXPECT_EQ(needs_save(1, -1), 0) << t;
    EXPECT_EQ(SKETCH.command_running, 0) << t;
  }
}

TEST_F(MarkupState, FreehandFlagsAtOnceAndACancelledTextDoesNot) {
  // The first function opens the text dialog through tool 3 and the second rejects it, so no text
  // is made and neither flag may be set.
  with_dialog(
      [] {
        int32_t text = 3;
        MARKUP(text);
      },
      [](QDialog* d) { d->reject(); });  // the text dialog cancelled
  EXPECT_EQ(needs_save(1, -1), 0);
  EXPECT_EQ(markups_in_progress(), 0);

  int32_t sketch = 6;
  MARKUP(sketch);
  EXPECT_EQ(needs_save(1, -1), 1);
  EXPECT_EQ(markups_in_progress(), 1);
  EXPECT_GT(IDX_MU_LAYER(), 0) << "the mark-up layer was made";
  // The sketch tool leaves the pen cursor on, so it is switched off before the test ends.
  int32_t off = 0;
  set_pen_cursor(off);
}

TEST_F(MarkupState, AnOffMarkupLayerIsSwitchedOnFirst) {
  int32_t idx = add_markup_layer();
  TOGGLE_MARKUP_LAYER();
  ASSERT_EQ(INQ_LAYER_ON(idx), 0);
  // Tool 0 draws nothing, so the layer's change to on comes from the command's own preparation.
  int32_t tool = 0;
  MARKUP(tool);
  EXPECT_NE(INQ_LAYER_ON(idx), 0);
}

TEST_F(MarkupState, ToggleTwiceRestoresLayerButtonAndCheck) {
  int32_t idx = add_markup_layer();
  // The fakes are reset after the layer is added, so that their records hold just the calls of the
  // two toggles.
  reset_clear_hooks_fake();
  markup_app_fake = MarkupAppFake{};
  TOGGLE_MARKUP_LAYER();
  EXPECT_EQ(INQ_LAYER_ON(idx), 0);
  TOGGLE_MARKUP_LAYER();
  EXPECT_NE(INQ_LAYER_ON(idx), 0);
  EXPECT_EQ(clear_hooks_fake.calls,
            (std::vector<std::string>{"set_toggle_button_state 4 0", "set_toggle_button_state 4 1"}));
  EXPECT_EQ(markup_app_fake.menu_checks, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {4, 1}}));
  EXPECT_EQ(redraw_state.in_redraw, 0);

  // Not while a redraw runs.
  redraw_state.in_redraw = 1;
  // The layer is on at this point, so a toggle that took effect would turn it off and fail the
  // last check.
  TOGGLE_MARKUP_LAYER();
  redraw_state.in_redraw = 0;
  EXPECT_NE(INQ_LAYER_ON(idx), 0);
}

TEST_F(MarkupState, ButtonStateReadFromTheLayer) {
  // Starting from -1 proves that the call writes the value, since both possible answers differ
  // from it.
  int32_t unknown = -1;
  SET_MARKLAY_BUTTON_STATE(unknown);
  EXPECT_EQ(unknown, 0) << "no mark-up layer shows as off";
  add_markup_layer();
  unknown = -1;
  SET_MARKLAY_BUTTON_STATE(unknown);
  EXPECT_EQ(unknown, 1);
}

TEST_F(MarkupState, HasMarkupEntitiesCountsNoPointsAndNoOtherLayer) {
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0) << "no mark-up layer";
  // A plane on layer 1, not the mark-up layer.
  int32_t a = build::point(0, 0), b = build::point(1, 0), c = build::point(1, 1);
  build::plane_over({a, b, c});
  const int32_t idx = add_markup_layer();
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  build::point(5, 5);  // points never count
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  // The same three points now carry a plane on the mark-up layer, the first entity in this test
  // that counts.
  build::plane_over({a, b, c}, 65536, idx);
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 1);
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0) << "the layers are back as they were";
  int32_t one = 1;
  EXPECT_NE(INQ_LAYER_ON(one), 0);
}

TEST_F(MarkupState, OnlyTheMarkupLayerIsActiveUntilRestored) {
  const int32_t idx = add_markup_layer();
  // Layer 1 is the ordinary layer being watched: it must go off while the mode runs and come back
  // on afterwards.
  int32_t one = 1;
  MARKUP_LAYER_ACTIVE_ONLY();
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 1);
  EXPECT_EQ(INQ_LAYER_ON(one), 0);
  int32_t mu = idx;
  EXPECT_NE(INQ_LAYER_ON(mu), 0);
  RESTORE_ACTIVE_LAYERS();
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
  EXPECT_NE(INQ_LAYER_ON(one), 0);
}

}  // namespace
