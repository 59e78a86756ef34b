// Block references of a read: reference symbols named by their block files,
// array cells, insert scales, the QA symbol names, a block inserting itself,
// dimension blocks and the clip boundary on the last cell.
#include "import/references.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <string>
#include <vector>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "database/upcalls.h"
#include "dwgread/block_table.h"
#include "dwgread/dimensions.h"
#include "dwgread/entity_props.h"
#include "dwgread/inserts.h"
#include "dwgread/testing/dxf_groups.h"
#include "files/upcalls.h"
#include "import/blocks.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/fakes/upcall_fakes.h"
#include "import/testing/attribute_values.h"
#include "import/testing/read_fixture.h"
#include "import/testing/reader_blocks.h"
#include "database/text_store.h"

namespace {

// A copy of the fields that the tests look at, since the record block holds one symbol at a time
// and the next load overwrites it.
struct Reference {
  std::string name;
  double x = 0, y = 0, scale = 0;
  int32_t kind_word = 0, clip_curve = 0, clip_id = 0;
};

// Every live reference symbol of the database, in number order.
std::vector<Reference> references() {
  std::vector<Reference> out;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    GSTSTR(n);
    const SymbolRecord& r = XJTEXT.rec;
    if (r.word(symbol_word::kCode) != kCodeInsert) continue;
    Reference ref;
    ref.x = r.dbl(symbol_word::kInsertion);
    ref.y = r.dbl(symbol_word::kInsertion + 2);
    // STORE_REFSYM_INSERT_SCALE keeps 1 over the insert's scale in this slot. The kPoint2 word
    // read below gets 40000000 plus the curve number when a clip boundary is entered.
    ref.scale = r.dbl(symbol_word::kSpare40);
    ref.kind_word = r.word(symbol_word::kKindWord);
    ref.clip_curve = r.word(symbol_word::kClipCurve);
    ref.clip_id = r.word(symbol_word::kPoint2);
    int32_t length = 0, offset = 0, page = r.word(symbol_word::kTextPage);
    int32_t ref_word = r.word(symbol_word::kTextRef);
    // The reference word is split into the name's length and its offset on the text page; the text
    // buffer can hold more than the name, so it is cut to that length.
    UPLPST(ref_word, length, offset);
    GETTEX(length, page, offset);
    ref.name = std::string(XJTMPC.stx.view().substr(0, size_t(length)));
    out.push_back(ref);
  }
  return out;
}

class References : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    import_upcall_fakes = ImportUpcallFakes{};
    DXFDEFS = DxfDefsBlock{};
    reader_fakes.drawing_slot = 0;
    int32_t mode = 2;  // an empty drawing, as a read starts it
    XJCLR(mode);
    free_block_records();
    int32_t error = 0;
    MAKE_DF3_SUBDIR(error);
    ASSERT_EQ(error, 0);
    // With this set, an insert counts as standing in the drawing itself and the check for a block
    // inserting itself is skipped; the test of that check sets it back to 0.
    DXF.entities_section = 1;
    staged_insert = StagedInsert{};
    current_props = CurrentProps{};
  }
  void TearDown() override {
    free_block_records();
    staged_insert = StagedInsert{};
    ImportReadTest::TearDown();
  }
  static int32_t insert(int32_t block) {
    int32_t status = 0;
    DXFIN_INSERT(block, status);
    return status;
  }
};

TEST_F(References, AnArrayGivesOneSymbolPerCellAndOnlyTheLastIsClipped) {
  const int32_t block = add_reader_block("door");
  const int32_t frame = test_curve({test_point(0, 0), test_point(1, 0), test_point(1, 1)});
  DXF.last_kind = kCurve;  // the reader built the clip frame just before
  DXF.last_entity = frame;
  staged_insert.point[0] = 10;
  staged_insert.point[1] = 20;
  staged_insert.columns = 3;
  staged_insert.rows = 2;
  staged_insert.column_spacing = 5;
  staged_insert.row_spacing = 7;
  staged_insert.clip = 1;
  ASSERT_EQ(insert(block), 0);
  const std::vector<Reference> refs = references();
  ASSERT_EQ(refs.size(), 6u);
  // Columns are the outer loop and rows the inner one, so column i, row j lands at (10 + 5 * (i -
  // 1), 20 + 7 * (j - 1)), and the last symbol is column 3, row 2 at (20, 27).
  const double cells[6][2] = {{10, 20}, {10, 27}, {15, 20}, {15, 27}, {20, 20}, {20, 27}};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(refs[i].name, "0/DOOR|");
    EXPECT_DOUBLE_EQ(refs[i].x, cells[i][0]);
    EXPECT_DOUBLE_EQ(refs[i].y, cells[i][1]);
    // DXFIN_INSERT enters the clip curve after its loop over the cells, into the last symbol it
    // made; the curve is the last entity noted before the call.
    EXPECT_EQ(refs[i].clip_curve, i == 5 ? frame : 0);
    EXPECT_EQ(refs[i].clip_id, i == 5 ? 40000000 + frame : 0);
  }
  EXPECT_EQ(DXF.last_kind, kSymbol) << "attributes that follow belong to the last cell";
  EXPECT_EQ(DXF.last_entity, XJCONT.highest[kSymbol - 1]);
  EXPECT_EQ(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "LINPE1"), 1);
}

