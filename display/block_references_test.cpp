#include "display/block_references.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/fakes/layer_services_fakes.h"
#include "database/layer_states.h"
#include "database/testing/entity_builders.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/block_display_lists.h"
#include "display/fakes/display_services_fakes.h"
#include "display/fakes/files_fakes.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "display/upcalls.h"
#include "display/viewport_clip.h"
#include "geometry/point_transforms.h"
#include "graphics/device.h"
#include "graphics/fakes/device_fakes.h"
#include "graphics/input_events.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_paths.h"
#include "runtime/int_stacks.h"
#include "runtime/trace.h"
#include "text/line_pipeline.h"
#include "graphics/kernel.h"
#include "text/line_state.h"
#include "text/pattern_driver.h"
#include "text/packed_words.h"
#include "text/testing/pipeline_fixture.h"

namespace {

constexpr int32_t kByLayer = 4022, kByBlock = 4023;

struct Placement {
  double x = 0.0, y = 0.0;
  double sx = 1.0, sy = 1.0;
  double rot_z = 0.0;
  int32_t pen = 7;
  int32_t layer = 1;
  double lt_factor = 0.0;
};

// A reference symbol with the text given, placed as asked.
int32_t reference(const std::string& text, const Placement& p = {}) {
  int32_t n = test_symbol(kCodeInsert);
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  XJTMPC.stx.assign(text);
  int32_t len = static_cast<int32_t>(text.size());
  PUTTEX1(len);
  int32_t pen = p.pen, thickness = 0, word = 0;
  PENTH_PCK(word, pen, thickness);
  r.word(symbol_word::kPen) = word;
  r.word(symbol_word::kLayer) = p.layer;
  r.set_dbl(symbol_word::kSize2, p.sx);
  r.set_dbl(symbol_word::kSize1, p.sy);
  r.set_dbl(symbol_word::kScale3, 1.0);
  r.set_dbl(symbol_word::kInsertion, p.x);
  r.set_dbl(symbol_word::kInsertion + 2, p.y);
  r.set_dbl(symbol_word::kInsertion + 4, 0.0);
  r.set_dbl(symbol_word::kAngles, p.rot_z);
  r.set_dbl(symbol_word::kAngles + 2, 0.0);
  r.set_dbl(symbol_word::kAngles + 4, 0.0);
  r.set_dbl(symbol_word::kSpare40, p.lt_factor);
  int32_t number = n;
  PSTSTR(number);
  return n;
}

class BlockReferences : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    XJCLPX.IDWGIN = 1;
    fake_display_services() = FakeDisplayServices{};
    fake_files() = FakeFiles{};
    redraw_state = RedrawState{};
    REFSTACK = RefStackBlock{};
    REFDRAW = RefDrawBlock{};
    XJBLCK.block_cache_off = 0;
    XJDMOD.sym_mode = 0;
    reset_text_store();
    INIBLK();
    clear_redraw_interrupt();
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    parray_free(block_list_store());
    reset_block_list_counters();
    clear_redraw_interrupt();
    g_print_running = 0;
    XJCLPX.IDWGIN = 0;
    XJDMOD.sym_mode = 0;
    free_text_store();
    PipelineTest::TearDown();
  }

  // A definition: the entities build() adds, the extents its read reports.
  static void define(const std::string& file, std::function<void()> build, std::array<double, 6> extents = {
                                                                               1, 0, 0, 0, 0, 0}) {
    FakeDefinition d;
    d.build = std::move(build);
    std::copy(extents.begin(), extents.end(), d.extents);
    fake_files().files[file] = d;
  }
  static void define_line(const std::string& file) {
    define(file, [] { test_line(test_point(0, 0), test_point(1, 0)); });
  }

  struct Result {
    int32_t stop = 0, status = 0;
  };
  // Draws symbol n as the symbol drawer hands a reference over.
  static Result draw(int32_t n, int32_t mode = 0) {
    Result r;
    int32_t number = n;
    GSTSTR(number);
    XJDMOD.sym_mode = mode;
    XJWS1_REFSYM(number, r.stop, r.status);
    XJDMOD.sym_mode = 0;
    return r;
  }
  // Where the definition point (x, y) lands in the drawing while a
  // definition is read, by the name read.
  static std::map<std::string, std::array<double, 2>>& placed() {
    static std::map<std::string, std::array<double, 2>> at;
    return at;
  }
  static void watch_point(double x, double y) {
    placed().clear();
    fake_files().during_read = [x, y](const std::string& name) {
      double px = x, py = y, pz = 0.0, ox = 0, oy = 0, oz = 0;
      DTV4AG(px, py, pz, ox, oy, oz);
      placed()[name] = {ox, oy};
    };
  }
  static std::array<int32_t, 2> stacks() { return {int_stacks.idx_ipush, int_stacks.idx_ipush1}; }
};

TEST_F(BlockReferences, NestedTransformsApplyTheInnerFirstAndSetTheReferencesExtents) {
  define_line("INNER.DF3");
  define("OUTER.DF3", [] { reference("INNER|", {.x = 1, .y = 0, .sx = 2, .sy = 2, .rot_z = 90}); },
         {3, 0, 2, 0, 0, 0});
  const int32_t host = reference("OUTER|", {.x = 10, .y = 20, .sx = 3, .sy = 3});
  watch_point(1, 0);
  const Result r = draw(host);
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(placed().count("INNER.DF3"), 1u);
  EXPECT_NEAR(placed()["INNER.DF3"][0], 13.0, 1e-9);  // (1,0) -> (0,2) -> (1,2) -> x3 -> (3,6) + (10,20)
  EXPECT_NEAR(placed()["INNER.DF3"][1], 26.0, 1e-9);
  EXPECT_NEAR(placed()["OUTER.DF3"][0], 13.0, 1e-9);
  EXPECT_NEAR(placed()["OUTER.DF3"][1], 20.0, 1e-9);
  // After the draw: no transform in force, the reference's extents are its
  // definition's read extents through its own transform, inside the drawing's.
  EXPECT_EQ(XJM22.insert_on, 0);
  int32_t number = host;
  GSTSTR(number);
  const double expected[6] = {19, 10, 26, 20, 0, 0};
  for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(XJTEXT.rec.dbl(symbol_word::kExtents + 2 * k), expected[k], 1e-9) << k;
  EXPECT_GE(XJCONT.extents[0], 19.0);
  EXPECT_LE(XJCONT.extents[3], 20.0);
  // The inner reference made no block-list entry: only OUTER is cached.
  EXPECT_EQ(XJBLCK.block_count, 1);
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"OUTER.DF3", "INNER.DF3"}));
}

TEST_F(BlockReferences, ANegativeScaleMirrorsAndADragPreviewLeavesTheDrawingExtents) {
  define("DOOR.DF3", [] { test_line(test_point(0, 0), test_point(1, 0)); }, {1, 0, 1, 0, 0, 0});
  const int32_t host = reference("DOOR|", {.x = 10, .y = 20, .sx = -1, .sy = 1});
  watch_point(1, 0);
  draw(host);
  EXPECT_NEAR(placed()["DOOR.DF3"][0], 9.0, 1e-9);
  EXPECT_NEAR(placed()["DOOR.DF3"][1], 20.0, 1e-9);

  const int32_t far = reference("DOOR|", {.x = 500, .y = 500});
  const double before = XJCONT.extents[0];
  drag_capture().count = 0;
  draw(far);
  drag_capture().count = -99;
  EXPECT_EQ(XJCONT.extents[0], before);
  int32_t number = far;
  GSTSTR(number);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), 501.0);  // the symbol's own extents are set
}

