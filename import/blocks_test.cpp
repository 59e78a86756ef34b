// Block definitions of a read: block files in the drawing's folder, empty
// blocks, the folder that cannot be made, paper-space blocks into the
// paper-space sub-drawing files, and names that must stay in their folder.
#include "import/blocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/counters.h"
#include "database/testing/entity_builders.h"
#include "dwgread/block_table.h"
#include "dwgread/layouts.h"
#include "dwgread/staged_entities.h"
#include "import/builders.h"
#include "import/font_list.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/fakes/upcall_fakes.h"
#include "import/testing/read_fixture.h"
#include "import/testing/reader_blocks.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/int_stacks.h"
#include "runtime/testing/message_names.h"
#include "testing/test_paths.h"

namespace {

// An R12 drawing with the given BLOCKS section entries and entities.
std::string drawing(const std::string& blocks, const std::string& entities) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks +
         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The name goes into groups 2 and 3, and the entities stand between BLOCK and ENDBLK; an empty
// string gives a definition without content.
std::string block(const std::string& name, const std::string& entities) {
  return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n" + entities + "0\nENDBLK\n8\n0\n";
}

const std::string kLineEntity = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";

std::string blocks_insert(const std::string& name) { return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n5\n20\n5\n30\n0\n"; }

// Whole reads from DXF text, checked by the files they leave in the work folder. DXFDEFS starts
// fresh for each test, so the folder numbers in the expectations count from the values a test sets
// itself.
class BlockFiles : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    import_upcall_fakes = ImportUpcallFakes{};
    DXFDEFS = DxfDefsBlock{};
    kept_user_ini_ = user_ini_path();
  }
  void TearDown() override {
    // The user ini path outlives a test, so it is put back to what SetUp found.
    set_user_ini_path(kept_user_ini_);
    ImportReadTest::TearDown();
  }
  std::string kept_user_ini_;
  std::string work(const std::string& name) { return tmp_.file("work") + "/" + name; }
};