TEST_F(References, AnArraysGridTurnsWithTheInsertButIsNotScaled) {
  // Two columns 5 apart and two rows 7 apart at (10, 20), scaled by 3: the
  // cells step along the insert's own turned axes by the unscaled spacing.
  struct Case {
    // At 30 degrees a column step of 5 becomes (4.330, 2.5) and a row step of 7 becomes (-3.5,
    // 6.062), so column 2, row 2 lies at (10.830, 28.562).
    double rotation;
    double cells[4][2];  // column 1 row 1, column 1 row 2, column 2 row 1, column 2 row 2
  } cases[] = {
      {0, {{10, 20}, {10, 27}, {15, 20}, {15, 27}}},
      {90, {{10, 20}, {3, 20}, {10, 25}, {3, 25}}},
      {180, {{10, 20}, {10, 13}, {5, 20}, {5, 13}}},
      {30, {{10, 20}, {6.5, 26.062177826491}, {14.330127018922, 22.5}, {10.830127018922, 28.562177826491}}},
  };
  const int32_t block = add_reader_block("grid");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    // The cases share one database, so the references of the earlier ones are counted here and cut
    // off below.
    const size_t before = references().size();
    staged_insert = StagedInsert{};
    staged_insert.point[0] = 10;
    staged_insert.point[1] = 20;
    // Had the scale been applied to the grid, the steps would be 15 and 21 and not 5 and 7.
    staged_insert.scale[0] = staged_insert.scale[1] = staged_insert.scale[2] = 3;
    staged_insert.rotation = c.rotation;
    staged_insert.columns = staged_insert.rows = 2;
    staged_insert.column_spacing = 5;
    staged_insert.row_spacing = 7;
    ASSERT_EQ(insert(block), 0);
    std::vector<Reference> refs = references();
    ASSERT_EQ(refs.size(), before + 4);
    refs.erase(refs.begin(), refs.begin() + std::ptrdiff_t(before));
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(refs[i].x, c.cells[i][0], 1e-9) << "cell " << i;
      EXPECT_NEAR(refs[i].y, c.cells[i][1], 1e-9) << "cell " << i;
    }
  }
}

TEST_F(References, TheInsertScaleIsOneOverTheLargestSignedFactor) {
  struct Case {
    // The sign counts: for (-2, 1, 1) the largest factor is 1 and not 2, and for (-4, -2, -8) it
    // is -2, which gives -0.5.
    double sx, sy, sz, scale;
  } cases[] = {{-2, 1, 1, 1.0}, {2, 3, 0.5, 1.0 / 3}, {1, 1, 1, 1.0}, {-4, -2, -8, -0.5}};
  const int32_t block = add_reader_block("part");
  for (const Case& c : cases) {
    staged_insert.scale[0] = c.sx;
    staged_insert.scale[1] = c.sy;
    staged_insert.scale[2] = c.sz;
    ASSERT_EQ(insert(block), 0);
    EXPECT_DOUBLE_EQ(references().back().scale, c.scale) << c.sx << " " << c.sy << " " << c.sz;
  }
  // No scale to invert: the symbol keeps none.
  int32_t n = references().size() > 0 ? XJCONT.highest[kSymbol - 1] : 0;
  // A factor of 0 makes the call return before it loads the record, so the symbol still has the
  // -0.5 of the last case.
  double zero = 0.0;
  STORE_REFSYM_INSERT_SCALE(n, zero);
  EXPECT_DOUBLE_EQ(references().back().scale, -0.5);
}

