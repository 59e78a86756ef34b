/*
 * Exercises layer switching against a table that starts with the single layer "0" at index 1. Most
 * cases set up a properties word, make one call and then compare the record and the state entry
 * separately, since the two are written by separate statements. The dialog cases feed a result and
 * flags through a fake and read the order of the service calls from its log.
 */
#include "database/layer_states.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "database/fakes/markup_fakes.h"
#include "database/testing/layer_fixture.h"
#include "runtime/string_slots.h"
#include "runtime/testing/trace_capture.h"

namespace {

using LayerStates = LayerTableTest;
using Log = std::vector<std::string>;

TEST_F(LayerStates, SwitchingOnByNameUnlocksAndKeepsTheLineType) {
  int32_t idx = add("HATCH");
  set_props(idx, 2 + 4 + 16 * 3 + 512 * 25);  // off, locked, frozen, line type 25
  // Lower case on purpose: the lookup folds letters to capitals.
  auto n = name("hatch");
  int32_t on = 1;
  ACTIVATE_LAYER(n, on);
  // Mode 1 makes ACTIVATE_LAYER pass lock = 0, which clears bit 2 in the record but bits 2 and 4
  // in the entry. The word goes from 12854 to 12853.
  EXPECT_EQ(record(idx).props(), 1 + 4 + 16 * 3 + 512 * 25);  // the record keeps its frozen bit
  EXPECT_EQ(state_of(idx), 1);                                // the entry loses it
  int32_t off = 0;
  ACTIVATE_LAYER(n, off);  // switching off leaves the lock alone
  EXPECT_EQ(record(idx).props(), 4 + 16 * 3 + 512 * 25);
  EXPECT_EQ(state_of(idx), 0);
  auto missing = name("MISSING");
  ACTIVATE_LAYER(missing, on);
  EXPECT_EQ(XJLAY0.layer_count, idx);  // nothing is created
}

TEST_F(LayerStates, IactLayerComparesTheWholeEntry) {
  int32_t idx = add("NOPRINT");
  set_props(idx, 9 + 16 + 512);
  int32_t on = 1;
  EXPECT_EQ(IACT_LAYER(idx, on), 1);
  EXPECT_EQ(state_of(idx), 9);
  EXPECT_EQ(record(idx).props(), 9 + 16 + 512);
  int32_t off = 0;
  EXPECT_EQ(IACT_LAYER(idx, off), 1);
  EXPECT_EQ(state_of(idx), 8);
  EXPECT_EQ(INQ_LAYER_ON(idx), 0);
  // Not a real on value: it equals the entry of 8 left by the step before, which shows that all
  // bits take part in the comparison.
  int32_t eight = 8;
  EXPECT_EQ(IACT_LAYER(idx, eight), 0);  // already equal
  // The first two stop at the idx <= 0 test, the last two at the null entry beyond 4096.
  for (int32_t bad : {0, -1, 4097, 5000}) EXPECT_EQ(IACT_LAYER(bad, on), 0) << bad;
}

TEST_F(LayerStates, AllLayersSwitchInBothCopies) {
  ScopedTraceCapture trace;
  int32_t a = add("A"), b = add("B", -1, -1, -1, 0);
  set_props(b, 8 + 16 + 512);
  int32_t off = 0;
  ACTIVATE_ALL_LAYERS(off);
  for (int32_t i : {1, a, b}) {
    EXPECT_EQ(INQ_LAYER_ON(i), 0) << i;
    EXPECT_EQ(record(i).props() & 1, 0) << i;
  }
  EXPECT_EQ(state_of(b), 8);
  EXPECT_EQ(XJLAY0.state, 0);  // the current layer's entry
  EXPECT_EQ(block_list_resets(), 1);

  // IN_REFSYM is now non-zero, so INIBLK_LAY skips the reset and the count stays at 1.
  g_in_refsym = 1;  // while a block is read the block list stays
  int32_t on = 1;
  ACTIVATE_ALL_LAYERS(on);
  EXPECT_EQ(state_of(b), 9);
  EXPECT_EQ(record(b).props(), 9 + 16 + 512);
  EXPECT_EQ(block_list_resets(), 1);
}

TEST_F(LayerStates, StoreLayerOnOffReplacesTheWholeState) {
  int32_t idx = add("A", -1, 4, 3);
  int32_t state = 2 + 8;
  // Thickness 4 and line type 3 make 64 + 1536 = 1600. The word goes from 1601 to 1610, with the
  // shown bit dropped because the new state lacks it.
  STORE_LAYER_ONOFF(idx, state);
  EXPECT_EQ(record(idx).props(), 10 + 16 * 4 + 512 * 3);
  EXPECT_EQ(state_of(idx), 10);
}

TEST_F(LayerStates, SavedMapPutsBackTheOnBitsOnly) {
  ScopedTraceCapture trace;
  int32_t a = add("A"), b = add("B", -1, -1, -1, 0), c = add("C");
  STORE_ACTIVE_LAYERS_MAP();
  EXPECT_EQ(XJLAY0.saved_map_flag, 1);
  // One character per layer index: "0" and A on, B off, C on.
  EXPECT_EQ(XJLAY0.saved_map.view().substr(0, 4), "!! !");

  // A temporary change: every layer off, B on and locked, C frozen.
  int32_t off = 0;
  ACTIVATE_ALL_LAYERS(off);
  // The name exists already, so this changes B instead of adding a layer.
  add("B", -1, -1, -1, 1, 1);
  set_props(c, 4 + 16 + 512);
  markup_fake.layer_only = 1;
  // Drops the block list reset logged by ACTIVATE_ALL_LAYERS, so the count of 1 below belongs to
  // the restore alone.
  clear_hooks_fake.calls.clear();

  RESTORE_ACTIVE_LAYERS();
  EXPECT_EQ(XJLAY0.saved_map_flag, 0);
  EXPECT_EQ(markup_fake.layer_only, 0);
  EXPECT_EQ(block_list_resets(), 1);
  EXPECT_EQ(state_of(1), 1);
  EXPECT_EQ(state_of(a), 1);
  // The entry was 3 (on and locked); the saved blank clears bit 1 only and leaves 2.
  EXPECT_EQ(state_of(b), 2);  // off again, still locked
  EXPECT_EQ(record(b).props(), 2 + 16 + 512);
  EXPECT_EQ(state_of(c), 5);  // on again, still frozen
  EXPECT_EQ(record(c).props(), 5 + 16 + 512);
}

TEST_F(LayerStates, RestoreWithoutASavedMapOnlyClearsTheMarkupOnlyMode) {
  ScopedTraceCapture trace;
  int32_t a = add("A");
  XJLAY0.saved_map.assign(std::string(8, ' '));  // a stale map that must not be used
  markup_fake.layer_only = 1;
  RESTORE_ACTIVE_LAYERS();
  EXPECT_EQ(state_of(a), 1);
  EXPECT_EQ(markup_fake.layer_only, 0);
  EXPECT_EQ(block_list_resets(), 0);
}

TEST_F(LayerStates, MapOperationsStayWithinTheirArrays) {
  // 4097 is the first index past the per-layer arrays.
  for (int32_t idx : {0, -1, 4097}) {
    STORE_LAYER_STATE(idx);
    RESTORE_LAYER_STATE(idx);
    int32_t on = 1, state = 3;
    IDX_ACTIVATE_LAY(idx, on);
    STORE_LAYER_ONOFF(idx, state);
  }
  EXPECT_EQ(XJLAY0.layer_count, 1);
  EXPECT_EQ(state_of(1), 1);
}

TEST_F(LayerStates, NamesSortByTheirBytesAndRememberTheCurrentLayer) {
  // Lookup ignores case but sorting does not: "B" finds the existing "b", which then sorts behind
  // the capitals. With layer "0" that makes five layers.
  for (const char* s : {"b", "WALLS", "C", "A", "B"}) add(s);  // "B" is the layer "b"
  // Indices follow the order of adding: "0" is 1, "b" is 2, "WALLS" is 3.
  int32_t idx = 3, ierr = 0;  // "WALLS"
  SELECT_LAYER(idx, ierr);
  int32_t n = 0, cur = 0;
  SORT_LAYER_NAMES(n, cur);
  ASSERT_EQ(n, 5);
  std::vector<std::string> order;
  for (int32_t p = 1; p <= n; ++p) order.push_back(record(XJLAY0.sorted[p - 1]).name().str());
  EXPECT_EQ(order, (std::vector<std::string>{"0", "A", "C", "WALLS", "b"}));
  EXPECT_EQ(cur, 4);
}

TEST_F(LayerStates, RetrieveLayerMarksLayersThatAreOff) {
  int32_t walls = add("WALLS", -1, -1, -1, 0);
  int32_t n = 0, cur = 0;
  SORT_LAYER_NAMES(n, cur);
  int32_t pos = 2, on = -1;
  RETRIEVE_LAYER(pos, on);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(get_cstring(1), "(-)WALLS");

  // No new sort is needed after switching, as the order depends on names alone.
  int32_t one = 1;
  IDX_ACTIVATE_LAY(walls, one);
  RETRIEVE_LAYER(pos, on);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(get_cstring(1), "WALLS");

  // Both positions lie outside the sorted array, so the line stays blank.
  for (int32_t bad : {0, 4097}) {
    RETRIEVE_LAYER(bad, on);
    EXPECT_EQ(on, 0) << bad;
    EXPECT_EQ(get_cstring(1), " ") << bad;
  }
}

TEST_F(LayerStates, ACancelledLayersDialogChangesNothing) {
  add("A", -1, -1, -1, 0);
  layer_services_fake.dialog_result = -1;
  int32_t ierr = 5;
  LAYER_ONOFF(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(layer_fake_log(), (Log{"hide_cursor", "flush_drawing", "layers_dialog"}));
  // Two lines are offered: "0" and "A".
  EXPECT_EQ(layer_services_fake.dialog_count, 2);
  EXPECT_EQ(layer_services_fake.dialog_chosen_in, -1);
  // LAYERS_CONTROL restores the background before LAYER_ONOFF looks at the result, so a cancel
  // does it too.
  EXPECT_EQ(g_fake_graphics_messages.restore_background_calls, 1);
  EXPECT_EQ(state_of(2), 0);
  EXPECT_TRUE(g_hourglass_calls.empty());
}

TEST_F(LayerStates, TheLayersDialogsFlagsSwitchLayersAndRedraw) {
  ScopedTraceCapture trace;
  // B is added before A, so index order and sorted order differ; flags applied by index would
  // switch the wrong layer.
  int32_t b = add("B", -1, 2, 4, 0), a = add("A");
  set_props(b, 8 + 32 + 512 * 4);  // off, not printed
  // Sorted: "0", "A", "B"; the dialog switches 0 off and B on.
  layer_services_fake.dialog_result = 0;
  layer_services_fake.dialog_flags = {0, 1, 1};
  layer_services_fake.dialog_chosen = 2;
  int32_t ierr = 0;
  LAYER_ONOFF(ierr);
  EXPECT_EQ(state_of(1), 0);
  // 529 less the shown bit.
  EXPECT_EQ(record(1).props(), 528);
  EXPECT_EQ(state_of(a), 1);
  EXPECT_EQ(state_of(b), 9);
  EXPECT_EQ(record(b).props(), 9 + 32 + 512 * 4);
  EXPECT_EQ(LAYDLG.chosen, 2);
  EXPECT_EQ(block_list_resets(), 1);
  EXPECT_EQ(g_hourglass_calls, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(layer_fake_log(),
            (Log{"hide_cursor", "flush_drawing", "layers_dialog", "XJWAL_P 2", "view_changed 1"}));

  // The shaded view is rendered again instead.
  layer_fake_log().clear();
  layer_services_fake.render_mode = 1;
  // Position 1 goes from 0 back to 1; without at least one difference LAYER_ONOFF would return
  // before choosing how to redraw.
  layer_services_fake.dialog_flags = {1, 1, 1};
  LAYER_ONOFF(ierr);
  EXPECT_EQ(layer_fake_log(),
            (Log{"hide_cursor", "flush_drawing", "layers_dialog", "XJSHAD 3", "view_changed 1"}));
  EXPECT_EQ(LAYDLG.chosen, 2);

  // Nothing changed: no redraw.
  layer_fake_log().clear();
  // The same flags again now match every state, so neither the render nor the view-changed call
  // follows.
  LAYER_ONOFF(ierr);
  EXPECT_EQ(layer_fake_log(), (Log{"hide_cursor", "flush_drawing", "layers_dialog"}));
}

}  // namespace