TEST_F(BlockReferences, NamesChooseABlockFileOrASubDrawing) {
  define_line("DOOR.DF3");
  define_line("PLAN.DTA|LAYOUT1");
  struct Case {
    std::string text;
    int32_t status;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"DOOR|", 0, {"DOOR.DF3"}},
      {"DOOR|   ", 0, {"DOOR.DF3"}},
      {"door|", 0, {"DOOR.DF3"}},
      // A translated external reference names its block file itself.
      {"DOOR|DF3", 0, {"DOOR.DF3"}},
      {"PLAN|layout1", 0, {"PLAN.DTA|LAYOUT1"}},
      {"PLAN|OTHER", 1, {"PLAN.DTA|OTHER"}},
      {"DOOR", 1, {}},
  };
  for (const Case& c : cases) {
    XJBLCK.block_cache_off = 1;  // every case opens its file
    fake_files().opened.clear();
    ctrace_capture_take();
    const Result r = draw(reference(c.text));
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_EQ(fake_files().opened, c.opened) << c.text;
  }
  // A text without "|" says nothing.
  EXPECT_EQ(ctrace_capture_take().find("MISSING"), std::string::npos);
}

// A name's parts (file, sub-drawing, capitals, block file) are kept for the
// names drawn last: references of many names in turn, more names than are
// kept, each open their own file every time, as do names written differently;
// a change of the block files' extension makes the next name with it, a
// sub-drawing's parts survive its read, and a name without a bar still says
// nothing and leaves the file's name as it was.
TEST_F(BlockReferences, NamesDrawnInTurnEachOpenTheirOwnFile) {
  std::vector<std::string> names;
  for (int32_t k = 0; k < 12; ++k) names.push_back("PART" + std::to_string(k));
  for (const std::string& name : names) define_line(name + ".DF3");
  define_line("PART3.DF4");
  define_line("PLAN.DTA|LAYOUT1");
  struct Case {
    std::string text;
    int32_t status;
    std::string opened;  // "" none
    std::string file;    // REFNAM.file after the draw
    const char* extension = ".DF3";
  };
  std::vector<Case> cases;
  for (int32_t round = 0; round < 2; ++round)
    for (const std::string& name : names) cases.push_back({name + "|", 0, name + ".DF3", name + ".DF3"});
  const std::vector<Case> more = {
      {"part3|", 0, "PART3.DF3", "part3.DF3"},
      {"PART3|", 0, "PART3.DF4", "PART3.DF4", ".DF4"},
      {"PART3|", 0, "PART3.DF3", "PART3.DF3"},
      {"PLAN|layout1", 0, "PLAN.DTA|LAYOUT1", "PLAN.DTA"},
      {"PLAN|layout1", 0, "PLAN.DTA|LAYOUT1", "PLAN.DTA"},
      {"PART3", 1, "", "PLAN.DTA"},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  XJBLCK.block_cache_off = 1;  // every reference opens its file
  const FixedText<4> extension = XJEXTN.ext[2];
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.text + " (case " + std::to_string(k) + ")");
    XJEXTN.ext[2] = FixedText<4>(c.extension);
    fake_files().opened.clear();
    const Result r = draw(reference(c.text));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(fake_files().opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    EXPECT_EQ(REFNAM.file.str(), c.file);
  }
  XJEXTN.ext[2] = extension;
}

// The block list knows a block by its file's name in capitals: however a
// reference writes the name (case, blanks before or after the bar, the block
// file's own extension after the bar), it finds the one entry, whose name is the part
// before the bar in capitals, and the file is opened once.
TEST_F(BlockReferences, ABlockIsListedByItsFileNameInCapitalsHoweverWritten) {
  define_line("DOOR.DF3");
  const std::string long_name(200, 'w');
  define_line(std::string(200, 'W') + ".DF3");
  struct Case {
    std::string text;
    std::string listed;
    int32_t count;
  };
  const std::vector<Case> cases = {
      {"door|", "DOOR", 1},  {"DOOR|", "DOOR", 1},       {"Door|DF3", "DOOR", 1},
      {"DOOR|   ", "DOOR", 1}, {long_name + "|", std::string(200, 'W'), 2}, {"door   |", "DOOR", 2},
  };
  for (const Case& c : cases) {
    fake_files().opened.clear();
    const Result r = draw(reference(c.text));
    EXPECT_EQ(r.status, 0) << c.text;
    EXPECT_EQ(XJBLCK.cur_block_name.str(), c.listed) << c.text;
    EXPECT_EQ(XJBLCK.block_count, c.count) << c.text;
    // Only the first reference of each block opens its file.
    const bool first = c.text == "door|" || c.text == long_name + "|";
    EXPECT_EQ(fake_files().opened.size(), first ? 1u : 0u) << c.text;
  }
}

// The lookup reads the block list's entries where they are stored: over
// entries on several pages, each name finds its own entry and record cache,
// names that differ only in the last character kept are told apart, and the
// characters beyond those kept do not count.
TEST_F(BlockReferences, EveryListedBlockIsFoundAgainWithItsOwnCache) {
  std::vector<std::string> names;
  for (int32_t k = 0; k < 40; ++k) names.push_back("BLOCK" + std::to_string(k));
  const std::string kept(kBlockNameWords * 4 - 1, 'L');
  names.push_back(kept + "A");
  names.push_back(kept + "B");
  std::vector<parray_header*> caches;
  for (const std::string& name : names) {
    CHECK_BLOCK_NAME(FixedText<256>(name));
    ASSERT_EQ(XJBLCK.block_state, 1) << name;
    caches.push_back(XJBLCK.record_cache);
  }
  ASSERT_EQ(XJBLCK.block_count, static_cast<int32_t>(names.size()));
  // Each looked up again, last first (never the name just looked up), then a
  // name twice in a row (the last name's entry).
  std::vector<size_t> order;
  for (size_t k = names.size(); k-- > 0;) order.push_back(k);
  order.push_back(0);
  for (const size_t k : order) {
    CHECK_BLOCK_NAME(FixedText<256>(names[k]));
    EXPECT_EQ(XJBLCK.block_state, -1) << names[k];
    EXPECT_EQ(XJBLCK.block_index, static_cast<int32_t>(k + 1)) << names[k];
    EXPECT_EQ(XJBLCK.record_cache, caches[k]) << names[k];
  }
  CHECK_BLOCK_NAME(FixedText<256>(kept + "BEYOND"));
  EXPECT_EQ(XJBLCK.block_index, static_cast<int32_t>(names.size()));
  EXPECT_EQ(XJBLCK.block_count, static_cast<int32_t>(names.size()));
}

// The split at the bar: the part before it names the file, at most eight
// characters after it the sub-drawing, both blank-padded; a name that fills
// its buffer splits as a short one does.
TEST(SplitFileSubName, ThePartsEitherSideOfTheBar) {
  struct Case {
    std::string name;
    int32_t status;
    std::string file, sub;
  };
  const std::string full(255, 'A');
  const std::vector<Case> cases = {
      {"DOOR|", 0, "DOOR", ""},
      {"DOOR|DF3", 0, "DOOR", "DF3"},
      {"MY DOOR|A B", 0, "MY DOOR", "A B"},
      {"PLAN|LAYOUTNAME1", 0, "PLAN", "LAYOUTNA"},
      {"PLAN|LAYOUT1 ", 0, "PLAN", "LAYOUT1"},
      {"|SUB", 0, "", "SUB"},
      {"A|B|C", 0, "A", "B|C"},
      {"DOOR", 1, "", ""},
      {"", 1, "", ""},
      {full + "|", 0, full, ""},
      {std::string(250, 'B') + "|XYZUV", 0, std::string(250, 'B'), "XYZUV"},
      {std::string(252, 'C') + "|XYZ", 0, std::string(252, 'C'), "XYZ"},
  };
  for (const Case& c : cases) {
    FixedText<256> name(c.name), file, sub256;
    FixedText<8> sub;
    file.assign("UNCHANGED");
    int32_t status = -1;
    SPLIT_FILESUB_NAME(name, file, sub, status);
    EXPECT_EQ(status, c.status) << c.name;
    if (c.status != 0) {
      EXPECT_EQ(file.str(), "UNCHANGED") << c.name;
      continue;
    }
    EXPECT_EQ(file.view(), FixedText<256>(c.file).view()) << c.name;
    EXPECT_EQ(sub.view(), FixedText<8>(c.sub).view()) << c.name;
    // A longer sub buffer still takes eight characters at most.
    SPLIT_FILESUB_NAME(name, file, sub256, status);
    EXPECT_EQ(sub256.view(), FixedText<256>(c.sub.substr(0, 8)).view()) << c.name;
  }
}

