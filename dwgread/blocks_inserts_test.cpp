// The block table and the INSERT reader: stored names and block-file names,
// paper-space blocks, the converter's clip frame, arrays with attributes, and
// the hand-over of block-file names.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/upcalls.h"
#include "dwgread/block_table.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/inserts.h"
#include "dwgread/reader_settings.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

// Checks the block table, block-file names and INSERT reader in two ways. Some tests fill the
// table directly through add_block_record; the others write a small DXF text, or take a corpus
// drawing, open it through the fixture and walk to the first INSERT. The expectations then look at
// the shared state the readers leave behind: block_table, staged_insert, current_props and the log
// of the faked drawing calls. Because that state is global, the direct tests empty the table
// before they add to it.
std::string blocks_drawing(const std::string& tables, const std::string& blocks, const std::string& entities) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION",
                   "2", "TABLES"}) +
         tables + dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "BLOCKS"}) + blocks +
         dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) + entities +
         dxf_text({"0", "ENDSEC", "0", "EOF"});
}

// The block holds one LINE from 0,0 to 1,0, so it has content to draw; x and y set its base point,
// and z stays 0.
std::string block(const char* name, const char* x = "0", const char* y = "0") {
  return dxf_text({"0", "BLOCK", "8", "0", "2", name, "70", "0", "10", x, "20", y, "30", "0", "3", name}) +
         dxf_text({"0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0"}) +
         dxf_text({"0", "ENDBLK", "8", "0"});
}

std::string df3_of(int32_t block) {
  // Room for the 256 characters get_df3_name may write, plus the NUL.
  char name[257] = {};
  // status starts at -1, so the check below proves that the call set it.
  int32_t len = 0, item = ITYPE_INSERT, status = -1;
  get_df3_name(name, len, item, block, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(size_t(len), std::string(name).size());
  return name;
}

class BlocksInserts : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  // Opens the drawing and reads its header, tables and block table.
  void read(const std::string& text) { read_path(tmp_.write("blocks.dxf", text)); }
  // A failed ASSERT leaves only this helper, not the calling test, so later failures in a test may
  // stem from an opening that failed here.
  void read_path(const std::string& path) {
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(open(path), 0) << trace_.take();
    ASSERT_EQ(read_header_and_tables(), 0);
  }
  // Walks to the first INSERT: its reader's result (the walk's own skip
  // hides it), or 0 when none is met.
  int32_t first_insert(int32_t& slot) {
    int32_t status = 0;
    next_block_definition(status);
    // The bound ends the walk when neither an INSERT nor the section's end turns up; the result is
    // then 0 as well.
    for (int i = 0; i < 1000; ++i) {
      int32_t item = 0, error = 0;
      next_kit_entity(item);
      if (item == ITYPE_ENDSEC) return 0;
      if (item == ITYPE_INSERT) return read_insert(slot, error);
    }
    return 0;
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    // Joins both names as "stored|file", so one comparison checks a whole record.
    for (const BlockRecord& r : block_table()) out.push_back(r.name + "|" + r.df3);
    return out;
  }
};

// The order of the names matters: "A.B" claims the file name "a b" first, and "A B" has to give
// way with a number.
TEST_F(BlocksInserts, StoredNamesAndBlockFileNames) {
  free_block_records();
  const std::string long_name(255, 'q');
  // "LPT0" and "COM5" lie just outside the device ranges, "lpt1" and "Com4" just inside them.
  for (const char* n : {"con", "LPT0", "COM5", "lpt1", "Com4", "A.B", "A B", "x~Y", "AUX.", "\\U+00e4b"}) {
    std::string name = n;
    ASSERT_FALSE(add_block_record(name, 0));
  }
  std::string name = long_name;
  ASSERT_FALSE(add_block_record(name, 0));
  const auto got = names();
  // Ten names from the list and the long one.
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(got[0], "con|con$X$");
  EXPECT_EQ(got[1], "lpt0|lpt0");
  EXPECT_EQ(got[2], "com5|com5");
  EXPECT_EQ(got[3], "lpt1|lpt1$X$");
  EXPECT_EQ(got[4], "com4|com4$X$");
  EXPECT_EQ(got[5], "a.b|a b");
  EXPECT_EQ(got[6], "a b|a b0000");
  EXPECT_EQ(got[7], "x_tilde_y|x_tilde_y");
  // A trailing full stop leaves a trailing blank, which goes: a device name.
  EXPECT_EQ(got[8], "aux.|aux$X$");
  // The escape of a DWG name keeps its letter in the file name.
  EXPECT_EQ(got[9], "\\u+00e4b|u00e4b");
  EXPECT_EQ(block_table()[10].name, long_name);
  // The stored name keeps its 255 characters, while the file name is cut to the first 250.
  EXPECT_EQ(block_table()[10].df3, std::string(250, 'q'));
  // Each name keeps its file name; names are found without regard to case.
  EXPECT_EQ(df3_of(6), "a b0000");
  EXPECT_EQ(find_block_by_name("A.B"), 5);
  EXPECT_EQ(find_block_by_name("nothing"), -1);
}