// Without a current position MAKE_DF3_SUBDIR leaves the folder number at 0, so the folder is "0/"
// and the session's counter does not move. The block named LINES is found under a lower-case file
// name.
TEST_F(BlockFiles, EveryDefinitionWithEntitiesIsABlockFileInTheDrawingsFolder) {
  reader_fakes.drawing_slot = 0;  // no current history position
  // The drawing itself holds one insert and one line, so a line count of 2 below would mean that
  // the block's line had not been taken back.
  const std::string text = drawing(block("LINES", kLineEntity) + block("NOTHING", ""), blocks_insert("LINES") + kLineEntity);
  ASSERT_EQ(read_text("plan.dxf", text), 0);
  EXPECT_EQ(DXFDEFS.folder.str(), "0/");
  EXPECT_TRUE(std::filesystem::exists(work("0/lines.DF3"))) << "lines alone make a block";
  EXPECT_FALSE(std::filesystem::exists(work("0/nothing.DF3")));
  EXPECT_EQ(DXF.in_block, 0);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 1) << "the block's line went into its file, not the drawing";

  // With a current position every read gets a folder of its own, recorded
  // for the drawing slot.
  set_user_ini_path(tmp_.file("user.ini"));
  // Now each read raises folder_counter, so the two reads of the same drawing use folders 1 and 2
  // and the second leaves the first one's files alone.
  reader_fakes.drawing_slot = 1;
  ASSERT_EQ(read_text("plan.dxf", text), 0);
  ASSERT_EQ(read_text("plan.dxf", text), 0);
  EXPECT_EQ(DXFDEFS.folder.str(), "2/");
  EXPECT_TRUE(std::filesystem::exists(work("1/lines.DF3")));
  EXPECT_TRUE(std::filesystem::exists(work("2/lines.DF3")));
  std::ifstream ini(tmp_.file("user.ini"));
  const std::string held((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(held.find("[SubHist]"), std::string::npos);
  // The key is the history position from IDX_CUR_HIST, 3 here, and the value the folder number.
  // The second read wrote 2 over the 1 of the first.
  EXPECT_NE(held.find("3=2"), std::string::npos) << held;

  // Looked up again for the slot, the folder becomes the block-file folder.
  DXFDEFS.folder.assign("9/");
  // The folder was set to "9/" beforehand, so only a real lookup in the ini can bring back "2/".
  GET_ICUR_DF3PATH();
  EXPECT_EQ(DXFDEFS.folder.str(), "2/");
  // String slot 1 gets the full path without the closing slash.
  EXPECT_EQ(get_cstring(1), work("2"));
}

TEST_F(BlockFiles, ExternalReferencesGetFoldersOfTheirOwn) {
  set_user_ini_path(tmp_.file("user.ini"));
  std::ofstream(tmp_.file("user.ini")) << "[Prefs]\nXrefsCache=0\n";
  reader_fakes.drawing_slot = 1;
  // Starting at 6 makes the drawing's folder number 7. The first reference finds
  // xref_folder_counter at 0, so it takes number 7 and then makes 7/1; the second finds 1 and only
  // makes 7/2.
  DXFDEFS.folder_counter = 6;
  std::vector<std::string> folders;
  auto make = [&](int32_t translating) {
    DXFXREFS.translating = translating;
    int32_t error = 0;
    MAKE_DF3_SUBDIR(error);
    EXPECT_EQ(error, 0);
    folders.push_back(DXFDEFS.folder.str());
  };
  make(1);  // the references are translated before their drawing
  make(1);
  // The drawing comes last and finds xref_folder_counter at 2, so it uses folder 7 again instead
  // of taking number 8.
  make(0);
  EXPECT_EQ(folders, (std::vector<std::string>{"7/1/", "7/2/", "7/"}));
  // With the reference cache on, a reference goes into its cache folder.
  std::ofstream(tmp_.file("user.ini")) << "[Prefs]\nXrefsCache=1\n";
  // Back at 0, the next call first makes a folder for the drawing again and then the cache folder,
  // which is named by cache_number and does not raise this counter.
  DXF.xref_folder_counter = 0;
  DXFXREFS.cache_number = 12;
  folders.clear();
  make(1);
  EXPECT_EQ(folders, std::vector<std::string>{"XREF/12/"});
  // The folder is nested, so XREF had to be made before 12.
  EXPECT_TRUE(std::filesystem::is_directory(work("XREF/12")));
  // BlockFiles::SetUp resets DXFDEFS but not DXFXREFS, so the test clears the flag itself.
  DXFXREFS.translating = 0;
}

TEST_F(BlockFiles, AFolderThatCannotBeMadeEndsTheRead) {
  reader_fakes.drawing_slot = 0;
  // A plain file already has the name "0", so the folder of that name cannot be made.
  std::ofstream(work("0")) << "a file where the folder goes";
  EXPECT_NE(read_text("plan.dxf", drawing(block("LINES", kLineEntity), kLineEntity)), 0);
  // The message and the folder's name on the message line.
  const std::string lines = trace_.take();
  EXPECT_NE(lines.find("*** Error: Could not create folder for .DF3 storage"), std::string::npos) << lines;
  // The message shows the full path, because MAKE_DF3_SUBDIR puts the work folder in front of the
  // name before reporting it.
  EXPECT_NE(lines.find("*** " + name_shown_alone(work("0")) + "\n"), std::string::npos) << lines;
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0) << "nothing was read";
}

// Block definitions driven one by one through the reader's block table.
class BlockDefinitions : public BlockFiles {
 protected:
  // No whole read runs in these tests, so the block-file folder is made here; with slot 0 it is
  // "0/". The block and layout tables are global and are emptied before and after each test.
  void SetUp() override {
    BlockFiles::SetUp();
    free_block_records();
    clear_layouts();
    reader_fakes.drawing_slot = 0;
    int32_t error = 0;
    MAKE_DF3_SUBDIR(error);
    ASSERT_EQ(error, 0);
  }
  void TearDown() override {
    free_block_records();
    clear_layouts();
    BlockFiles::TearDown();
  }
  // A drawing entry with one layout whose block is the block n; current.
  static void add_layout_of(int32_t n) {
    // n must already be in the block table, since its handle is copied. The handle goes into both
    // the layout record and layout_read, which together make this layout the current one for the
    // block.
    layout_table.emplace_back();
    LayoutRecord r;
    r.block_handle = block_table()[size_t(n)].handle;
    r.name = "Layout1";
    layout_table.back().layouts.push_back(r);
    layout_read.current_layout = 0;
    layout_read.block_handle = r.block_handle;
  }
  // Starts block n, adds a line unless empty, ends it: the end's status.
  static int32_t define(int32_t n, bool with_line = true) {
    // DXFIN_BLOCK_END sets status anew, so the start's result is checked before the end replaces
    // it.
    int32_t status = 0;
    DXFIN_BLOCK_START(n, status);
    EXPECT_EQ(status, 0);
    if (with_line) test_line(test_point(0, 0), test_point(1, 1));
    DXFIN_BLOCK_END(status);
    return status;
  }
};