TEST_F(BlockReferences, ABlockFileThatFailsToReadIsNotKeptInTheCache) {
  // Its first read fails part way: each later reference reads the file again
  // (and so reports it again) instead of drawing the part the cache holds.
  define_line("DOOR.DF3");
  define_line("WINDOW.DF3");
  fake_files().damaged = {"DOOR.DF3"};
  for (int32_t k = 0; k < 2; ++k) draw(reference("DOOR|", {.x = 5.0 * k, .pen = 2 + k}));
  EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"DOOR.DF3", "DOOR.DF3"}));
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"DOOR.DF3", "DOOR.DF3"}));
  // A sound block beside it is cached as before.
  for (int32_t k = 0; k < 2; ++k) draw(reference("WINDOW|", {.pen = 2 + k}));
  EXPECT_EQ(fake_files().reads.back(), "WINDOW.DF3(cache)");
  // Once the file reads, it is cached.
  fake_files().damaged.clear();
  fake_files().reads.clear();
  for (int32_t k = 0; k < 2; ++k) draw(reference("DOOR|", {.pen = 2 + k}));
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"DOOR.DF3", "DOOR.DF3(cache)"}));
}

// Every record cache a lookup makes belongs to the block list until the list
// is emptied; a program that ends without emptying it (the viewer closed
// mid-drawing, a test process) must still free each cache once. The draws run
// in a child process that then ends as a program does, and the leak checker
// of a sanitized build makes the child fail for any cache lost: one held only
// by the list once a later block became the current entry, and one made for
// an entry that a missing block list could not keep (the lookup finds the
// name again but not its cache).
using BlockReferencesDeathTest = BlockReferences;
TEST_F(BlockReferencesDeathTest, EveryRecordCacheIsFreedWhenTheProgramEnds) {
  define_line("DOOR.DF3");
  define_line("WINDOW.DF3");
  struct Case {
    const char* what;
    bool block_list;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"two blocks", true, {"DOOR|", "WINDOW|", "DOOR|"}},
      {"no block list", false, {"DOOR|", "DOOR|"}},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (!c.block_list) parray_free(block_list_store());
          for (const std::string& name : c.names) draw(reference(name));
          std::exit(XJBLCK.block_count > 0 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "")
        << c.what;
  }
}

// A reference drawn from its block's display list takes a shorter way through
// the walk (no entity ranges set, no clip set-up, one flush of the buttons):
// it must leave the walk's entity ranges, the line state and the saves on the
// integer stack as a reference whose definition is read leaves them.
TEST_F(BlockReferences, AReplayedReferenceLeavesTheStateAReadOneLeaves) {
  define_line("DOOR.DF3");
  struct Left {
    std::array<int32_t, 7> starts;
    int32_t ltype, thick, stack_depth;
    bool operator==(const Left&) const = default;
  };
  const auto left = [] {
    Left l{};
    std::copy(XJCONT.block_start, XJCONT.block_start + 7, l.starts.begin());
    l.ltype = XJCML.ltype;
    l.thick = XJCML.thick;
    l.stack_depth = int_stacks.idx_ipush;
    return l;
  };
  const Left before = left();
  const int64_t replays = block_list_replay_count();
  draw(reference("DOOR|"));
  const Left after_read = left();
  EXPECT_EQ(block_list_replay_count(), replays);
  for (int32_t k = 1; k <= 2; ++k) {
    draw(reference("DOOR|", {.x = 5.0 * k}));
    EXPECT_EQ(block_list_replay_count() - replays, k);
    const Left after_replay = left();
    EXPECT_TRUE(after_replay == after_read) << "replay " << k;
  }
  EXPECT_EQ(after_read.starts, before.starts);
  EXPECT_EQ(after_read.stack_depth, before.stack_depth);
}

// The reference drawer keeps its scale, folder and read state saves in its own frame:
// each restore must leave exactly what the stack's pop leaves (the folder
// blanked after its length, a length out of range clamped), whatever was
// changed in between, and the stacks as they were.
TEST_F(BlockReferences, FrameSavesRestoreWhatTheStackSavesRestore) {
  struct State {
    int32_t in_ref_flag, dir_len, drawing_inside, ref_nested, block_state, n;
    std::string dir, dir_key;
    std::array<int32_t, 7> block_start;
    std::array<double, 6> extents;
    int32_t depth1, depth2;
    double ref_scale = 0, lt_scale = 0, drawing_scale = 0, coarseness = 0;
    int32_t ttf_mode = 0;
    bool operator==(const State&) const = default;
  };
  const auto now = [](int32_t n) {
    State s{REFDRAW.in_ref_flag, XJPAWD.data_dir_len, XJCLPX.IDWGIN, XJBLCK.ref_nested, XJBLCK.block_state, n,
            std::string(XJPAWD.data_dir.c, 256), std::string(XJPAWD.data_dir_key.c, 256), {}, {},
            int_stacks.idx_ipush, int_stacks.idx_ipush1};
    std::copy(XJCONT.block_start, XJCONT.block_start + 7, s.block_start.begin());
    std::copy(XJCONT.extents, XJCONT.extents + 6, s.extents.begin());
    s.ref_scale = reference_scale();
    s.lt_scale = XJCML.lt_scale;
    s.drawing_scale = XJGSCA.LTSCAL;
    s.coarseness = arc_coarseness();
    s.ttf_mode = XJMODX.ttf_mode;
    return s;
  };
  const auto set = [](int32_t seed, int32_t dir_len) {
    REFDRAW.in_ref_flag = seed % 3;
    XJPAWD.data_dir_len = dir_len;
    // Characters after the length too, which a restore blanks.
    for (int32_t k = 0; k < 256; ++k) {
      XJPAWD.data_dir.c[k] = static_cast<char>('a' + (k + seed) % 26);
      XJPAWD.data_dir_key.c[k] = static_cast<char>('A' + (k * 7 + seed) % 26);
    }
    XJCLPX.IDWGIN = seed % 2;
    XJBLCK.ref_nested = (seed + 1) % 2;
    XJBLCK.block_state = seed % 3 - 1;
    for (int32_t k = 0; k < 7; ++k) XJCONT.block_start[k] = seed * 10 + k;
    for (int32_t k = 0; k < 6; ++k) XJCONT.extents[k] = seed * 0.5 - k;
    double unit = 0.25 * seed, drawing_scale = 1.5 * seed;
    LINUNI(unit);
    SET_SCALE_LT(drawing_scale);
    set_arc_coarseness(0.01 * seed);
    XJMODX.ttf_mode = seed % 2;
  };
  const State kept = now(0);
  for (int32_t dir_len : {0, 17, 256, 300, -4}) {
    SCOPED_TRACE(dir_len);
    set(3, dir_len);
    int32_t n = 42;
    PUSH_GVARS();
    PUSH_CURDIR();
    PUSH_REFVARS2(n);
    PUSH_SCVARS();
    set(8, 5);
    n = -1;
    POP_SCVARS();
    POP_REFVARS2(n);
    POP_CURDIR();
    POP_GVARS();
    const State want = now(n);
    set(3, dir_len);
    n = 42;
    GVarsSave gvars;
    save_gvars(gvars);
    CurdirSave folder;
    save_curdir(folder);
    RefVars2Save refvars;
    save_refvars2(refvars, n);
    ScVarsSave scales;
    save_scvars(scales);
    set(8, 5);
    n = -1;
    restore_scvars(scales);
    restore_refvars2(refvars, n);
    restore_curdir(folder);
    restore_gvars(gvars);
    EXPECT_TRUE(now(n) == want);
    EXPECT_EQ(n, 42);
  }
  // Put back what the fixture had.
  REFDRAW.in_ref_flag = kept.in_ref_flag;
  XJPAWD.data_dir_len = kept.dir_len;
  std::memcpy(XJPAWD.data_dir.c, kept.dir.data(), 256);
  std::memcpy(XJPAWD.data_dir_key.c, kept.dir_key.data(), 256);
  XJCLPX.IDWGIN = kept.drawing_inside;
  XJBLCK.ref_nested = kept.ref_nested;
  XJBLCK.block_state = kept.block_state;
  std::copy(kept.block_start.begin(), kept.block_start.end(), XJCONT.block_start);
  std::copy(kept.extents.begin(), kept.extents.end(), XJCONT.extents);
  double unit = kept.lt_scale, drawing_scale = kept.drawing_scale;
  LINUNI(unit);
  SET_SCALE_LT(drawing_scale);
  set_arc_coarseness(kept.coarseness);
  XJMODX.ttf_mode = kept.ttf_mode;
}