TEST_F(References, NamesAreFolderBaseNameAndBarWithQaSymbolsShared) {
  // The rule needs at least six characters, of which the five before the last are QASYM.
  // 3/PARTQASYM7 fits and loses its folder as well, while 3/QASYM does not, as its five characters
  // before the last are /QASY. Upper case applies with or without the rule.
  struct Case {
    const char* path;
    bool qa_rule;
    const char* name;
  } cases[] = {{"0/door", true, "0/DOOR|"},         {"3/QASYM5", true, "QASYM8|"},
               {"3/PARTQASYM7", true, "QASYM8|"},   {"3/QASYM", true, "3/QASYM|"},
               {"QASYM8", true, "QASYM8|"},         {"3/PARTQASYM7", false, "3/PARTQASYM7|"}};
  for (const Case& c : cases) EXPECT_EQ(reference_name(c.path, c.qa_rule), c.name) << c.path;
}

// Each reference is named after its own block and the folder its block file
// lies in, in whatever order references name blocks and folders change.
TEST_F(References, EachReferenceTakesTheNameOfItsOwnBlockAndFolder) {
  // DXFIN_INSERT keeps the names it made under each block number. Coming back to door after window
  // must give door's name again, and door and Door are separate numbers whose file names have to
  // differ.
  const int32_t door = add_reader_block("door"), window = add_reader_block("win/dow"),
                other_door = add_reader_block("Door");
  for (int32_t block : {door, door, window, door, other_door}) EXPECT_EQ(insert(block), 0);
  const std::string folder(DXFDEFS.folder.view().substr(0, size_t(DXFDEFS.folder_length)));
  // Folder and length belong together, as the reference takes only that many characters of the
  // folder. The same block number must now give a new name, since the kept one was made from the
  // old folder.
  DXFDEFS.folder.assign("7/");
  DXFDEFS.folder_length = 2;
  EXPECT_EQ(insert(door), 0);
  DXFDEFS.folder.assign(folder);
  DXFDEFS.folder_length = static_cast<int32_t>(folder.size());
  EXPECT_EQ(insert(door), 0);
  std::vector<std::string> names;
  for (const Reference& r : references()) names.push_back(r.name);
  std::string f = folder;
  for (char& c : f) c = char(std::toupper(static_cast<unsigned char>(c)));
  // A block named as another but for its case has a file name of its own.
  EXPECT_EQ(names, (std::vector<std::string>{f + "DOOR|", f + "DOOR|", f + "WIN_DOW|", f + "DOOR|", f + "DOOR0000|",
                                             "7/DOOR|", f + "DOOR|"}));
}

TEST_F(References, ABlockInsertingItselfIsToldAndSkipped) {
  // A name that is made safe for its file is compared in that form.
  const int32_t other = add_reader_block("a/b");
  int32_t start = other, started = 0;
  // Set to 0 because an insert is compared with the open block only outside the entities section.
  DXF.entities_section = 0;
  DXFIN_BLOCK_START(start, started);
  ASSERT_EQ(started, 0);
  EXPECT_EQ(insert(other), 0);
  EXPECT_TRUE(references().empty());
  DXFIN_BLOCK_END(started);

  const int32_t block = add_reader_block("loop");
  int32_t status = 0, n = block;
  DXF.entities_section = 0;
  DXFIN_BLOCK_START(n, status);
  ASSERT_EQ(status, 0);
  test_point(0, 0);
  EXPECT_EQ(insert(block), 0);
  EXPECT_TRUE(references().empty());
  // The message carries the block's name as made safe for its file, which is also the form
  // compared on both sides.
  EXPECT_NE(trace_.take().find("Ignoring INSERT with same name as BLOCK containing it : loop"), std::string::npos);
  DXFIN_BLOCK_END(status);
  EXPECT_EQ(status, 0);
}

TEST_F(References, ADimensionBlockHasNoScaleAndKeepsItsNamesCase) {
  const int32_t block = add_reader_block("*d12");
  staged_dimension = StagedDimensionInsert{};
  staged_dimension.point[0] = 4;
  // Starting at 5 shows that the call itself sets the status to 0.
  int32_t item = block, status = 5;
  DXFIN_DIMENSION_BLOCK(item, status);
  EXPECT_EQ(status, 0);
  const std::vector<Reference> refs = references();
  ASSERT_EQ(refs.size(), 1u);
  // The dimension builder joins folder, file name and bar itself and does not go through
  // reference_name, so the case stays as the block table has it.
  EXPECT_EQ(refs[0].name, "0/" + block_table()[size_t(block)].df3 + "|");
  EXPECT_DOUBLE_EQ(refs[0].x, 4);
  EXPECT_EQ(refs[0].scale, 0.0) << "no insert scale";
  EXPECT_EQ(refs[0].kind_word, 0) << "never a mark-up reference";
}