TEST_F(BlockDefinitions, StartsDoNotNestAndAnEndNeedsAStart) {
  int32_t n = add_reader_block("outer"), status = 0;
  DXFIN_BLOCK_START(n, status);
  ASSERT_EQ(status, 0);
  // The refused start returns before the counters are saved a second time, so one end is enough to
  // close the block.
  DXFIN_BLOCK_START(n, status);
  EXPECT_EQ(status, 1) << "no nesting";
  DXFIN_BLOCK_END(status);
  DXFIN_BLOCK_END(status);
  EXPECT_EQ(status, 1) << "no block open";
  EXPECT_TRUE(DXF.block_file.str().empty());
  // The start gives up before LASTDU and CHANGB, so there is nothing to take back and in_block
  // stays 0.
  int32_t past = 99;
  DXFIN_BLOCK_START(past, status);
  EXPECT_EQ(status, 1) << "past the last block";
  EXPECT_EQ(DXF.in_block, 0);
}

TEST_F(BlockDefinitions, AReadEndingInsideABlockTakesTheBlockBack) {
  // Taken before the start, which saves the counters on this stack; a read that ended without
  // restoring them would leave it deeper.
  const int32_t depth = int_stacks.idx_ipush;
  int32_t n = add_reader_block("cut"), status = 0;
  DXFIN_BLOCK_START(n, status);
  ASSERT_EQ(status, 0);
  test_line(test_point(0, 0), test_point(1, 1));
  // The end of a failed read runs here in place of DXFIN_BLOCK_END, with the block still open and
  // holding a line.
  int32_t error = 1;
  END_DXFIN_CORE(error);
  EXPECT_EQ(DXF.in_block, 0);
  EXPECT_EQ(XJCONT.highest[kLine - 1], 0) << "no half block left in the drawing";
  EXPECT_EQ(int_stacks.idx_ipush, depth) << "the saved counters were taken off the stack";
  EXPECT_FALSE(std::filesystem::exists(work("0/cut.DF3")));
}

TEST_F(BlockDefinitions, AnEmptyBlockGetsTheEmptyStateAndNoFile) {
  const int32_t empty = add_reader_block("nothing"), lines = add_reader_block("lines");
  // An empty block is no error: the end returns 0 and only the state tells the reader that no file
  // was written.
  EXPECT_EQ(define(empty, false), 0);
  EXPECT_EQ(define(lines), 0);
  EXPECT_EQ(block_table()[size_t(empty)].state, kBlockStateEmpty);
  EXPECT_NE(block_table()[size_t(lines)].state, kBlockStateEmpty);
  EXPECT_FALSE(std::filesystem::exists(work("0/nothing.DF3")));
  EXPECT_TRUE(std::filesystem::exists(work("0/lines.DF3")));
}