TEST_F(BlockReferences, ABlockInsertedManyTimesOpensItsFileOnce) {
  define_line("DOOR.DF3");
  std::vector<int32_t> states;
  fake_files().during_read = [&](const std::string&) { states.push_back(XJBLCK.block_state); };
  const int64_t replays = block_list_replay_count();
  for (int32_t k = 0; k < 3; ++k) draw(reference("DOOR|", {.x = 5.0 * k}));
  EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"DOOR.DF3"}));
  // The first reference reads the file and records the block's display list;
  // the others, which differ only in their place, replay it.
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"DOOR.DF3"}));
  EXPECT_EQ(states, (std::vector<int32_t>{1}));
  EXPECT_EQ(block_list_replay_count() - replays, 2);
  EXPECT_EQ(XJBLCK.block_state, 0);
  // References in other pens read the block's records from its cache.
  fake_files().reads.clear();
  states.clear();
  for (int32_t pen : {2, 3}) draw(reference("DOOR|", {.pen = pen}));
  EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"DOOR.DF3"}));
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"DOOR.DF3(cache)", "DOOR.DF3(cache)"}));
  EXPECT_EQ(states, (std::vector<int32_t>{-1, -1}));

  // A print takes the block as the screen does, without a file for every
  // reference: the first reference on paper reads the cache and records the
  // print's own display list (curves are cut finer for paper, so the screen's
  // lists are not replayed), the next replays it.
  fake_files().opened.clear();
  fake_files().reads.clear();
  const int64_t replays_before_print = block_list_replay_count();
  g_print_running = 1;
  for (int32_t k = 0; k < 2; ++k) draw(reference("DOOR|", {.x = 5.0 * k}));
  g_print_running = 0;
  EXPECT_TRUE(fake_files().opened.empty());
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"DOOR.DF3(cache)"}));
  EXPECT_EQ(block_list_replay_count() - replays_before_print, 1);

  // Reads that always take the file: the caching switched off, exploding,
  // building a block, exporting.
  struct Case {
    const char* what;
    std::function<void()> on, off;
    int32_t mode;
  };
  const std::vector<Case> cases = {
      {"cache off", [] { XJBLCK.block_cache_off = 1; }, [] { XJBLCK.block_cache_off = 0; }, 0},
      {"explode", [] {}, [] {}, 1},
      {"block build", [] { fake_display_services().block_build = 1; }, [] { fake_display_services().block_build = 0; }, 0},
  };
  for (const Case& c : cases) {
    fake_files().opened.clear();
    fake_files().reads.clear();
    c.on();
    draw(reference("DOOR|"), c.mode);
    c.off();
    EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"DOOR.DF3"})) << c.what;
    EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"DOOR.DF3"})) << c.what;
  }

  // The drawing-file reader keeps no records: a sub-drawing is read from its
  // file every time.
  define_line("PLAN.DTA|LAYOUT1");
  fake_files().opened.clear();
  draw(reference("PLAN|LAYOUT1"));
  draw(reference("PLAN|LAYOUT1"));
  EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"PLAN.DTA|LAYOUT1", "PLAN.DTA|LAYOUT1"}));

  // Emptying the list (a clear, a view reset, a layer change) reads the file again.
  INIBLK();
  fake_files().opened.clear();
  draw(reference("DOOR|"));
  EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"DOOR.DF3"}));
}

// However its definition is read (from its file, its block's cache, its
// display list, a sub-drawing, the MISSING block, with nested references
// that take the symbol buffer over), a drawn reference leaves its symbol as
// it was but for the extents, which are the reference's, and the buffer
// holding that symbol as stored, whether the reference drawer or the symbol
// drawer (which hands its load on) draws it. The reference's symbol is
// loaded once for the steps before its read and stored once after it, so a
// load or store left out where something between changed the buffer shows
// here.
TEST_F(BlockReferences, ADrawnReferenceKeepsItsSymbolButForItsExtentsHoweverItsDefinitionIsRead) {
  define_line("DOOR.DF3");
  define_line("MISSING.DF3");
  define_line("PLAN.DTA|LAYOUT1");
  define_line("INNER.DF3");
  define("OUTER.DF3", [] {
    reference("INNER|", {.x = 1, .sx = 2, .sy = 2, .rot_z = 90});
    reference("INNER|", {.y = 3, .pen = 2});
  });
  struct Case {
    const char* what;
    std::string text;
    Placement placement;
    int32_t read_before;  // earlier draws of the same reference
    bool cache_off;
    int32_t mode = 0;  // 1: exploded
  };
  const std::vector<Case> cases = {
      {"file read", "DOOR|", {.x = 1, .y = 2}, 0, false},
      {"display list replay", "DOOR|", {.x = 4, .y = 5, .rot_z = 30}, 1, false},
      {"cache read", "DOOR|", {.x = 4, .pen = 3}, 2, false},
      {"cache off", "DOOR|", {.sx = 2, .sy = 3}, 1, true},
      {"nested references", "OUTER|", {.x = 7, .y = 1, .sx = 3, .sy = 3}, 0, false},
      {"nested references again", "OUTER|", {.x = -7, .y = 1}, 2, false},
      {"sub-drawing", "PLAN|LAYOUT1", {.x = 2}, 0, false},
      {"missing file", "GONE|", {.y = -4}, 0, false},
      {"missing file again", "GONE|", {.y = -4}, 1, false},
      {"exploded", "OUTER|", {.x = 3, .rot_z = 45}, 0, false, 1},
  };
  for (const Case& c : cases) for (const bool whole_symbol : {false, true}) {
    SCOPED_TRACE(whole_symbol ? "drawn as a symbol" : "drawn as a reference");
    INIBLK();
    XJBLCK.block_cache_off = c.cache_off ? 1 : 0;
    const int32_t n = reference(c.text, c.placement);
    for (int32_t k = 0; k < c.read_before; ++k) draw(n);
    int32_t number = n;
    GSTSTR(number);
    const SymbolRecord before = XJTEXT.rec;
    // Something else in the buffer, as the walk leaves it before loading.
    int32_t other = reference("DOOR|", {.x = 99});
    GSTSTR(other);
    Result r;
    if (whole_symbol) {
      int32_t mode = c.mode;
      XJWS1(number, mode, r.stop);
    } else {
      r = draw(n, c.mode);
    }
    XJBLCK.block_cache_off = 0;
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.stop, 0) << c.what;
    EXPECT_EQ(XJTEXT.current, n) << c.what;
    const SymbolRecord in_buffer = XJTEXT.rec;
    GSTSTR(number);
    const SymbolRecord stored = XJTEXT.rec;
    SymbolRecord expected = before;
    for (int32_t k = 0; k < 6; ++k) expected.set_dbl(symbol_word::kExtents + 2 * k, REFDRAW.ref_extents[k]);
    for (int32_t w = 1; w <= 61; ++w) {
      EXPECT_EQ(stored.word(w), expected.word(w)) << c.what << " word " << w;
      EXPECT_EQ(in_buffer.word(w), stored.word(w)) << c.what << " word " << w;
    }
    // The extents are set where the definition was drawn (an explode
    // draws nothing of the reference itself): its line lies inside them.
    if (c.mode == 0) {
      EXPECT_GE(stored.dbl(symbol_word::kExtents), stored.dbl(symbol_word::kExtents + 2)) << c.what;
    }
  }
}

