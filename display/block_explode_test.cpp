/*
 * Runs REFSYM_EXPLODE against faked files, dialog and picks. A test registers definitions as
 * callbacks keyed by file name, adds references with insert_reference, runs the command and then
 * judges by the log of definition reads, the symbols still active and the highest line number. The
 * expected logs rest on a reference being read once to be erased and again to be unpacked. The
 * engine's state is global, so the fixture resets it around each test.
 */
#include "display/block_explode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/fakes/clear_hooks_log.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "display/block_references.h"
#include "display/fakes/display_services_fakes.h"
#include "display/fakes/files_fakes.h"
#include "display/redraw.h"
#include "runtime/engine_trace.h"
#include "runtime/int_stacks.h"
#include "runtime/trace.h"
#include "text/line_pipeline.h"
#include "text/upcalls.h"
#include "text/testing/pipeline_fixture.h"

namespace {

// A block reference at (x, y) whose text names its definition; flags is its
// ref_flags word (bit 0: a mark-up or QA reference).
int32_t insert_reference(const std::string& text, double x = 0.0, double y = 0.0, int32_t flags = 0) {
  // The symbol is loaded into XJTEXT.rec, changed there and written back by PSTSTR; its text goes
  // through XJTMPC.stx. A double takes two words, so x, y and z lie at kInsertion, + 2 and + 4.
  int32_t n = test_symbol(kCodeInsert);
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  XJTMPC.stx.assign(text);
  int32_t len = static_cast<int32_t>(text.size());
  PUTTEX1(len);
  r.word(symbol_word::kKindWord) = flags;
  r.set_dbl(symbol_word::kSize1, 1.0);
  r.set_dbl(symbol_word::kSize2, 1.0);
  r.set_dbl(symbol_word::kScale3, 1.0);
  r.set_dbl(symbol_word::kInsertion, x);
  r.set_dbl(symbol_word::kInsertion + 2, y);
  r.set_dbl(symbol_word::kInsertion + 4, 0.0);
  for (int32_t k = 0; k < 3; ++k) r.set_dbl(symbol_word::kAngles + 2 * k, 0.0);
  int32_t number = n;
  PSTSTR(number);
  return n;
}

// Loads the symbol into XJTEXT.rec as a side effect. An erased symbol keeps its number but has no
// positive code.
bool active(int32_t n) {
  int32_t number = n;
  GSTSTR(number);
  return XJTEXT.rec.word(symbol_word::kCode) > 0;
}

// The symbols that are active block references.
std::vector<int32_t> references_left() {
  // Filled in ascending symbol number, so that the tests can compare it with a list in order of
  // insertion.
  std::vector<int32_t> left;
  for (int32_t n = 1; n <= XJTEXT.highest; ++n) {
    int32_t number = n;
    GSTSTR(number);
    if (XJTEXT.rec.word(symbol_word::kCode) == kCodeInsert) left.push_back(n);
  }
  return left;
}

// The highest line number, so it counts lines made, erased ones included.
int32_t lines() { return XJCONT.highest[kLine - 1]; }

// Each test starts with reset fakes, text store and drawing modes. TearDown frees the block list
// and the text store before the base fixture's own teardown, and clears the trace switch that one
// test turns on.
class BlockExplode : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    fake_display_services() = FakeDisplayServices{};
    fake_files() = FakeFiles{};
    redraw_state = RedrawState{};
    REFSTACK = RefStackBlock{};
    REFDRAW = RefDrawBlock{};
    XJBLCK.block_cache_off = 0;
    XJDMOD.sym_mode = 0;
    XJDMOD.explode_mode = 0;
    reset_text_store();
    INIBLK();
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    parray_free(block_list_store());
    reset_block_list_counters();
    XJDMOD = XjDmodBlock{};
    TRACE.i_trace = 0;
    free_text_store();
    PipelineTest::TearDown();
  }
  static void define(const std::string& file, std::function<void()> build) {
    FakeDefinition d;
    d.build = std::move(build);
    d.extents[0] = 1.0;
    fake_files().files[file] = d;
  }
  static void define_line(const std::string& file) {
    define(file, [] { test_line(test_point(0, 0), test_point(1, 0)); });
  }
  // done starts at -1, so a 0 or 1 shows that REFSYM_EXPLODE set it.
  static int32_t run(int32_t mode, int32_t redraw = 1) {
    int32_t m = mode, r = redraw, done = -1;
    REFSYM_EXPLODE(m, r, done);
    return done;
  }
  // Equal depths before and after a run show that pushes and pops balanced.
  static std::array<int32_t, 2> stacks() { return {int_stacks.idx_ipush, int_stacks.idx_ipush1}; }
};