// Follows one table of four records through numbering, lookup by handle, paper-space detection,
// refusal and state changes. Later steps depend on the positions the earlier ones produced.
TEST_F(BlocksInserts, AnonymousBlocksAreNumberedAndOverlongNamesRefused) {
  free_block_records();
  std::string dim = "*D", table = "*t", paper = "*Paper_Space12", other = "*Paper_SpaceX";
  ASSERT_FALSE(add_block_record(dim, 0x20));
  // As the second record this becomes "*t2"; the next two become "*paper_space123" and
  // "*paper_spacex4".
  ASSERT_FALSE(add_block_record(table, 0x21));
  ASSERT_FALSE(add_block_record(paper, 0x22));
  ASSERT_FALSE(add_block_record(other, 0x23));
  EXPECT_EQ(dim, "*d1");
  EXPECT_EQ(block_table()[0].df3, "Xd1");
  EXPECT_EQ(block_table()[0].dimension, 1);
  EXPECT_EQ(block_table()[1].dimension, 1);
  EXPECT_EQ(block_table()[2].dimension, 0);
  // An INSERT of an anonymous block takes the numbered name of the record
  // with its handle.
  std::string insert_name = "*T";
  int32_t error = 0, added = 0;
  // The name "*T" alone would match nothing; handle 0x21 leads to record 1 and its name "*t2", and
  // no record is added.
  EXPECT_EQ(find_or_add_insert_block(insert_name, 0x21, error, added), 1);
  EXPECT_EQ(added, 0);
  std::string fresh = "door";
  // Four records exist, so the added one gets index 4.
  EXPECT_EQ(find_or_add_insert_block(fresh, 0x99, error, added), 4);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(block_table()[4].state, kBlockListed);
  // By handle: the record's name unless the caller holds a short one.
  std::string by_handle, kept = "short";
  // An empty name is filled from the record, whereas "short", with its 5 characters, is left alone
  // below.
  EXPECT_EQ(find_block_by_handle(0x21, by_handle), 1);
  EXPECT_EQ(by_handle, "*t2");
  EXPECT_EQ(find_block_by_handle(0x21, kept), 1);
  EXPECT_EQ(kept, "short");
  EXPECT_EQ(find_block_by_handle(0x77, kept), -1);
  // Paper-space blocks as the block builder sees them.
  int32_t flag = -1, status = -1;
  for (int32_t n : {2, 3}) {
    int32_t index = n;
    dxfin_block_start(index, flag, status);
    // Record 2 has the digits 123 after "paper_space" and counts as paper space; record 3 has "x4"
    // there, and the letter rules it out.
    EXPECT_EQ(flag, n == 2 ? 1 : 0) << get_cstring(1);
  }
  // The table holds five records, so 5 is the first index past the end.
  int32_t past = 5;
  dxfin_block_start(past, flag, status);
  EXPECT_EQ(past, -1);
  // A name that passes 255 characters after "_tilde_" is refused.
  std::string tilde = std::string(250, 'a') + "~";
  EXPECT_TRUE(add_block_record(tilde, 0));
  std::string insert_tilde = std::string(250, 'a') + "~";
  EXPECT_EQ(find_or_add_insert_block(insert_tilde, 0, error, added), -1);
  // error stays 0, because a refused name is not a failure of the read.
  EXPECT_EQ(error, 0);
  EXPECT_NE(trace_.take().find("block name too long"), std::string::npos);
  // The builder's states: -7 leaves the record, -3 marks it empty.
  int32_t b = 4, written = kBlockWritten, empty = kBlockEmpty;
  set_block_subdrawing(b, written);
  EXPECT_EQ(block_table_kind(4), kBlockListed);
  set_block_subdrawing(b, empty);
  EXPECT_EQ(block_table_kind(4), kBlockEmpty);
}