TEST_F(BlockReferences, AMissingBlockFileShowsMissingAndIsLookedForAgain) {
  define_line("MISSING.DF3");
  const int32_t ref = reference("GONE|");
  for (int32_t k = 0; k < 2; ++k) {
    fake_files().opened.clear();
    fake_files().reads.clear();
    const Result r = draw(ref);
    EXPECT_EQ(r.status, 0);
    if (k == 0) {
      EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"GONE.DF3", "MISSING.DF3"}));
      EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"MISSING.DF3"}));
    } else {
      // MISSING again, from its display list.
      EXPECT_EQ(fake_files().opened, (std::vector<std::string>{"GONE.DF3"}));
      EXPECT_TRUE(fake_files().reads.empty());
    }
    EXPECT_EQ(XJBLCK.block_count, 1);  // MISSING only: GONE was taken out again
  }
  EXPECT_NE(ctrace_capture_take().find("MISSING: GONE"), std::string::npos);

  // Without a MISSING block nothing is drawn and the status says so.
  fake_files().files.clear();
  INIBLK();
  fake_files().reads.clear();
  const Result r = draw(ref);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(fake_files().reads.empty());
  EXPECT_EQ(XJBLCK.block_count, 0);
  EXPECT_EQ(XJBLCK.cur_block_name.str(), "");
}

// The block-file lookup by the file name alone (no parts of a reference's
// name at hand): the block of that name is opened, a missing one falls back
// to MISSING once, and without either the status says so.
TEST_F(BlockReferences, ABlockFileLookedUpByItsNameAloneFallsBackToMissingOnce) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<std::string> defined, opened;
    int32_t status;
    const char* block;
    const char* file;  // the block file's name, as written
  } const cases[] = {
      {"defined", "door", {"DOOR.DF3"}, {"DOOR.DF3"}, 0, "DOOR", "door.DF3"},
      {"missing", "GONE", {"MISSING.DF3"}, {"GONE.DF3", "MISSING.DF3"}, 0, "MISSING", "MISSING.DF3"},
      {"neither", "GONE", {}, {"GONE.DF3", "MISSING.DF3"}, 1, "", "MISSING.DF3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    INIBLK();
    fake_files() = FakeFiles{};
    for (const std::string& file : c.defined) define_line(file);
    REFNAM.file.assign(c.name);
    int32_t i = 0, status = -1;
    START_READ_XJREF_DF3(i, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(fake_files().opened, c.opened);
    EXPECT_EQ(XJBLCK.cur_block_name.str(), c.block);
    EXPECT_EQ(REFNAM.file.str(), c.file);
  }
}

TEST_F(BlockReferences, ByBlockPensAndTheReferenceScaleFollowTheNesting) {
  int32_t idx = 0, pen = 5, thickness = -1, line_type = -1, on = 1, lock = 0;
  FixedText<56> name("WALLS");
  ADD_CHANGE_LAYER(idx, name, pen, thickness, line_type, on, lock);
  int32_t attr = 0;
  PUTLAY(attr, idx);
  std::map<std::string, int32_t> block_pens;
  std::map<std::string, double> scales;
  auto watch = [&] {
    fake_files().during_read = [&](const std::string& file) {
      int32_t by_block = kByBlock, any = 1;
      block_pens[file] = IHARD_PEN(by_block, any);
      scales[file] = REFDRAW.ref_scale;
    };
  };
  watch();
  define_line("DOOR.DF3");
  draw(reference("DOOR|", {.pen = kByLayer, .layer = attr}));
  EXPECT_EQ(block_pens["DOOR.DF3"], 5);
  draw(reference("DOOR|", {.pen = 3, .layer = attr}));
  EXPECT_EQ(block_pens["DOOR.DF3"], 3);
  EXPECT_EQ(XJCML.block_pen, 7);

  // Nested: the inner reference by block takes the outer reference's pen;
  // the scales multiply while the inner definition is drawn.
  define("OUTER.DF3", [] { reference("INNER|", {.sx = 3, .sy = 3, .pen = kByBlock}); });
  define_line("INNER.DF3");
  draw(reference("OUTER|", {.sx = 2, .sy = 1, .pen = 3}));
  EXPECT_EQ(block_pens["INNER.DF3"], 3);
  EXPECT_DOUBLE_EQ(scales["INNER.DF3"], 6.0);
  EXPECT_DOUBLE_EQ(scales["OUTER.DF3"], 2.0);  // seen after the inner reference is done
  EXPECT_DOUBLE_EQ(REFDRAW.ref_scale, 1.0);
  EXPECT_DOUBLE_EQ(reference_scale(), 1.0);
  EXPECT_EQ(XJCML.block_pen, 7);
}

// The reference's line-type factor multiplies the scale the dashes are drawn
// with while its contents are drawn; the drawing's own scale stays, so the
// texts of complex line types grow by the factor too.
TEST_F(BlockReferences, TheLineTypeFactorScalesTheDrawingLineTypeScaleWhileDrawn) {
  define_line("DOOR.DF3");
  XJGSCA.LTSCAL = 2.0;
  XJCONT.lt_scale = 2.0;
  double seen = 0.0, own = 0.0, element_ratio = 0.0;
  fake_files().during_read = [&](const std::string&) {
    seen = XJGSCA.LTSCAL;
    own = XJCONT.lt_scale;
    element_ratio = SCALDF_USL() / XJCML.lt_scale;
  };
  for (const auto& [factor, expected] : std::vector<std::pair<double, double>>{{0.0, 2.0}, {0.5, 1.0}, {3.0, 6.0}}) {
    draw(reference("DOOR|", {.lt_factor = factor}));
    EXPECT_DOUBLE_EQ(seen, expected) << factor;
    EXPECT_DOUBLE_EQ(own, 2.0) << factor;
    EXPECT_DOUBLE_EQ(element_ratio, expected / 2.0) << factor;
    EXPECT_DOUBLE_EQ(XJGSCA.LTSCAL, 2.0) << factor;
  }
  XJGSCA.LTSCAL = 1.0;
  XJCONT.lt_scale = 1.0;
}

TEST_F(BlockReferences, ARubberBandOrABreakSkipsReferencesButNeverAnExplode) {
  define_line("DOOR.DF3");
  XJFCIR.IFASKD = 3;
  const Result skipped = draw(reference("DOOR|"));
  EXPECT_EQ(skipped.status, 0);
  EXPECT_TRUE(fake_files().reads.empty());
  draw(reference("DOOR|"), 1);
  EXPECT_EQ(fake_files().reads.size(), 1u);
  XJFCIR.IFASKD = 0;

  queue_event(4);
  queue_event(0);
  int32_t stop = 0;
  SAMXXX(stop);
  ASSERT_EQ(stop, 1);
  const Result broken = draw(reference("DOOR|"));
  EXPECT_EQ(broken.stop, 1);
  EXPECT_EQ(fake_files().reads.size(), 1u);
  draw(reference("DOOR|"), 1);
  EXPECT_EQ(fake_files().reads.size(), 2u);
}

TEST_F(BlockReferences, AnExplodeReadsTheDefinitionTransformedAndKeepsIt) {
  define("DOOR.DF3", [] { test_line(test_point(0, 0), test_point(1, 0)); });
  const int32_t lines = XJCONT.highest[kLine - 1];
  draw(reference("DOOR|", {.x = 4, .y = 5, .sx = 2, .sy = -3, .rot_z = 30}), 1);
  EXPECT_EQ(fake_files().last_mode, -1);
  EXPECT_EQ(fake_files().last_scale[0], 2.0);
  EXPECT_EQ(fake_files().last_scale[1], -3.0);
  EXPECT_EQ(fake_files().last_six, (std::vector<double>{4, 5, 0, 30, 0, 0}));  // angles about z, x, y
  EXPECT_EQ(XJCONT.highest[kLine - 1], lines + 1);
  EXPECT_EQ(REFDRAW.explode_depth, 0);
  EXPECT_EQ(REFDRAW.in_ref_flag, 0);

  // A reference met inside a definition being exploded is not read now.
  define("OUTER.DF3", [] {
    int32_t n = reference("DOOR|"), stop = 0, status = 0;
    GSTSTR(n);
    DRAW_REFSYM(n, stop, status);
  });
  fake_files().reads.clear();
  draw(reference("OUTER|"), 1);
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"OUTER.DF3"}));
}