// INNER becomes a symbol numbered above the first pass's last, so only a second pass, which starts
// at last + 1, can reach it.
TEST_F(BlockExplode, ExplodeAllTakesNestedBlocksInALaterPassAndEnds) {
  define_line("INNER.DF3");
  define("OUTER.DF3", [] {
    test_line(test_point(0, 5), test_point(1, 5));
    insert_reference("INNER|", 2, 0);
  });
  const int32_t outer = insert_reference("OUTER|", 10, 10);
  const auto depth = stacks();

  EXPECT_EQ(run(1), 1);
  // First pass: OUTER erased (drawn with its INNER) and exploded into its
  // line and the INNER reference, which the second pass erased and exploded.
  EXPECT_EQ(fake_files().reads,
            (std::vector<std::string>{"OUTER.DF3", "INNER.DF3", "OUTER.DF3", "INNER.DF3", "INNER.DF3"}));
  EXPECT_TRUE(references_left().empty());
  EXPECT_FALSE(active(outer));
  // One line each from OUTER and INNER; the reads made to erase a reference leave none.
  EXPECT_EQ(lines(), 2);
  EXPECT_EQ(stacks(), depth);
  EXPECT_EQ(IN_REFSYM(), 0);
  EXPECT_EQ(XJDMOD.sym_mode, 0);
  EXPECT_EQ(XJHIDZ.hidden, 0);
}

TEST_F(BlockExplode, ViewportsMarkupReferencesAndUnreadableDefinitionsStay) {
  define_line("DOOR.DF3");
  define_line("VPORTS1.DTA|LAYOUT1");
  const int32_t door = insert_reference("DOOR|");
  const int32_t viewport = insert_reference("VPORTS1|LAYOUT1");
  const int32_t history = insert_reference("VIEWHIST|A");
  // Shares DOOR with a reference that does explode, so only the flag can hold it back.
  const int32_t markup = insert_reference("DOOR|", 0, 0, 1);
  const int32_t lost = insert_reference("GONE|");  // neither its file nor MISSING is there

  // The lost reference is tried and kept, yet the loop ends: with five symbols the next pass runs
  // from 6 to 5, takes nothing and breaks.
  EXPECT_EQ(run(1), 1);
  EXPECT_FALSE(active(door));
  EXPECT_TRUE(active(viewport) && active(history) && active(markup) && active(lost));
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(references_left(), (std::vector<int32_t>{viewport, history, markup, lost}));

  // Asked for viewports in the dialog: the viewport goes too; the
  // mark-up reference stays until tracing is on.
  fake_display_services().explode_dialog_all = 1;
  fake_display_services().explode_dialog_viewports = 1;
  EXPECT_EQ(run(2), 1);
  EXPECT_FALSE(active(viewport));
  EXPECT_TRUE(active(markup));
  TRACE.i_trace = 1;
  // Mode 1 ignores the dialog's viewport choice, so VIEWHIST|A is not even tried here.
  EXPECT_EQ(run(1), 1);
  EXPECT_FALSE(active(markup));
  EXPECT_EQ(references_left(), (std::vector<int32_t>{history, lost}));  // VIEWHIST| has no file
}