// Takes the same naming rules through a whole drawing, where names, handles and base points come
// from the file.
TEST_F(BlocksInserts, BlockTableOfADrawing) {
  read(blocks_drawing("", block("A.B", "2", "3") + block("A B") + block("con"), ""));
  int32_t status = -1;
  next_block_definition(status);
  EXPECT_EQ(status, 0);
  const auto got = names();
  // The three blocks of the text come first; at least two further records are expected after them.
  ASSERT_GE(got.size(), 5u);
  EXPECT_EQ(got[0], "a.b|a b");
  EXPECT_EQ(got[1], "a b|a b0000");
  EXPECT_EQ(got[2], "con|con$X$");
  // The base point comes from groups 10 and 20 of the BLOCK entity.
  EXPECT_EQ(block_table()[0].base[0], 2.0);
  EXPECT_EQ(block_table()[0].base[1], 3.0);
  EXPECT_NE(block_table()[0].handle, 0u);
  // An xref item hands over "Xref " and the current path.
  current_xref_path = "c:\\plans\\site.dwg";
  char name[257] = {};
  // Block 0 exists, but the item code is tested first, so the path is handed over and not the
  // block's file name.
  int32_t len = 0, item = ITYPE_XREF, b = 0;
  get_df3_name(name, len, item, b, status);
  EXPECT_STREQ(name, "Xref c:\\plans\\site.dwg");
  // "Xref " has 5 characters and the path 17, together 22.
  EXPECT_EQ(len, 22);
  free_reader_tables();
  EXPECT_TRUE(block_table().empty());
}

TEST_F(BlocksInserts, ConverterClipBoundaryBecomesAFrame) {
  const std::string tables =
      dxf_text({"0", "TABLE", "2", "APPID", "0", "APPID", "2", "BRANNIX", "70", "0", "0", "ENDTAB"});
  const std::string insert = dxf_text({"0", "INSERT", "8", "0", "2", "door", "10", "1", "20", "2", "30", "0", "1001",
                                       "BRANNIX", "1000", "XCLIP=2", "1000", "0,0", "1000", "10,5"});
  read(blocks_drawing(tables, block("door"), insert));
  int32_t slot = -1;
  EXPECT_EQ(first_insert(slot), 1);
  EXPECT_EQ(slot, 0);
  const auto& log = reader_fakes.log;
  // Two clip points are taken as opposite corners: 0,0 and 10,5 become a rectangle of four
  // corners, with the first repeated to close it.
  EXPECT_NE(std::find(log.begin(), log.end(), "DXFIN_LWPOLYLINE 6 1 (0,0) (0,5) (10,5) (10,0) (0,0)"), log.end());
  const auto& layers = reader_layers();
  EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](const ReaderLayer& l) { return l.name == "XCLIP_FRAMES"; }));
  // The insert's own layer is current again, and the clip flag is handed on.
  EXPECT_EQ(current_props.layer_name, "0");
  double values[8];
  double rotation, ax, ay;
  int32_t columns, rows, layer, pen, ltype, weight, flags = 0, status = -1;
  dxfin_get_insert(values, rotation, ax, ay, columns, rows, layer, pen, ltype, weight, flags, status);
  // The converter's data count as the viewer's own (32).
  EXPECT_EQ(flags, 64 + 32);
  EXPECT_EQ(values[0], 1.0);
  EXPECT_EQ(values[1], 2.0);
}

// The data announce two billion vertices but hold three. The frame must follow the points present,
// so the log shows those three and the first one again.
TEST_F(BlocksInserts, ClipVertexCountIsBoundedByTheValuesPresent) {
  const std::string tables =
      dxf_text({"0", "TABLE", "2", "APPID", "0", "APPID", "2", "BRANNIX", "70", "0", "0", "ENDTAB"});
  const std::string insert =
      dxf_text({"0", "INSERT", "8", "0", "2", "door", "10", "0", "20", "0", "30", "0", "1001", "BRANNIX", "1000",
                "XCLIP=2000000000", "1000", "0,0", "1000", "4,0", "1000", "4,4"});
  read(blocks_drawing(tables, block("door"), insert));
  int32_t slot = -1;
  EXPECT_EQ(first_insert(slot), 1);
  const auto& log = reader_fakes.log;
  EXPECT_NE(std::find(log.begin(), log.end(), "DXFIN_LWPOLYLINE 6 1 (0,0) (4,0) (4,4) (0,0)"), log.end());
}

// The same drawing is read twice, and the setting alone decides whether an INSERT of a paper-space
// block is taken (1) or passed over (2).
TEST_F(BlocksInserts, PaperSpaceInsertsFollowTheSetting) {
  const std::string insert = dxf_text({"0", "INSERT", "8", "0", "2", "*Paper_Space0", "10", "0", "20", "0", "30", "0"});
  for (int32_t wanted : {1, 0}) {
    read(blocks_drawing("", block("*Paper_Space0"), insert));
    // Assigned after the drawing is read but before the walk reaches the INSERT.
    dxfin_settings.paper_space_entities = wanted;
    int32_t slot = -1;
    EXPECT_EQ(first_insert(slot), wanted == 1 ? 1 : 2);
  }
}