TEST_F(BlockReferences, ADefinitionThatHoldsItselfIsDrawnOnce) {
  define("LOOP.DF3", [] { reference("LOOP|"); });
  define("A.DF3", [] { reference("B|"); });
  define("B.DF3", [] { reference("a|"); });
  draw(reference("LOOP|"));
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"LOOP.DF3"}));
  fake_files().reads.clear();
  draw(reference("A|"));
  EXPECT_EQ(fake_files().reads, (std::vector<std::string>{"A.DF3", "B.DF3"}));
  EXPECT_NE(ctrace_capture_take().find("already being drawn further out"), std::string::npos);

  // A loop through more names than the reference drawer keeps the parts of
  // (eight): the outer names stay on the name stack while the inner ones take
  // the place of their parts, and the loop is cut where it comes back.
  std::vector<std::string> loop_files;
  for (int32_t k = 0; k < 10; ++k) {
    const std::string next = "R" + std::to_string((k + 1) % 10) + "|";
    loop_files.push_back("R" + std::to_string(k) + ".DF3");
    define(loop_files.back(), [next] { reference(next); });
  }
  fake_files().reads.clear();
  draw(reference("R0|"));
  EXPECT_EQ(fake_files().reads, loop_files);
  EXPECT_NE(ctrace_capture_take().find("R0| is already being drawn further out"), std::string::npos);
  EXPECT_EQ(REFSTACK.depth, 0);

  // A chain deeper than the name stack stops at its depth.
  for (int32_t k = 0; k < 70; ++k) {
    const std::string next = "D" + std::to_string(k + 1) + "|";
    define("D" + std::to_string(k) + ".DF3", [next] { reference(next); });
  }
  fake_files().reads.clear();
  draw(reference("D0|"));
  EXPECT_EQ(static_cast<int32_t>(fake_files().reads.size()), kRefStackDepth);
  EXPECT_NE(ctrace_capture_take().find("nests deeper than 64"), std::string::npos);
  EXPECT_EQ(REFSTACK.depth, 0);
}

TEST_F(BlockReferences, TheIntegerStacksStandWhereTheyStoodAfterEveryWayOut) {
  define_line("DOOR.DF3");
  define_line("MISSING.DF3");
  define("SELF.DF3", [] { reference("SELF|"); });
  define("OUTER.DF3", [] { reference("DOOR|"); });
  struct Case {
    const char* what;
    std::string text;
    int32_t mode;
    std::function<void()> on, off;
  };
  const auto nothing = [] {};
  const std::vector<Case> cases = {
      {"drawn", "DOOR|", 0, nothing, nothing},
      {"drawn from the cache", "DOOR|", 0, nothing, nothing},
      {"nested", "OUTER|", 0, nothing, nothing},
      {"exploded", "DOOR|", 1, nothing, nothing},
      {"no bar", "DOOR", 0, nothing, nothing},
      {"missing, shown as MISSING", "GONE|", 0, nothing, nothing},
      {"missing, no MISSING", "GONE|", 0, [] { fake_files().files.erase("MISSING.DF3"); },
       [] { define_line("MISSING.DF3"); }},
      {"sub-drawing not found", "PLAN|X", 0, nothing, nothing},
      {"refers to itself", "SELF|", 0, nothing, nothing},
      {"rubber band", "DOOR|", 0, [] { XJFCIR.IFASKD = 1; }, [] { XJFCIR.IFASKD = 0; }},
      {"inside an explode", "DOOR|", 0, [] { REFDRAW.in_ref_flag = -1; REFDRAW.explode_depth = 1; },
       [] { REFDRAW.in_ref_flag = 0; REFDRAW.explode_depth = 0; }},
      {"shaded view", "DOOR|", 0, [] { fake_display_services().shade_pass = 1; },
       [] { fake_display_services().shade_pass = 0; }},
  };
  for (const Case& c : cases) {
    const int32_t n = reference(c.text);
    c.on();
    const std::array<int32_t, 2> before = stacks();
    const int32_t in_ref = REFDRAW.in_ref_flag;
    draw(n, c.mode);
    EXPECT_EQ(stacks(), before) << c.what;
    EXPECT_EQ(REFDRAW.in_ref_flag, in_ref) << c.what;
    EXPECT_DOUBLE_EQ(REFDRAW.ref_scale, 1.0) << c.what;
    EXPECT_EQ(XJCML.block_pen, 7) << c.what;
    EXPECT_EQ(XJBLCK.block_state, 0) << c.what;
    EXPECT_EQ(XJBLCK.ref_drawing, 0) << c.what;
    EXPECT_EQ(XJFCIR.IREFDR, 0) << c.what;
    EXPECT_EQ(XJM22.insert_on, 0) << c.what;
    c.off();
  }
}

TEST_F(BlockReferences, TheShadedViewGetsTheTransformRecordsAndLeavesTheExtents) {
  define_line("DOOR.DF3");
  const int32_t n = reference("DOOR|", {.x = 1, .y = 2});
  int32_t number = n;
  GSTSTR(number);
  const double before = XJTEXT.rec.dbl(symbol_word::kExtents);
  fake_display_services().shade_pass = 1;
  draw(n);
  fake_display_services().shade_pass = 0;
  const std::vector<std::vector<double>> expected = {{-999}, {double(n), 1}, {-999}, {double(n), 2}};
  EXPECT_EQ(fake_display_services().shade_records, expected);
  GSTSTR(number);
  EXPECT_EQ(XJTEXT.rec.dbl(symbol_word::kExtents), before);
}

class XrefLayers : public BlockReferences {
 protected:
  static int32_t layer(const std::string& name) {
    FixedText<56> text(name);
    int32_t mode = 2, created = 0;
    CHK_LAY_NAM(text, mode, created);
    return XJLAY0.current_layer;
  }
  // The host layer the definition layer maps onto when the reference's file
  // part is file (0: none).
  static int32_t mapped(const std::string& file, const std::string& definition_layer, int32_t symbol = 7) {
    REFNAM.file.assign(file);
    XJLAY0.matched_xref = 0;
    INQ_LAYERS_FROM_THIS_XREF(symbol);
    if (XJLAY0.matched_xref != symbol) return 0;
    XJLAY0.area.name().assign(definition_layer);
    int32_t index = -1;
    MAP_XREF_LAY_IN(index);
    CLR_MATCH_XREF_LAYS(symbol);
    return index;
  }
};

