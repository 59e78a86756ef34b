/*
 * Checks the layer table through its shared block XJLAY0: clearing, lookup by name, creation,
 * change, selection, limits and the mark-up and model-space layers. The expectations count on a
 * start with layer "0" alone at index 1, so the first layer added gets index 2. A layer's state is
 * held twice, in the properties word of its stored record and in the entry that state_of reads,
 * and many tests compare both. The properties word is state + 16 * thickness + 512 * line type, so
 * 529 means 1, 1 and 1.
 */
#include "database/layer_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/fakes/text_fakes.h"
#include "database/testing/layer_fixture.h"
#include "database/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/testing/trace_capture.h"

namespace {

using LayerTable = LayerTableTest;
using Log = std::vector<std::string>;

TEST_F(LayerTable, AClearLeavesTheSingleLayerZero) {
  EXPECT_EQ(XJLAY0.layer_count, 1);
  EXPECT_EQ(ITHLAYQ(), 1);
  EXPECT_EQ(NUM_UNPURGED_LAYERS(), 1);
  LayerRecord zero = record(1);
  EXPECT_EQ(zero.name().str(), "0");
  EXPECT_EQ(zero.pen(), 1);
  EXPECT_EQ(zero.props(), 529);
  EXPECT_EQ(state_of(1), 1);
  EXPECT_EQ(state_of(2), 0);
  // The last entry of the map holds its own number counted from 1.
  EXPECT_EQ(XJLAY0.slot_map[4095], 4096);
  // -1 stands for a layer that does not exist, as distinct from 0 for one that exists and is off.
  EXPECT_EQ(INQ_MARKUP_LAYER_STATE(), -1);
  EXPECT_EQ(MODEL_SPACE_INQ_MSPACE_LAYER_STATE(), -1);
  auto n = name("0");
  EXPECT_EQ(IDX_LAYER(n), 1);
}

TEST_F(LayerTable, PropertiesWordPacksStateThicknessAndLineType) {
  // 8 + 192 + 12800 = 13000. The three values lie in separate bit ranges, so unpacking and packing
  // must give back the same word.
  int32_t word = 8 + 16 * 12 + 512 * 25;
  UNPACK_LAY_PROPS0(word);
  EXPECT_EQ(XJLAY0.state, 8);
  EXPECT_EQ(XJLAY0.thickness, 12);
  EXPECT_EQ(XJLAY0.line_type, 25);
  EXPECT_EQ(IPACK_LAY_PROPS(), word);
  // IPACK_LAY_PROPS returns the word built from the working fields; PACK_LAY_PROPS puts it into
  // the working record.
  PACK_LAY_PROPS();
  EXPECT_EQ(XJLAY0.area.props(), word);
}

TEST_F(LayerTable, NamesMatchWithLettersFoldedToCapitals) {
  int32_t markup = add("_MARKUP");
  int32_t walls = add("Walls");
  int32_t accented = add("\xC9TAGE");  // capital E acute
  EXPECT_EQ(XJLAY0.layer_count, 4);

  // An index of 0 means not found. Plain letters fold, but the accented one does not: \xE9 misses
  // the stored \xC9, while "tage" after the right byte still matches. "Wall" and "Walls 2" show
  // that the whole name must match, not a beginning.
  struct Lookup {
    const char* name;
    int32_t idx;
  } lookups[] = {{"_markup", markup}, {"_MarkUp", markup}, {"WALLS", walls},   {"walls", walls},
                 {"\xE9TAGE", 0},     {"\xC9tage", accented}, {"Wall", 0}, {"Walls 2", 0}};
  for (const Lookup& l : lookups) {
    auto n = name(l.name);
    EXPECT_EQ(IDX_LAYER(n), l.idx) << l.name;
  }
  // The name keeps the case it was given.
  EXPECT_EQ(record(walls).name().str(), "Walls");
  // A search can be held to the first layers.
  auto n = name("walls");
  // The limit is one below the index of Walls, so the search ends before reaching it.
  int32_t length = 5, max = walls - 1;
  EXPECT_EQ(ISEARCH_LAYER_NAMES(n, length, max), 0);
}

TEST_F(LayerTable, AddChangeLayerClampsItsValuesAndKeepsTheNegativeOnes) {
  struct Case {
    int32_t pen, thickness, line_type;
    int32_t stored_pen, stored_thickness, stored_line_type;
  } cases[] = {
      {5000, -1, -1, 3995, 1, 1},  // pen held to 3995
      {7, 0, 15, 7, 1, 9},         // thickness 0 gives 1, line type 15 gives 9
      {-1, 20, 0, 1, 12, 1},       // thickness above 12 gives 12, line type 0 gives 1
      {0, 5, 4, 0, 5, 4},
  };
  int32_t k = 0;
  for (Case c : cases) {
    std::string layer = "L" + std::to_string(++k);
    int32_t thickness = c.thickness, line_type = c.line_type, idx = 0;
    auto n = name(layer);
    // -1 asks for no change; on a new layer it yields the defaults, here state 1.
    int32_t keep = -1;
    ADD_CHANGE_LAYER(idx, n, c.pen, thickness, line_type, keep, keep);
    ASSERT_GT(idx, 0);
    LayerRecord rec = record(idx);
    EXPECT_EQ(rec.pen(), c.stored_pen) << layer;
    EXPECT_EQ(rec.props(), 1 + 16 * c.stored_thickness + 512 * c.stored_line_type) << layer;
    // The caller's variable receives the corrected value, for example 20 comes back as 12. A
    // negative input is left out of this check because it is a request to keep, not a value.
    if (c.thickness >= 0) {  // written back
      EXPECT_EQ(thickness, c.stored_thickness) << layer;
    }
    if (c.line_type >= 0) {
      EXPECT_EQ(line_type, c.stored_line_type) << layer;
    }
  }
  // Changing one value of an existing layer keeps the others.
  int32_t idx = add("L2", -1, 3);
  // L2 was stored with pen 7, thickness 1 and line type 9; only the thickness moves to 3, giving 1
  // + 48 + 4608 = 4657.
  EXPECT_EQ(record(idx).pen(), 7);
  EXPECT_EQ(record(idx).props(), 1 + 16 * 3 + 512 * 9);
  EXPECT_EQ(ITHLAYQ(), 1);  // the current layer does not change
}

TEST_F(LayerTable, ANewLayersStateEntryAgreesWithItsStoredProperties) {
  int32_t idx = add("NEW");
  EXPECT_EQ(record(idx).pen(), 1);
  EXPECT_EQ(record(idx).props(), 529);
  EXPECT_EQ(state_of(idx), 1);
  EXPECT_EQ(INQ_LAYER_ON(idx), 1);

  // The values after the name are pen, thickness, line type, on and lock. Only on is given here,
  // so the word is the default 529 less its lowest bit.
  int32_t off = add("OFF", -1, -1, -1, 0);
  EXPECT_EQ(record(off).props(), 528);
  EXPECT_EQ(state_of(off), 0);
}

TEST_F(LayerTable, OnAndLockChangeBothCopiesOfTheState) {
  int32_t idx = add("A");
  set_props(idx, 1 + 4 + 16 + 512);  // shown and frozen
  add("A", -1, -1, -1, -1, 1);       // lock
  // Locking sets bit 2 in the stored word and leaves the frozen bit 4 there, so the two copies
  // differ in that bit afterwards.
  EXPECT_EQ(record(idx).props(), 1 + 2 + 4 + 16 + 512);
  EXPECT_EQ(state_of(idx), 1 + 2);  // the lock clears the frozen bit of the entry
  add("A", -1, -1, -1, 0, 0);       // off, unlocked
  // Switching off and unlocking remove bits 1 and 2 only; the frozen bit, thickness and line type
  // stay.
  EXPECT_EQ(record(idx).props(), 4 + 16 + 512);
  EXPECT_EQ(state_of(idx), 0);
  // The importer passes the on bit plus 8 for a paper-space copy; given twice
  // it stays one bit and the thickness is left alone.
  add("A", -1, -1, -1, 9);
  // Were the 8 added instead of set, the second call would carry 8 + 8 = 16 into the thickness and
  // turn 1 into 2.
  add("A", -1, -1, -1, 9);
  EXPECT_EQ(record(idx).props(), 1 + 4 + 8 + 16 + 512);
  EXPECT_EQ(state_of(idx), 9);
}

TEST_F(LayerTable, LayersBeyondTheTwelveBitFieldAreRefusedWithAMessage) {
  // Fill the table in bulk, as the file readers do.
  XJLAY0.area.pen() = 2;
  XJLAY0.area.props() = 529;
  // Starts at 2 because layer "0" already takes index 1; the loop thus ends with exactly
  // kMaxLayerIndex layers.
  for (int32_t i = 2; i <= kMaxLayerIndex; ++i) {
    XJLAY0.area.name().assign("B" + std::to_string(i));
    auto n = name("B" + std::to_string(i));
    CHK_LAY_NAM_FAST0(n);
  }
  ASSERT_EQ(XJLAY0.layer_count, 4095);
  EXPECT_EQ(ITHLAYQ(), 4095);
  EXPECT_EQ(state_of(4095), 1);
  EXPECT_TRUE(g_fake_graphics_messages.status_lines.empty());

  // Three ways of adding a layer meet the full table in turn, and each has to leave one message,
  // the count and the current layer unchanged.
  EXPECT_EQ(add("ONE MORE"), 0);
  auto more = name("FAST MORE");
  CHK_LAY_NAM_FAST0(more);
  int32_t mode = 0, created = -1;
  auto again = name("CHECKED MORE");
  CHK_LAY_NAM(again, mode, created);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(ITHLAYQ(), 4095);
  EXPECT_EQ(XJLAY0.layer_count, 4095);
  // 4096 needs a thirteenth bit, so no layer may ever get that index.
  EXPECT_EQ(state_of(4096), 0);
  // Stops the test on a wrong size, since the next check reads the first message.
  ASSERT_EQ(g_fake_graphics_messages.status_lines.size(), 3u);
  EXPECT_EQ(g_fake_graphics_messages.status_lines[0],
            "*** Layer table full (4095 layers), layer not added:  ONE MORE");
  // An existing layer is still found and changed.
  EXPECT_EQ(add("b4095", 12), 4095);
  EXPECT_EQ(record(4095).pen(), 12);
}

TEST_F(LayerTable, CheckLayerNameCreatesFromTheLineStateInModeZero) {
  // The line state counts thickness and line type from 0 and the layer record from 1, so 3 and 2
  // are stored as 4 and 3: 1 + 64 + 1536 = 1601.
  text_fake.pen = 5;
  text_fake.ltype = 2;
  text_fake.thick = 3;
  int32_t mode = 0, created = 0;
  auto walls = name("Walls");
  CHK_LAY_NAM(walls, mode, created);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(ITHLAYQ(), 2);
  EXPECT_EQ(record(2).pen(), 5);
  EXPECT_EQ(record(2).props(), 1 + 16 * 4 + 512 * 3);
  EXPECT_EQ(state_of(2), 1);
  EXPECT_EQ(XJLAY0.current_name.str(), "Walls");
  EXPECT_EQ(XJLAY0.handled_name.str(), "Walls");

  // Found again in mode 2: current, its pen and properties unpacked, the
  // current name left alone.
  int32_t select = 1, ierr = 0;
  // Goes back to layer 1 first, so that the current name is "0" and the following call can be seen
  // to change the current layer but not that name.
  SELECT_LAYER(select, ierr);
  mode = 2;
  auto upper = name("WALLS");
  CHK_LAY_NAM(upper, mode, created);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(ITHLAYQ(), 2);
  EXPECT_EQ(XJLAY0.area.pen(), 5);
  EXPECT_EQ(XJLAY0.thickness, 4);
  EXPECT_EQ(XJLAY0.line_type, 3);
  EXPECT_EQ(XJLAY0.current_name.str(), "0");
  EXPECT_EQ(XJLAY0.handled_name.str(), "WALLS");
  EXPECT_EQ(NUM_UNPURGED_LAYERS(), 2);
}

TEST_F(LayerTable, CheckLayerNameInModeTwoTakesTheWorkingFields) {
  // In mode 2 a new layer is made from these working fields, not from the line state as in mode 0.
  XJLAY0.area.pen() = 40;
  XJLAY0.state = 8;
  XJLAY0.thickness = 2;
  XJLAY0.line_type = 6;
  int32_t mode = 2, created = 0;
  auto n = name("NOPRINT");
  CHK_LAY_NAM(n, mode, created);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(record(2).pen(), 40);
  EXPECT_EQ(record(2).props(), 8 + 32 + 512 * 6);
  EXPECT_EQ(state_of(2), 8);
  // INQ_LAYER_ON takes its index by reference, so the returned value needs a variable. State 8 has
  // the lowest bit clear, hence the layer counts as off.
  int32_t current = ITHLAYQ();
  EXPECT_EQ(INQ_LAYER_ON(current), 0);
  EXPECT_EQ(XJLAY0.current_name.str(), "0");
}

TEST_F(LayerTable, SelectAndLookupsHoldTheIndexToTheTable) {
  int32_t a = add("A", 9, 2, 3, 0);
  // The table holds two layers, so 5 is refused, as 0 is below; a refused index leaves the current
  // layer as it was.
  int32_t idx = 5, ierr = 0;
  SELECT_LAYER(idx, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(ITHLAYQ(), 1);
  idx = 0;
  SELECT_LAYER(idx, ierr);
  EXPECT_EQ(ierr, -1);
  SELECT_LAYER(a, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ITHLAYQ(), a);
  EXPECT_EQ(XJLAY0.current_name.str(), "A");
  EXPECT_EQ(XJLAY0.area.pen(), 9);
  EXPECT_EQ(XJLAY0.state, 0);

  FixedText<kLayerNameLength> got("unchanged");
  idx = 99;
  GET_LAYER_NAME(idx, got);
  EXPECT_EQ(idx, a);  // cut to the layer count
  EXPECT_EQ(got.str(), "A");
  // A negative index is raised to 0, not to layer 1, and the corrected value is written back.
  idx = -3;
  GET_LAYER_NAME(idx, got);
  EXPECT_EQ(idx, 0);

  int32_t state = -1;
  idx = 1;
  GET_LAYER_STATE(idx, state);
  EXPECT_EQ(state, 1);
  idx = a;
  GET_LAYER_STATE(idx, state);
  EXPECT_EQ(state, 0);

  idx = a;
  EXPECT_EQ(IGET_LAYPEN(idx), 9);
  EXPECT_EQ(IGET_LAYTHK(idx), 2);
  idx = 0;
  EXPECT_EQ(IGET_LAYPEN(idx), 9);  // the working pen of the last layer handled
  idx = 1;
  GET_LAYPEN(idx);
  EXPECT_EQ(XJLAY0.area.pen(), 1);
  idx = 77;  // beyond the table: the working fields stay
  // The 2 is still the thickness of layer A: GET_LAYPEN on layer 1 replaced the working pen but
  // not the working thickness, which would be 1.
  EXPECT_EQ(IGET_LAYTHK(idx), 2);

  // The 5 lies above the layer's bits in the word and has to be dropped when the layer is taken
  // out.
  int32_t word = (5 << 20) + a;
  SLAYER(word);
  EXPECT_EQ(ITHLAYQ(), a);
}

TEST_F(LayerTable, LayerStateArrayReadsAreBounded) {
  for (int32_t idx : {0, -7}) EXPECT_EQ(INQ_LAYER_ON(idx), 1) << idx;  // taken as layer 1
  for (int32_t idx : {4097, 1 << 30}) EXPECT_EQ(INQ_LAYER_ON(idx), 0) << idx;
}

TEST_F(LayerTable, XrefPrefixesAreRecordedOnceEach) {
  // The same name three times must leave a single entry.
  for (int i = 0; i < 3; ++i) {
    auto n = name("PLAN|WALLS");
    CHECK_IS_XREF_LAY(n);
  }
  // An empty prefix and a name without a bar add nothing. "A|B|C" is cut at its first bar, giving
  // "A".
  for (const char* s : {"|WALLS", "NOBAR", "A|B|C", "plan|DOORS"}) {
    auto n = name(s);
    CHECK_IS_XREF_LAY(n);
  }
  ASSERT_EQ(XJLAY0.xref_prefix_count, 3);
  EXPECT_EQ(XJLAY0.xref_prefixes[0].str(), "PLAN");
  EXPECT_EQ(XJLAY0.xref_prefixes[1].str(), "A");
  EXPECT_EQ(XJLAY0.xref_prefixes[2].str(), "plan");  // prefixes compare exactly

  // Cut to 32 characters; the 33rd distinct prefix is not recorded.
  auto n = name(std::string(40, 'X') + "|L");
  CHECK_IS_XREF_LAY(n);
  EXPECT_EQ(XJLAY0.xref_prefixes[3].str(), std::string(32, 'X'));
  // Four prefixes are in place, so X5 to X32 fill the remaining 28 places and X33 finds the list
  // full.
  for (int i = 5; i <= 33; ++i) {
    auto p = name("X" + std::to_string(i) + "|L");
    CHECK_IS_XREF_LAY(p);
  }
  EXPECT_EQ(XJLAY0.xref_prefix_count, 32);
  EXPECT_EQ(XJLAY0.xref_prefixes[31].str(), "X32");

  // A layer created by name records its prefix.
  XJLAY0.xref_prefix_count = 0;
  int32_t mode = 2, created = 0;
  auto layer = name("SITE|ROADS");
  CHK_LAY_NAM(layer, mode, created);
  EXPECT_EQ(XJLAY0.xref_prefix_count, 1);
  EXPECT_EQ(XJLAY0.xref_prefixes[0].str(), "SITE");
}

TEST_F(LayerTable, TheMarkupLayerIsCreatedShownAndRecorded) {
  ScopedTraceCapture trace;
  int32_t idx = 0;
  ADD_MARKUP_LAYER(idx);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(ITHLAYQ(), 2);
  EXPECT_EQ(record(2).name().str(), "_MARKUP");
  EXPECT_EQ(INQ_MARKUP_LAYER_STATE(), 1);
  EXPECT_EQ(IDX_MU_LAYER(), 2);
  EXPECT_EQ(layer_services_fake.markup_layer_exists, 1);
  EXPECT_EQ(layer_services_fake.windows_markup_layer, 2);
  // The whole log is compared, so the order of the calls counts as well as their number.
  EXPECT_EQ(layer_fake_log(),
            (Log{"mark_markup_layer 2", "SET_MARKLAY_BUTTON_STATE 1", "load_pen_map_markup"}));
  EXPECT_EQ(XJLAY0.page_number_key, 0);  // a single-page document

  // Found again: no new button state; switched off, the state reads 0.
  layer_fake_log().clear();
  int32_t again = 0;
  ADD_MARKUP_LAYER(again);
  EXPECT_EQ(again, 2);
  EXPECT_EQ(layer_fake_log(), (Log{"mark_markup_layer 2", "load_pen_map_markup"}));
  // The array counts from 0, so offset 1 is the entry of layer 2, the mark-up layer.
  XJLAY0.state_array[1] = 0;
  EXPECT_EQ(INQ_MARKUP_LAYER_STATE(), 0);
}

// The key of the page-number attribute as the attribute name table gives it.
int32_t page_attribute_key() {
  FixedText<32> name("V_PAGE");
  // The length is passed apart from the text; V_PAGE has 6 characters.
  int32_t length = 6;
  return INIT_NGA(name, length);
}

TEST_F(LayerTable, AMultiPageDocumentRegistersThePageAttribute) {
  layer_services_fake.page_count = 3;
  int32_t idx = 0;
  ADD_MARKUP_LAYER(idx);
  // Tested apart from the equality below, which would also hold if both keys were 0.
  EXPECT_NE(XJLAY0.page_number_key, 0);
  EXPECT_EQ(XJLAY0.page_number_key, page_attribute_key());
}

TEST_F(LayerTable, AnImportedMarkupLayerRegistersThePageAttributeOnlyWithAllFlags) {
  struct Case {
    int32_t pages, entities, extra;
    // The first case meets all three conditions; each of the others fails exactly one of them.
    bool registered;
  } cases[] = {{2, 1, 1, true}, {1, 1, 1, false}, {2, 0, 1, false}, {2, 1, 0, false}};
  for (Case c : cases) {
    // The fake and the key are reset for each case, or the key registered by the first would still
    // be there in the next.
    layer_services_fake = LayerServicesFake{};
    XJLAY0.page_number_key = 0;
    layer_services_fake.page_count = c.pages;
    layer_services_fake.reading_entities = c.entities;
    layer_services_fake.extra_data_point = c.extra;
    int32_t idx = 3;
    auto n = name("_markup");
    CHECK_IF_IS_MARKUP_LAY(idx, n);
    EXPECT_EQ(layer_services_fake.markup_layer, 3);
    EXPECT_EQ(XJLAY0.page_number_key, c.registered ? page_attribute_key() : 0)
        << c.pages << c.entities << c.extra;
  }
  // Other names are not the mark-up layer; the name reached slot 1.
  layer_services_fake = LayerServicesFake{};
  int32_t idx = 4;
  // Near misses: one character too many, no underscore, and a leading blank, which is not trimmed.
  for (const char* s : {"_MARKUP2", "MARKUP", " _MARKUP"}) {
    auto n = name(s);
    CHECK_IF_IS_MARKUP_LAY(idx, n);
    EXPECT_EQ(get_cstring(1), s);
  }
  EXPECT_EQ(layer_services_fake.markup_layer, -1);
}

TEST_F(LayerTable, ModelSpaceLayerStateFollowsItsEntry) {
  int32_t idx = add("_Model_Space", -1, -1, -1, 0);
  EXPECT_EQ(MODEL_SPACE_INQ_MSPACE_LAYER_STATE(), 0);
  // State 8 has its on bit clear and still reads as 1 here, unlike INQ_LAYER_ON, which looks at
  // the lowest bit alone.
  XJLAY0.state_array[idx - 1] = 8;
  EXPECT_EQ(MODEL_SPACE_INQ_MSPACE_LAYER_STATE(), 1);
}

TEST_F(LayerTable, XjslaySetsTheLineStateFromTheCurrentLayerWithinLimits) {
  ScopedTraceCapture trace;
  int32_t idx = add("WIDE");
  LayerRecord rec = record(idx);
  // All three values lie outside the limits that ADD_CHANGE_LAYER would apply, so the record is
  // written directly: pen 4100, thickness 0, line type 14.
  rec.pen() = 4100;
  rec.props() = 9 + 16 * 0 + 512 * 14;
  write_layer_record(idx, rec);
  int32_t ierr = 0;
  SELECT_LAYER(idx, ierr);
  XJSLAY();
  EXPECT_EQ(text_fake.pen, 3995);
  // Line type 14 is held to 9 and thickness 0 to 1, and the line state counts both from 0, giving
  // 8 and 0.
  EXPECT_EQ(text_fake.ltype, 8);
  EXPECT_EQ(text_fake.thick, 0);
  // The corrected values also go back into the stored record: 9 + 16 + 4608 = 4633, with state 9
  // untouched.
  EXPECT_EQ(record(idx).pen(), 3995);
  EXPECT_EQ(record(idx).props(), 9 + 16 * 1 + 512 * 9);
  EXPECT_EQ(state_of(idx), 9);
  EXPECT_EQ(block_list_resets(), 1);  // the cached blocks are drawn again

  // Without a current layer of the table nothing is taken or written.
  int32_t word = 300;
  SLAYER(word);
  XJSLAY();
  EXPECT_EQ(text_fake.pen, 3995);
  EXPECT_EQ(record(300).pen(), 0);
  EXPECT_EQ(XJLAY0.layer_count, idx);
}

TEST_F(LayerTable, TheClearStartsTheTableAfresh) {
  add("A");
  // The barred name and the key set below give the clear a prefix list and a key to reset.
  add("B|C");
  XJLAY0.page_number_key = 4;
  INIT_LAYER_TABLE();
  EXPECT_EQ(XJLAY0.layer_count, 1);
  EXPECT_EQ(XJLAY0.xref_prefix_count, 0);
  EXPECT_EQ(XJLAY0.page_number_key, 0);
  EXPECT_EQ(state_of(2), 0);
  auto n = name("A");
  EXPECT_EQ(IDX_LAYER(n), 0);
  EXPECT_EQ(record(1).name().str(), "0");
}

}  // namespace

// The pen and thickness lookups read the words the whole record holds, on
// every page of the store, and on a page never written (the record's zeros).
TEST_F(LayerTable, PenAndThicknessLookupsReadTheStoredRecordOnEveryPage) {
  constexpr int32_t kWritten = 150, kCount = 300;  // 64 records a page
  for (int32_t i = 2; i <= kWritten; ++i) {
    LayerRecord rec;
    rec.name().assign("L" + std::to_string(i));
    // The divisors differ so that the fields vary separately from layer to layer. Layer 150 gets
    // pen 5550 - 4000 = 1550 and properties 6 + 16 * 7 + 0 = 118.
    rec.pen() = (i * 37) % 4000;
    rec.props() = (i % 16) + 16 * (i % 13) + 512 * (i % 10);
    write_layer_record(i, rec);
  }
  // The count is raised past the written records because an index beyond it would leave the
  // working fields as they were instead of reading zeros.
  XJLAY0.layer_count = kCount;
  // Takes each index up to 150, then every 17th (167, 184 and so on), enough to reach the pages
  // never written.
  for (int32_t i = 1; i <= kCount; i += (i < kWritten ? 1 : 17)) {
    SCOPED_TRACE(i);
    LayerRecord rec;
    read_layer_record(i, rec);
    int32_t idx = i;
    EXPECT_EQ(IGET_LAYPEN(idx), rec.pen());
    EXPECT_EQ(IGET_LAYTHK(idx), (rec.props() / 16) % 32);
    // The lookups above leave the line type and state of the same word in the working fields, so
    // these checks must follow them.
    EXPECT_EQ(XJLAY0.line_type, rec.props() / 512);
    EXPECT_EQ(XJLAY0.state, rec.props() % 16);
  }
}