TEST_F(BlockDefinitions, AFontFirstMetInsideABlockStaysLoaded) {
  // The stroke fonts that the build ships beside the program.
  const XjPawdBlock kept_paths = XJPAWD;
  // The folder needs its closing slash, which the length below counts as well.
  XJPAWD.program_dir.assign(std::string(VT_FONT_DIR) + "/");
  XJPAWD.program_dir_len = int32_t(std::string(VT_FONT_DIR).size()) + 1;
  clear_import_font_slots();
  // Counted after the slots were cleared and before the block starts, so the one font added below
  // is the one of this text.
  const int32_t fonts = XJCONT.font_count;
  int32_t n = add_reader_block("texts"), status = 0;
  DXFIN_BLOCK_START(n, status);
  clear_staged_text();
  set_staged_text_string("A");
  set_staged_text_points(0, 0, 0, 0, 0, 0);
  set_staged_text_size(1.0, 1.0);
  staged_text.font_slot = 1;
  staged_text.font_name = "ITALIC";
  staged_text.font_flags = 1;
  int32_t symbol = -1;
  DXFIN_SYMBOL(symbol, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(XJCONT.font_count, fonts + 1) << "the text loaded its font";
  DXFIN_BLOCK_END(status);
  EXPECT_EQ(status, 0);
  // The end of the block restores the saved counters, which would drop the font as well;
  // DXFIN_BLOCK_END carries font_count across that step in saved_fonts.
  EXPECT_EQ(XJCONT.font_count, fonts + 1) << "the font stays after the block";
  EXPECT_EQ(XJCONT.highest[kSymbol - 1], 0) << "the block's text was taken back";
  clear_staged_text();
  clear_import_font_slots();
  XJPAWD = kept_paths;
}

TEST_F(BlockDefinitions, PaperSpaceBlocksBecomeNumberedSubdrawings) {
  // The block gets number before + 1, and its file is (number - 1) / 240 + 1. So 240 is the last
  // in PSPACE1, 241 gives 240 / 240 + 1 = 2, and 960 gives 959 / 240 + 1 = 4. With 960 already
  // used, or 64 layouts in the drawing, the block is refused.
  struct Case {
    int32_t before;        // paper-space sub-drawings of the session so far
    int32_t layouts;       // layouts of this drawing so far
    const char* written;   // the sub-drawing written, "" none
    int32_t state;         // the block state handed to the reader
  } cases[] = {
      {0, 0, "PSPACE1.DTA 1", kBlockWritten},
      {239, 0, "PSPACE1.DTA 240", kBlockWritten},
      {240, 0, "PSPACE2.DTA 241", kBlockWritten},
      {959, 3, "PSPACE4.DTA 960", kBlockWritten},
      {960, 0, "", kBlockStateEmpty},   // the session's files are full
      {10, 64, "", kBlockStateEmpty},   // the drawing has its 64 layouts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Fresh tables for each case, so that the layout added below is the only one and has index 0.
    clear_layouts();
    free_block_records();
    import_upcall_fakes.subdrawings.clear();
    const int32_t n = add_reader_block("*paper_space");
    add_layout_of(n);
    DXFDEFS.layout_subdrawings = c.before;
    DXF.layout_count = c.layouts;
    // The status is 0 for a dropped layout too; only the block state and the trace line tell the
    // difference.
    EXPECT_EQ(define(n), 0);
    if (*c.written != '\0') {
      EXPECT_EQ(import_upcall_fakes.subdrawings, std::vector<std::string>{c.written});
      EXPECT_EQ(DXF.layout_count, c.layouts + 1);
      EXPECT_EQ(DXFDEFS.layout_subdrawings, c.before + 1);
      // The index is kept under the history position, 3 here, and the layout's number after
      // counting up, so layouts = 3 is looked up as layout 4.
      EXPECT_EQ(import_upcall_fakes.layout_index[std::make_pair(3, c.layouts + 1)], 0) << "the reader's index of the layout";
      EXPECT_EQ(layout_table.back().layouts[0].subdrawing, c.before + 1);
    } else {
      EXPECT_TRUE(import_upcall_fakes.subdrawings.empty());
      // The room check comes before the counters are raised, so a refusal leaves both as they
      // were.
      EXPECT_EQ(DXF.layout_count, c.layouts);
      EXPECT_EQ(DXFDEFS.layout_subdrawings, c.before);
      EXPECT_EQ(block_table()[size_t(n)].state, c.state);
      EXPECT_NE(trace_.take().find("paper-space layout dropped"), std::string::npos);
    }
    // Set before the room check, so it holds for a dropped layout as well.
    EXPECT_EQ(DXF.layouts_present, 1);
    // The points of the line leave the database whether the sub-drawing was written or not.
    EXPECT_EQ(XJCONT.highest[kPoint - 1], 0);
  }
}

TEST_F(BlockDefinitions, APaperSpaceBlockWithoutCurrentLayoutIsDropped) {
  const int32_t n = add_reader_block("*paper_space0");
  add_layout_of(n);
  // Here there is room, so both counters are raised before set_layout_subdrawing answers -1; the
  // zeros below show that they were lowered again.
  layout_read.current_layout = -1;
  EXPECT_EQ(define(n), 0);
  EXPECT_EQ(block_table()[size_t(n)].state, kBlockStateEmpty);
  EXPECT_EQ(DXF.layout_count, 0);
  EXPECT_EQ(DXFDEFS.layout_subdrawings, 0);
}

TEST_F(BlockDefinitions, AnEmptyPaperSpaceBlockRemovesItsLayout) {
  const int32_t n = add_reader_block("*paper_space");
  add_layout_of(n);
  // Without content the block never reaches store_paper_space_block. DXFIN_BLOCK_END calls
  // match_layout_block instead, and the layout is gone from the table afterwards.
  EXPECT_EQ(define(n, false), 0);
  EXPECT_EQ(block_table()[size_t(n)].state, kBlockStateEmpty);
  EXPECT_TRUE(layout_table.back().layouts.empty());
  EXPECT_TRUE(import_upcall_fakes.subdrawings.empty());
}

TEST_F(BlockDefinitions, TheLayoutIndexesOfTheSlotGoDownByOne) {
  for (int32_t layout = 1; layout <= 4; ++layout) import_upcall_fakes.layout_index[std::make_pair(3, layout)] = layout;
  // Only layouts 1 to 3 are lowered, from 1, 2, 3 to 0, 1, 2; layout 4 keeps its index.
  int32_t n = 3;
  UPDATE_IDXCLAYOUTS(n);
  EXPECT_EQ(import_upcall_fakes.layout_index[std::make_pair(3, 1)], 0);
  EXPECT_EQ(import_upcall_fakes.layout_index[std::make_pair(3, 3)], 2);
  EXPECT_EQ(import_upcall_fakes.layout_index[std::make_pair(3, 4)], 4);
}

TEST_F(BlockDefinitions, BlockFileNamesStayInsideTheFolder) {
  struct Case {
    const char* base;
    const char* safe;
  } cases[] = {{"plain", "plain"},       {"a/b", "a_b"},        {"a\\b", "a_b"},
               {"../up", "___up"},       {"x..y", "x__y"},      {"one.dot", "one.dot"}};
  // In "../up" the two dots become "__" and the slash "_", which gives three underscores. A single
  // dot, as in "one.dot", is left alone.
  for (const Case& c : cases) EXPECT_EQ(safe_block_file_base(c.base), c.safe) << c.base;

  // A reader name with a "/" writes its file inside the folder.
  const int32_t n = add_reader_block("up/../../out");
  EXPECT_EQ(define(n), 0);
  // The expected name is built from the df3 name in the block table, since that is what the reader
  // hands over and it need not equal the block's name.
  const std::string df3 = safe_block_file_base(block_table()[size_t(n)].df3);
  EXPECT_EQ(df3.find('/'), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(work("0/" + df3 + ".DF3"))) << df3;
  // block_file_path returns the folder and base name without ".DF3".
  EXPECT_EQ(block_file_path(15, n), "0/" + df3);
}

// Block names near the longest one: the file name with its folder and ".DF3"
// can pass what a file name of the engine may hold. Such a block is refused
// with a message, never cut to another name, and nothing is written for it.
TEST_F(BlockDefinitions, ABlockFileNameTooLongIsRefusedNotCut) {
  // The two names differ only in their last character, so cutting them to a shorter length could
  // make them the same file.
  const std::string head(250, 'a');
  const int32_t first = add_reader_block(head + "1"), second = add_reader_block(head + "2");
  ASSERT_EQ(block_table()[size_t(second)].df3.size(), 254u) << "a counter keeps the second file apart";
  // Drops the trace lines so far, so the message found below comes from the two definitions.
  trace_.take();
  EXPECT_NE(define(first), 0) << "with the work folder the path passes the longest path";
  // The path has 2 + 254 + 4 = 260 characters, more than the 256 of the name field, so
  // write_block_file returns before it opens a file.
  EXPECT_NE(define(second), 0) << "\"0/\" + 254 characters + \".DF3\" pass a file name of the engine";
  EXPECT_TRUE(std::filesystem::is_empty(work("0"))) << "nothing written under a cut name";
  EXPECT_NE(trace_.take().find("block file name is too long"), std::string::npos);
  // A failed write only sets the status; DXFIN_BLOCK_END still restores the counters and closes
  // the block.
  EXPECT_EQ(DXF.in_block, 0) << "the read goes on after the blocks";
}

}  // namespace