TEST_F(XrefLayers, DefinitionLayersMapOntoTheHostsXrefLayers) {
  const int32_t walls = layer("BASE|WALLS"), doors = layer("BASE|DOORS");
  const std::string long_layer(51, 'L');
  const int32_t longest = layer("BASE|" + long_layer);  // 56 characters: the most a layer name holds
  layer("ABCDEFGHIJKLMNOPQRSTUVWXY|WALLS");
  struct Case {
    std::string file, layer;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"XREF/BASE", "WALLS", walls},
      {"/drawings/xref/base", "DOORS", doors},
      {"C:\\DWG\\XREF\\BASE", "walls", walls},
      {"/drawings/MYXREF/BASE", "WALLS", walls},
      {"/drawings/other/BASE", "WALLS", 0},  // not in an XREF folder
      {"BASE", "WALLS", 0},
      {"XREF/BASE", "WINDOWS", 0},  // found or added under its own name by the reader
      {"XREF/BASE", long_layer, longest},
      {"XREF/BASE", long_layer + "M", 0},  // a combined name of 57 characters
      {"XREF/ABCDEFGHIJKLMNOPQRSTUVWXY", "WALLS", 0},  // only 20 characters of the xref name count
  };
  for (const Case& c : cases) EXPECT_EQ(mapped(c.file, c.layer), c.expected) << c.file << " " << c.layer;
}

TEST_F(XrefLayers, AMappingInForceStaysUntilItsOwnReferenceClearsIt) {
  layer("BASE|WALLS");
  layer("OTHER|WALLS");
  REFNAM.file.assign("XREF/BASE");
  int32_t first = 3, second = 4;
  INQ_LAYERS_FROM_THIS_XREF(first);
  REFNAM.file.assign("XREF/OTHER");
  INQ_LAYERS_FROM_THIS_XREF(second);
  EXPECT_EQ(XJLAY0.matched_xref, 3);
  EXPECT_EQ(XJLAY0.matched_xref_name.str(), "BASE");
  CLR_MATCH_XREF_LAYS(second);
  EXPECT_EQ(XJLAY0.matched_xref, 3);
  CLR_MATCH_XREF_LAYS(first);
  EXPECT_EQ(XJLAY0.matched_xref, 0);
}


// Paper-space viewports: a reference whose clip word names a viewport draws
// its model drawing only inside the viewport's rectangle or clip shape.
class ViewportClip : public BlockReferences {
 protected:
  void SetUp() override {
    BlockReferences::SetUp();
    stacks_at_start = stacks();
  }
  void TearDown() override {
    // Every viewport, drawn, cut or skipped, leaves both stacks as it found them.
    EXPECT_EQ(stacks(), stacks_at_start);
    layer_services_fake = LayerServicesFake{};
    BlockReferences::TearDown();
  }
  std::array<int32_t, 2> stacks_at_start{};
  // A model drawing with one line across the whole view at height y.
  static void define_model(double y) {
    define("MODEL.DF3", [y] { test_line(test_point(-200, y), test_point(200, y)); }, {200, -200, y, y, 0, 0});
  }
  // A viewport onto the model drawing: paper rectangle x min..x max,
  // y min..y max, clip word as given.
  static int32_t viewport(double xmin, double ymin, double xmax, double ymax, int32_t clip) {
    const int32_t n = reference("MODEL|");
    int32_t number = n;
    GSTSTR(number);
    SymbolRecord& r = XJTEXT.rec;
    r.word(symbol_word::kPoint2) = clip;
    const double box[4] = {xmax, xmin, ymax, ymin};
    for (int32_t k = 0; k < 4; ++k) r.set_dbl(symbol_word::kClipBox + 2 * k, box[k]);
    PSTSTR(number);
    return n;
  }
  // Something was drawn at the pixel (the model's pen, whatever its colour).
  static bool inked(int32_t x, int32_t y) { return at(x, y) != white(); }
  static std::vector<int32_t> inked_columns(int32_t y) {
    std::vector<int32_t> xs;
    for (int32_t x = 0; x < 64; ++x)
      if (inked(x, y)) xs.push_back(x);
    return xs;
  }
  static void expect_clip_ended(int32_t n, const double (&rect)[4]) {
    EXPECT_EQ(viewport_clip_flag(), 0);
    EXPECT_EQ(viewport_clip_depth(), 0);
    int32_t number = n;
    GSTSTR(number);
    for (int32_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kExtents + 2 * k), rect[k]) << k;
  }
};

TEST_F(ViewportClip, ARectangleHalfOffTheViewCutsTheModelToItsVisiblePart) {
  define_model(20);
  const int32_t vp = viewport(-20, 10, 20, 30, kLastCurveId);
  const double clip_window[4] = {XJCLPX.WXMAX, XJCLPX.WXMIN, XJCLPX.WYMAX, XJCLPX.WYMIN};
  int32_t depth_inside = -1;
  double window_inside[4] = {};
  fake_files().during_read = [&](const std::string&) {
    depth_inside = viewport_clip_depth();
    window_inside[0] = XJCLPX.WXMIN;
    window_inside[1] = XJCLPX.WXMAX;
    window_inside[2] = XJCLPX.WYMIN;
    window_inside[3] = XJCLPX.WYMAX;
  };
  const std::array<int32_t, 2> before = stacks();
  const Result r = draw(vp);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(depth_inside, 1);
  // While the model is drawn the kernel's clip window is the viewport.
  EXPECT_NEAR(window_inside[0], -20.0, 1e-9);
  EXPECT_NEAR(window_inside[1], 20.0, 1e-9);
  EXPECT_NEAR(window_inside[2], 10.0, 1e-9);
  EXPECT_NEAR(window_inside[3], 30.0, 1e-9);
  EXPECT_EQ(XJVPDF.pixels[0], -20) << "the unclamped rectangle is kept";
  EXPECT_EQ(XJVPDF.pixels[2], 20);
  const std::vector<int32_t> xs = inked_columns(20);
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(xs.front(), 0);
  EXPECT_LE(xs.back(), 20);
  EXPECT_GE(xs.back(), 18);
  EXPECT_EQ(stacks(), before);
  const double rect[4] = {20, -20, 30, 10};
  expect_clip_ended(vp, rect);
  EXPECT_DOUBLE_EQ(XJCLPX.WXMAX, clip_window[0]);
  EXPECT_DOUBLE_EQ(XJCLPX.WXMIN, clip_window[1]);
  EXPECT_DOUBLE_EQ(XJCLPX.WYMAX, clip_window[2]);
  EXPECT_DOUBLE_EQ(XJCLPX.WYMIN, clip_window[3]);
  // Drawing after the viewport is no longer clipped by it.
  line(0, 40, 63, 40);
  flush_drawing();
  EXPECT_TRUE(inked(50, 40));
}

TEST_F(ViewportClip, TheCircleAndRectangleMarksClipByTheRectangleOnly) {
  for (const int32_t clip : {kViewportCircleBase, kLastCurveId}) {
    SCOPED_TRACE(clip);
    define_model(20);
    clear_viewport_c(1);
    const int32_t vp = viewport(10, 10, 30, 30, clip);
    draw(vp);
    const std::vector<int32_t> xs = inked_columns(20);
    ASSERT_FALSE(xs.empty());
    EXPECT_GE(xs.front(), 10);
    EXPECT_LE(xs.back(), 30);
    EXPECT_GE(xs.size(), 18u);
    const double rect[4] = {30, 10, 30, 10};
    expect_clip_ended(vp, rect);
  }
}

TEST_F(ViewportClip, ACircularViewportShowsTheModelOnlyInsideTheCircle) {
  define_model(24);
  int32_t circle = test_circle(test_point(32, 24), test_point(42, 24));
  const int32_t vp = viewport(0, 0, 64, 48, kViewportCircleBase + circle);
  const std::array<int32_t, 2> before = stacks();
  draw(vp);
  EXPECT_TRUE(inked(32, 24));
  EXPECT_TRUE(inked(25, 24));
  EXPECT_TRUE(inked(39, 24));
  EXPECT_FALSE(inked(15, 24));
  EXPECT_FALSE(inked(50, 24));
  // The boundary itself was collected, not drawn.
  EXPECT_FALSE(inked(32, 34));
  EXPECT_EQ(stacks(), before);
  const double rect[4] = {64, 0, 48, 0};
  expect_clip_ended(vp, rect);
}