TEST_F(BlockExplode, WithExplodeViewportsOffTheDialogKeepsTheViewportsAndExplodesTheRest) {
  define_line("DOOR.DF3");
  define_line("VPORTS1.DTA|LAYOUT1");
  const int32_t door = insert_reference("DOOR|");
  const int32_t viewport = insert_reference("VPORTS1|LAYOUT1");
  // Numbered after the viewport, so the pass has to go on past a refused symbol to reach it.
  const int32_t window = insert_reference("DOOR|", 4, 0);
  fake_display_services().explode_dialog_all = 1;
  fake_display_services().explode_dialog_viewports = 0;
  const auto depth = stacks();
  EXPECT_EQ(run(2), 1);
  EXPECT_FALSE(active(door) || active(window));
  EXPECT_TRUE(active(viewport));
  EXPECT_EQ(references_left(), std::vector<int32_t>{viewport});
  EXPECT_EQ(lines(), 2);
  EXPECT_EQ(stacks(), depth);
  EXPECT_EQ(XJHIDZ.hidden, 0);
}

TEST_F(BlockExplode, WhichTextsNameAViewport) {
  struct Case {
    const char* text;
    int32_t viewport;
  };
  // The limits: VIEWHIST| has 9 characters and needs more, VPORTS1| has 8 and needs more. In
  // VPORTS12|X and VPORTS|LAYOUT the character at index 7 is 2 and L, not the bar. Upper and lower
  // case differ.
  const Case cases[] = {{"VIEWHIST|A", 1}, {"VIEWHIST|", 0}, {"VPORTS1|LAYOUT1", 1}, {"VPORTS1|", 0},
                        {"VPORTS12|X", 0}, {"VPORTS|LAYOUT", 0}, {"DOOR|", 0},       {"viewhist|A", 0}};
  for (const Case& c : cases) {
    int32_t n = insert_reference(c.text);
    // INQ_IS_VPORT takes no number: it reads the symbol in the buffer.
    GSTSTR(n);
    EXPECT_EQ(INQ_IS_VPORT(), c.viewport) << c.text;
  }
}

TEST_F(BlockExplode, TheShadedViewCollectsAgainAfterAnExplodeButNotDuringIt) {
  int32_t running_during_read = -1;
  define("DOOR.DF3", [&running_during_read] {
    // Runs on both reads, for the erasure and for the unpacking; the second value is the one kept.
    running_during_read = block_explode_running();
    test_line(test_point(0, 0), test_point(1, 0));
  });
  insert_reference("DOOR|");
  clear_hooks_fake.calls.clear();
  EXPECT_EQ(block_explode_running(), 0);
  EXPECT_EQ(run(1), 1);
  EXPECT_EQ(running_during_read, 1);
  EXPECT_EQ(block_explode_running(), 0);
  // Once per command, however many references or passes it took.
  EXPECT_EQ(std::count(clear_hooks_fake.calls.begin(), clear_hooks_fake.calls.end(), "mark_shaded_data_out_of_date"), 1);
  // Nothing exploded: the shaded view's faces stay as they are.
  clear_hooks_fake.calls.clear();
  // With no reference left REFSYM_EXPLODE returns before it marks anything.
  EXPECT_EQ(run(1), 0);
  EXPECT_TRUE(clear_hooks_fake.calls.empty());
}

// The text drawing asks whether the definition it draws is being exploded
// into entities: only while the explode reads a definition, not while the
// reference is erased before it nor after the explode.
TEST_F(BlockExplode, TheTextDrawingSeesTheExplodeOnlyWhileADefinitionIsExploded) {
  std::vector<int32_t> seen;
  define("DOOR.DF3", [&seen] {
    // One entry per read: the erasure adds 0 and the unpacking 1, in that order.
    seen.push_back(explode_running());
    test_line(test_point(0, 0), test_point(1, 0));
  });
  insert_reference("DOOR|");
  EXPECT_EQ(explode_running(), 0);
  EXPECT_EQ(run(1, 0), 1);
  EXPECT_EQ(explode_running(), 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1) << "the explode read";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 1) << "the reference's erasure draws it without exploding";
}