TEST_F(BlocksInserts, EmptyBlocksAndScales) {
  const std::string insert = dxf_text({"0", "INSERT", "8", "0", "2", "door", "10", "3", "20", "4", "30", "0", "41",
                                       "1e30", "42", "2", "43", "1e25", "50", "90"});
  read(blocks_drawing("", block("door", "1", "1"), insert));
  int32_t status = 0;
  next_block_definition(status);
  int32_t b = 0, empty = kBlockEmpty;
  // The block has to be marked empty between next_block_definition and the INSERT. first_insert
  // leaves no room for that, so the walk is written out here.
  set_block_subdrawing(b, empty);
  int32_t slot = -1, item = 0, error = 0;
  do next_kit_entity(item);
  while (item != ITYPE_INSERT && item != ITYPE_ENDSEC);
  ASSERT_EQ(item, ITYPE_INSERT);
  // The reader reports the empty block with -3, yet scale and rotation are staged all the same, as
  // the checks below show.
  EXPECT_EQ(read_insert(slot, error), -3);
  // Huge scales: X becomes 1, Y and Z follow X unless they are sound.
  EXPECT_EQ(staged_insert.scale[0], 1.0);
  // Y came as 2 and stays; X came as 1e30 and Z as 1e25, and both end as 1.
  EXPECT_EQ(staged_insert.scale[1], 2.0);
  EXPECT_EQ(staged_insert.scale[2], 1.0);
  EXPECT_EQ(staged_insert.rotation, 90.0);
}

// With the extrusion 0,0,-1 the DXF arbitrary axis rule turns the X axis to -1,0,0 and leaves Y as
// it is, so the point 2,3,0 lies at -2,3,0 in world coordinates.
TEST_F(BlocksInserts, ExtrudedInsertIsPlacedInWorldCoordinates) {
  const std::string insert = dxf_text({"0", "INSERT", "8", "0", "2", "door", "10", "2", "20", "3", "30", "0", "50",
                                       "30", "210", "0", "220", "0", "230", "-1"});
  read(blocks_drawing("", block("door"), insert));
  int32_t slot = -1;
  ASSERT_EQ(first_insert(slot), 1);
  EXPECT_NEAR(staged_insert.point[0], -2.0, 1e-12);
  EXPECT_NEAR(staged_insert.point[1], 3.0, 1e-12);
  EXPECT_NEAR(staged_insert.point[2], 0.0, 1e-12);
  // The flipped direction has to show as a turn about X or Y; the test leaves open which of the
  // two carries it.
  EXPECT_TRUE(staged_insert.about_x != 0 || staged_insert.about_y != 0);
}

TEST_F(BlocksInserts, ArrayWithAttributesFromTheCorpus) {
  read_path(corpus_file("dxf/ezdxf__multi_insert_with_attribs.dxf"));
  int32_t slot = -1;
  ASSERT_EQ(first_insert(slot), 1);
  EXPECT_EQ(block_table()[size_t(slot)].name, "flag");
  double values[8];
  double rotation, ax, ay;
  int32_t columns, rows, layer, pen, ltype, weight, flags = 0, status = -1;
  dxfin_get_insert(values, rotation, ax, ay, columns, rows, layer, pen, ltype, weight, flags, status);
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(values[6], 10.0);
  EXPECT_EQ(values[7], 10.0);
  EXPECT_EQ(rotation, 15.0);
  // Masked, so other flag bits may be set without failing the test.
  EXPECT_EQ(flags & 1, 1);
  // The first attribute is now in the walk's buffer.
  ASSERT_NE(current_entity(), nullptr);
  EXPECT_EQ(current_entity()->kind, dwgkit::Kind::Attrib);
}

// Works on the staged state alone, without a drawing: values are set, saved, overwritten and
// restored.
TEST_F(BlocksInserts, InsertStateSurvivesReadingAttributesAhead) {
  staged_insert.rotation = 30;
  staged_insert.about_x = 1;
  set_bylayer_colour(5);
  save_insert_state();
  // Overwritten with different values, so the checks fail if the restore does nothing.
  staged_insert.rotation = 0;
  staged_insert.about_x = 0;
  set_bylayer_colour(-1);
  restore_insert_state();
  EXPECT_EQ(staged_insert.rotation, 30.0);
  EXPECT_EQ(staged_insert.about_x, 1.0);
  // The colour set through set_bylayer_colour belongs to the saved state too: 5 comes back after
  // -1.
  EXPECT_EQ(get_staged_colour(), 5);
}

}  // namespace