TEST_F(ViewportClip, AViewportOffTheViewIsSkippedAndChangesNothing) {
  define_model(20);
  const int32_t vp = viewport(100, 10, 140, 30, kLastCurveId);
  const Result r = draw(vp);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fake_files().reads.empty()) << "the model drawing is not read";
  EXPECT_TRUE(inked_columns(20).empty());
  EXPECT_EQ(viewport_clip_flag(), 0);
  EXPECT_EQ(viewport_clip_depth(), 0);
}

TEST_F(ViewportClip, AShapedViewportWhoseBoundaryMissesTheViewIsSkipped) {
  // The rectangle reaches into the view, the circle bounding it does not.
  define_model(24);
  int32_t circle = test_circle(test_point(-20, 24), test_point(-12, 24));
  const int32_t vp = viewport(-40, 10, 20, 40, kViewportCircleBase + circle);
  XJNOCH.ent_inside = 0;
  const Result r = draw(vp);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fake_files().reads.empty()) << "the model drawing is not read";
  EXPECT_TRUE(inked_columns(24).empty());
  EXPECT_EQ(viewport_clip_flag(), 0);
  EXPECT_EQ(viewport_clip_depth(), 0);
  EXPECT_EQ(viewport_collecting(), 0);
  EXPECT_EQ(XJNOCH.ent_inside, 0);
  EXPECT_FALSE(graphics_device.clip_active);
  // The next viewport sets its clip as usual.
  const int32_t next = viewport(0, 10, 20, 40, kLastCurveId);
  draw(next);
  const std::vector<int32_t> xs = inked_columns(24);
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(xs.front(), 0);
  EXPECT_LE(xs.back(), 20);
}

TEST_F(ViewportClip, TheMarkupLayerIsOffWhileTheModelIsDrawnAndAsBeforeAfter) {
  for (int32_t before : {1, 0}) {
    SCOPED_TRACE(before);
    define_model(20);
    int32_t layer = 1;
    ASSERT_TRUE(XJLAY0.in_table(layer));
    IDX_ACTIVATE_LAY(layer, before);
    layer_services_fake.markup_layer = layer;
    layer_services_fake.markup_layer_exists = 1;
    int32_t shown_inside = -1;
    fake_files().during_read = [&](const std::string&) { shown_inside = *XJLAY0.state_entry(layer) & kLayerShown; };
    const int32_t vp = viewport(0, 0, 64, 48, kLastCurveId);
    draw(vp);
    EXPECT_EQ(shown_inside, 0);
    EXPECT_EQ(*XJLAY0.state_entry(layer) & kLayerShown, before);
  }
}

TEST_F(ViewportClip, ACurveBoundedViewportShowsTheModelOnlyInsideTheCurve) {
  define("MODEL.DF3",
         [] {
           test_line(test_point(-200, 10), test_point(200, 10));
           test_line(test_point(-200, 30), test_point(200, 30));
         },
         {200, -200, 30, 10, 0, 0});
  // A polyline triangle of the layout: (8, 4), (56, 4), (32, 44), closed.
  const int32_t a = test_point(8, 4);
  int32_t triangle = test_curve({a, test_point(56, 4), test_point(32, 44), a});
  GSTCUR(triangle);
  XJCURV.rec.word(curve_word::kType) = 6;
  const double extents[6] = {56, 8, 44, 4, 0, 0};
  for (int32_t k = 0; k < 6; ++k) XJCURV.rec.set_dbl(curve_word::kExtents + 2 * k, extents[k]);
  PSTCUR(triangle);
  const int32_t vp = viewport(0, 0, 64, 48, kFirstCurveId + triangle);
  draw(vp);
  // At y 10 the triangle spans x 11.6 .. 52.4, at y 30 x 23.6 .. 40.4.
  const std::vector<int32_t> low = inked_columns(10), high = inked_columns(30);
  ASSERT_FALSE(low.empty());
  ASSERT_FALSE(high.empty());
  EXPECT_NEAR(low.front(), 12, 1);
  EXPECT_NEAR(low.back(), 52, 1);
  EXPECT_NEAR(high.front(), 24, 1);
  EXPECT_NEAR(high.back(), 40, 1);
  EXPECT_FALSE(inked(30, 4)) << "the boundary itself was collected, not drawn";
  const double rect[4] = {64, 0, 48, 0};
  expect_clip_ended(vp, rect);
}

// While printing the viewport is cut to the printed page (here printer pixels
// x 0..32 of the 64-pixel view; the page's rows run down from its top edge,
// at y 0 with the page height of the test device) instead of the view.
TEST_F(ViewportClip, WhilePrintingTheViewportIsCutToThePrintedPage) {
  int32_t circle = test_circle(test_point(32, 24), test_point(42, 24));
  struct Case {
    const char* what;
    double xmin, xmax;
    int32_t clip;
    bool drawn;
    int32_t left, right;  // the device clip region's columns while the model is drawn
  };
  const Case cases[] = {
      {"rectangle across the page edge", 10, 50, kLastCurveId, true, 10, 31},
      {"rectangle wholly on the page", 4, 20, kLastCurveId, true, 4, 19},
      {"rectangle off the page", 40, 60, kLastCurveId, false, 0, 0},
      {"circle across the page edge", 0, 64, kViewportCircleBase + circle, true, 22, 32},
  };
  fake_device_world().print_page_corners = {0, -48, 32, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    define_model(24);
    QRect region;
    int32_t depth = 0;
    fake_files().during_read = [&](const std::string&) {
      region = graphics_device.clip_region.boundingRect();
      depth = viewport_clip_depth();
    };
    const int32_t vp = viewport(c.xmin, 10, c.xmax, 40, c.clip);
    g_print_running = 1;
    const Result r = draw(vp);
    g_print_running = 0;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(fake_files().reads.empty(), !c.drawn);
    EXPECT_EQ(viewport_clip_flag(), 0);
    EXPECT_EQ(viewport_clip_depth(), 0);
    if (c.drawn) {
      EXPECT_EQ(depth, 1);
      EXPECT_NEAR(region.left(), c.left, 1);
      EXPECT_NEAR(region.right(), c.right, 1);
      const double rect[4] = {c.xmax, c.xmin, 40, 10};
      expect_clip_ended(vp, rect);
    }
    fake_files().reads.clear();
  }
}

TEST_F(ViewportClip, AViewportInsideAViewportsModelSetsNoSecondClip) {
  define("INNER.DF3", [] { test_line(test_point(-200, 20), test_point(200, 20)); }, {200, -200, 20, 20, 0, 0});
  define("MODEL.DF3", [] {
    const int32_t inner = reference("INNER|");
    int32_t number = inner;
    GSTSTR(number);
    XJTEXT.rec.word(symbol_word::kPoint2) = kLastCurveId;
    const double box[4] = {60, 0, 40, 0};
    for (int32_t k = 0; k < 4; ++k) XJTEXT.rec.set_dbl(symbol_word::kClipBox + 2 * k, box[k]);
    PSTSTR(number);
  });
  int32_t deepest = 0;
  fake_files().during_read = [&](const std::string&) { deepest = std::max(deepest, viewport_clip_depth()); };
  const int32_t vp = viewport(10, 10, 30, 30, kLastCurveId);
  const std::array<int32_t, 2> before = stacks();
  draw(vp);
  EXPECT_EQ(deepest, 1);
  const std::vector<int32_t> xs = inked_columns(20);
  ASSERT_FALSE(xs.empty());
  EXPECT_GE(xs.front(), 10) << "the inner viewport is cut by the outer one";
  EXPECT_LE(xs.back(), 30);
  EXPECT_EQ(stacks(), before);
  EXPECT_EQ(viewport_clip_flag(), 0);
}

}  // namespace