TEST_F(BlockExplode, NothingToExplodeOrACancelChangesNothing) {
  // No reference: the message, no dialog.
  EXPECT_EQ(run(2), 0);
  EXPECT_EQ(fake_display_services().no_blocks_messages, 1);
  EXPECT_EQ(ctrace_capture_take().find("explode_blocks_dialog"), std::string::npos);

  define_line("DOOR.DF3");
  const int32_t door = insert_reference("DOOR|");
  fake_display_services().explode_dialog_all = -1;  // Cancel
  const auto depth = stacks();
  // The cancel skips both explode paths, so done keeps its 0 and no definition is read.
  EXPECT_EQ(run(2), 0);
  EXPECT_NE(ctrace_capture_take().find("explode_blocks_dialog"), std::string::npos);
  EXPECT_TRUE(active(door));
  EXPECT_TRUE(fake_files().reads.empty());
  EXPECT_EQ(lines(), 0);
  EXPECT_EQ(stacks(), depth);
}

TEST_F(BlockExplode, PickedReferencesAreReplacedAndDrawnAtOnceUntilThePickIsCancelled) {
  define_line("INNER.DF3");
  define("OUTER.DF3", [] { insert_reference("INNER|", 2, 0); });
  define_line("DOOR.DF3");
  const int32_t outer = insert_reference("OUTER|");
  const int32_t door = insert_reference("DOOR|");
  const int32_t other = insert_reference("DOOR|", 5, 5);
  fake_display_services().explode_dialog_all = 0;  // pick
  // The fake hands these out in turn and then reports a cancel, the only way out of the loop in
  // explode_picked.
  fake_display_services().picks = {outer, door};

  EXPECT_EQ(run(2), 1);
  EXPECT_FALSE(active(outer));
  EXPECT_FALSE(active(door));
  EXPECT_TRUE(active(other));
  // Each pick: the reference erased (drawn, OUTER with its INNER) and
  // exploded; OUTER's INNER reference is then drawn at once, not exploded.
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"OUTER.DF3", "INNER.DF3", "OUTER.DF3", "INNER.DF3",
                                                          "DOOR.DF3", "DOOR.DF3"}));
  EXPECT_EQ(references_left().size(), 2u);  // INNER (kept as a reference) and the other door
  EXPECT_EQ(lines(), 1);                    // DOOR's line only
  // The pick aid was drawn, and taken away again since references remain.
  EXPECT_EQ(fake_display_services().pick_aid_calls, 2);
}

TEST_F(BlockExplode, CancellingThePickEndsTheCommand) {
  define_line("DOOR.DF3");
  const int32_t door = insert_reference("DOOR|");
  const int32_t other = insert_reference("DOOR|", 5, 5);
  fake_display_services().explode_dialog_all = 0;  // pick
  // -1 makes the fake cancel, so other must stay in the queue.
  fake_display_services().picks = {door, -1, other};
  const auto depth = stacks();
  EXPECT_EQ(run(2), 1);
  EXPECT_FALSE(active(door));
  EXPECT_TRUE(active(other)) << "picked after the cancel: never asked for";
  EXPECT_EQ(fake_display_services().picks, std::vector<int32_t>{other});
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(stacks(), depth);
  EXPECT_EQ(XJHIDZ.hidden, 0);

  // A cancel at the first pick explodes nothing.
  fake_display_services().picks = {-1, other};
  // done is set only after an accepted pick, so a cancel at once leaves it 0.
  EXPECT_EQ(run(2), 0);
  EXPECT_TRUE(active(other));
  EXPECT_EQ(lines(), 1);
}

}  // namespace