TEST_F(References, MarkupReferencesAreMarkedOnlyWhileMarkupEditsAreRead) {
  const int32_t block = add_reader_block("_v_w_m4");
  markup_layer_index() = 0;  // the insert's layer
  import_upcall_fakes.viewer_block_kind = 1;
  import_upcall_fakes.viewer_block_number = 4;
  ASSERT_EQ(insert(block), 0);
  EXPECT_EQ(references().back().kind_word, 0) << "no mark-up edits are read";
  DXF.markup_edits = 1;
  ASSERT_EQ(insert(block), 0);
  EXPECT_EQ(references().back().kind_word, 1);
  // Two inserts but one call: without mark-up edits markup_mark returns before it classifies the
  // name. A block of kind 1 or 2 then has its number noted.
  EXPECT_EQ(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(),
                       "classify_viewer_block 0/_V_W_M4|"),
            1);
  EXPECT_EQ(std::count(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "note_markup_block_number 1 4"),
            1);
  // Put back so that the index no longer fits layer 0, on which the other tests' inserts are
  // staged.
  markup_layer_index() = -1;
}

// A whole drawing: the references come out of its blocks' files.
TEST_F(References, ADrawingsInsertsReferToTheBlockFilesWrittenForThem) {
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
  auto block = [&](const std::string& name, const std::string& entities) {
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n" + entities +
           "0\nENDBLK\n8\n0\n";
  };
  auto insert_of = [](const std::string& name) { return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n5\n20\n5\n30\n0\n"; };
  // LINES inserts itself, OUTER holds a reference to LINES, and NOTHING is empty. The drawing
  // itself has three inserts.
  const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
                           block("LINES", line + insert_of("LINES")) + block("NOTHING", "") + block("OUTER", insert_of("LINES")) +
                           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + insert_of("OUTER") + insert_of("NOTHING") +
                           insert_of("LINES") + "0\nENDSEC\n0\nEOF\n";
  ASSERT_EQ(read_text("plan.dxf", text), 0);
  const std::vector<Reference> refs = references();
  // The reference to LINES inside OUTER is not counted either, since it goes into the block's own
  // file and does not stay among the drawing's symbols.
  ASSERT_EQ(refs.size(), 2u) << "the empty block's insert was skipped";
  EXPECT_EQ(refs[0].name, "0/OUTER|");
  EXPECT_EQ(refs[1].name, "0/LINES|");
  // The block files are named in lower case where the reference names are in upper case, so
  // outer.DF3 belongs to 0/OUTER|.
  EXPECT_TRUE(std::filesystem::exists(tmp_.file("work/0/outer.DF3")));
  EXPECT_TRUE(std::filesystem::exists(tmp_.file("work/0/lines.DF3")));
  EXPECT_NE(trace_.take().find("Ignoring INSERT with same name as BLOCK containing it : lines"), std::string::npos);
}

// The extended data of an array insert: its hyperlink and its attributes
// reach the last cell only.
TEST_F(References, AnArraysHyperlinkAndExtendedDataGoToItsLastCell) {
  // Groups 70 and 71 of the insert ask for 3 columns and 2 rows, which makes the six symbols
  // expected below.
  const std::string text =
      groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
              {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"}, {70, "1"}, {0, "APPID"}, {2, "PE_URL"}, {70, "0"},
              {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "FLAG"},
              {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "FLAG"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"},
              {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"}, {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}, {0, "SECTION"},
              {2, "ENTITIES"}, {0, "INSERT"}, {8, "0"}, {2, "FLAG"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "3"},
              {71, "2"}, {44, "5"}, {45, "7"}, {1001, "PE_URL"}, {1000, "http://flag.example"}, {1002, "{"},
              {1000, "Flag"}, {1002, "}"}, {0, "ENDSEC"}, {0, "EOF"}});
  ASSERT_EQ(read_text("array.dxf", text), 0);
  std::vector<int32_t> refs;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    GSTSTR(n);
    if (XJTEXT.rec.word(symbol_word::kCode) == kCodeInsert) refs.push_back(n);
  }
  ASSERT_EQ(refs.size(), 6u);
  // One hyperlink for six cells: READ_XDATA runs once, after the loop, on the last symbol.
  ASSERT_EQ(hyperlink_count(), 1);
  int32_t first = 0, kind = 0, n = 0;
  GET_HYPER_ENT(first, kind, n);
  EXPECT_EQ(kind, kSymbol);
  EXPECT_EQ(n, refs.back());
  for (size_t i = 0; i + 1 < refs.size(); ++i) EXPECT_TRUE(attributes_of(kSymbol, refs[i]).empty()) << i;
  EXPECT_EQ(attributes_of(kSymbol, refs.back()).count("PE_URL"), 1u);
}

}  // namespace
