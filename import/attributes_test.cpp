#include "import/attributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/testing/fresh_text_store.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "dwgread/attributes.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "dwgread/reader_settings.h"
#include "dwgread/testing/dxf_groups.h"
#include "import/blocks.h"
#include "dwgread/testing/walk_driver.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/fakes/upcall_fakes.h"
#include "import/testing/attribute_values.h"
#include "import/testing/read_fixture.h"

namespace {

using Attributes = std::map<std::string, std::string>;

std::string attributes_drawing(const std::string& entities) {
  return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                 {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "2"}, {10, "0"}, {20, "0"}, {30, "0"},
                 {3, "B"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
                 {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
         entities + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

std::string attrib(const std::string& tag, const std::string& value, const std::string& flags = "0") {
  return groups({{0, "ATTRIB"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "0.5"}, {1, value}, {2, tag},
                 {70, flags}});
}

std::string insert(const std::string& attribs) {
  return groups({{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "B"}, {10, "5"}, {20, "5"}, {30, "0"}}) + attribs +
         groups({{0, "SEQEND"}, {8, "0"}});
}

// A visible attribute, an invisible one and one of one blank.
const std::string kThree = insert(attrib("A", "x") + attrib("B", "hidden", "1") + attrib("C", " "));

int32_t symbols() { return XJCONT.highest[kSymbol - 1]; }

bool removed(int32_t symbol) {
  GSTSTR(symbol);
  return XJTEXT.rec.word(symbol_word::kCode) == 0;
}

class ReferenceAttributes : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    start_fresh_text_store();
    extra_data_state = ExtraDataState{};
    import_upcall_fakes.empty_block_mode = 0;
  }
  void TearDown() override {
    import_upcall_fakes.empty_block_mode = 0;
    DXFDEFS.paper_space = 0;
    free_attribute_tags();
    ImportReadTest::TearDown();
    free_text_store();
  }

  // Walks the drawing as the import does and, in place of the reference
  // builder, makes a reference symbol for each INSERT and reads its
  // attributes; empty marks each insert's block as found empty.
  void read_references(const std::string& entities, int32_t empty = 0) {
    ASSERT_EQ(init(), 0);
    // As the settings file would give them for this read.
    dxfin_settings.create_text_from_attribs = 1;
    dxfin_settings.create_ngas_from_attribs = ngas;
    ASSERT_EQ(open(tmp_.write("refs.dxf", attributes_drawing(entities))), 0);
    ASSERT_EQ(read_header_and_tables(), 0);
    DXF.attrib_ngas = dxfin_settings.create_ngas_from_attribs;
    int32_t status = 0, item = 0, slot = 0, error = 0;
    next_block_definition(status);
    for (int guard = 0; guard < 1000; ++guard) {
      dxfin_next_item(item, slot, error);
      if (item == ITYPE_ENDSEC || item == ITYPE_EOF) break;
      if (item != ITYPE_INSERT) continue;
      double values[8], rotation = 0, about_x = 0, about_y = 0;
      int32_t columns, rows, layer, pen, ltype, weight, flags = 0;
      dxfin_get_insert(values, rotation, about_x, about_y, columns, rows, layer, pen, ltype, weight, flags, status);
      FixedText<256> name("B|");
      double s = 1, a = 0;
      int32_t n = 0, zero = 0;
      XJSS3(n, name, values[0], values[1], values[2], s, s, s, a, a, a, zero, zero);
      references.push_back(n);
      if ((flags & 1) == 0) continue;
      staged_insert.empty_block = empty;
      int32_t ierr = -1;
      READ_NGAS(n, ierr);
      EXPECT_EQ(ierr, 0);
    }
  }
  std::vector<int32_t> references;
  int32_t ngas = 1;  // "CreateNGAsFromAttribs"
};

// The two switches: attributes become attributes of the reference with
// "CreateNGAsFromAttribs", texts with an attribute display mode above 0;
// an invisible attribute and one of one blank make no text.
TEST_F(ReferenceAttributes, TheSwitchesDecideBetweenAttributesAndTexts) {
  struct Case {
    int32_t ngas, mode;
    bool attributes;
    int32_t texts;
  } cases[] = {{1, 1, true, 1}, {1, 0, true, 0}, {0, 1, false, 1}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ngas << c.mode);
    start_empty_database();
    start_fresh_text_store();
    free_attribute_tags();
    end_kit_session();
    references.clear();
    ngas = c.ngas;
    DXF.attrib_text_mode = c.mode;
    read_references(kThree);
    ASSERT_EQ(references.size(), 1u);
    const Attributes all{{"A", "x"}, {"B", "hidden"}, {"C", " "}};
    EXPECT_EQ(attributes_of(kSymbol, references[0]), c.attributes ? all : Attributes{});
    EXPECT_EQ(symbols() - references[0], c.texts);
  }
}

// Inside the definition of a model-space block the attributes are not
// attached (the block's symbols are dropped at its end); inside a
// paper-space block they are.
TEST_F(ReferenceAttributes, OnlyPaperSpaceBlocksKeepTheirReferencesAttributes) {
  DXF.in_block = 1;
  read_references(insert(attrib("A", "x")));
  EXPECT_EQ(attributes_of(kSymbol, references.at(0)), Attributes{});
  EXPECT_EQ(XJNGNM.name(1).str(), "A") << "the key is known all the same";
  DXFDEFS.paper_space = 1;
  end_kit_session();
  references.clear();
  read_references(insert(attrib("A", "y")));
  EXPECT_EQ(attributes_of(kSymbol, references.at(0)), (Attributes{{"A", "y"}}));
}

// The reference of an empty block goes unless the mode keeps references
// that carry attributes ("DelEmptyBlocks" other than 1 and 2).
TEST_F(ReferenceAttributes, TheReferenceOfAnEmptyBlockGoesUnlessItsAttributesKeepIt) {
  struct Case {
    int32_t mode, ngas;
    bool kept;
  } cases[] = {{0, 1, false}, {2, 1, false}, {1, 1, true}, {1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.ngas);
    end_kit_session();
    free_attribute_tags();
    references.clear();
    import_upcall_fakes.empty_block_mode = c.mode;
    ngas = c.ngas;
    DXF.attrib_text_mode = 1;
    read_references(insert(attrib("A", "x")), 1);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(removed(references[0]), !c.kept);
  }
  // A block that is not empty keeps its reference whatever the mode.
  end_kit_session();
  references.clear();
  import_upcall_fakes.empty_block_mode = 0;
  read_references(insert(attrib("A", "x")), 0);
  EXPECT_FALSE(removed(references.at(0)));
}

// Whole reads through the reference builder.
class ReadAttributes : public ImportReadTest {
 protected:
  void SetUp() override {
    ImportReadTest::SetUp();
    import_upcall_fakes = ImportUpcallFakes{};
    DXFDEFS = DxfDefsBlock{};
  }
  void TearDown() override {
    import_upcall_fakes = ImportUpcallFakes{};
    ImportReadTest::TearDown();
  }
  // The reader's settings file with "CreateNGAsFromAttribs" as given.
  void attributes_setting(int32_t value) {
    std::string ini = tmp_.read("program/dxf6.ini");
    const std::string key = "CreateNGAsFromAttribs=";
    const size_t at = ini.find(key);
    ASSERT_NE(at, std::string::npos);
    ini.replace(at + key.size(), 1, std::to_string(value));
    tmp_.write("program/dxf6.ini", ini);
  }
  // A drawing of the attribute display mode given with block "B" (a line)
  // and the empty block "E".
  int32_t read(int32_t attmode, const std::string& entities) {
    const std::string header = groups({{9, "$ATTMODE"}, {70, std::to_string(attmode)}});
    const std::string blocks =
        groups({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "B"},
                {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
                {0, "ENDBLK"}, {8, "0"}, {0, "BLOCK"}, {8, "0"}, {2, "E"}, {70, "0"}, {10, "0"}, {20, "0"},
                {30, "0"}, {3, "E"}, {0, "ENDBLK"}, {8, "0"}});
    return read_text("attributes.dxf", dxf_drawing(header, "", blocks, entities));
  }
  static std::string insert_of(const char* block, const std::string& attribs) {
    return groups({{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, block}, {10, "5"}, {20, "5"}, {30, "0"}}) + attribs +
           groups({{0, "SEQEND"}, {8, "0"}});
  }
  // The live symbols: reference symbols and texts.
  static void live_symbols(std::vector<int32_t>& references, int32_t& texts) {
    texts = 0;
    for (int32_t n = 1; n <= symbols(); ++n) {
      GSTSTR(n);
      const int32_t code = XJTEXT.rec.word(symbol_word::kCode);
      if (code == kCodeInsert) references.push_back(n);
      else if (code > 0) ++texts;
    }
  }
};

// Without "CreateNGAsFromAttribs" and with attribute display mode 0 a
// reference carries no attributes and no text is made of them; with both
// it carries all and a text is made of each visible value.
TEST_F(ReadAttributes, TheSettingsLeaveReferencesWithoutAttributesOrTexts) {
  struct Case {
    int32_t ngas, attmode;
    size_t attributes;
    int32_t texts;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ngas << c.attmode);
    attributes_setting(c.ngas);
    ASSERT_EQ(read(c.attmode, insert_of("B", attrib("A", "x") + attrib("B", "hidden", "1") + attrib("C", " "))), 0);
    std::vector<int32_t> refs;
    int32_t texts = 0;
    live_symbols(refs, texts);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(attributes_of(kSymbol, refs[0]).size(), c.attributes);
    EXPECT_EQ(texts, c.texts);
  }
}

// The reference of an empty block that carries attributes is removed with
// "DelEmptyBlocks" 1 or 2 and kept otherwise; a block with content keeps its
// reference.
TEST_F(ReadAttributes, TheReferenceOfAnEmptyBlockFollowsDelEmptyBlocks) {
  struct Case {
    int32_t mode;  // the empty-block mode of "DelEmptyBlocks" 1, 2, 0
    size_t references;
  } cases[] = {{0, 1}, {2, 1}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    import_upcall_fakes.empty_block_mode = c.mode;
    ASSERT_EQ(read(1, insert_of("E", attrib("A", "x")) + insert_of("B", attrib("A", "y"))), 0);
    std::vector<int32_t> refs;
    int32_t texts = 0;
    live_symbols(refs, texts);
    ASSERT_EQ(refs.size(), c.references);
    EXPECT_EQ(attributes_of(kSymbol, refs.back()), (Attributes{{"A", "y"}}));
    if (c.references == 2) {
      EXPECT_EQ(attributes_of(kSymbol, refs[0]), (Attributes{{"A", "x"}}));
    }
  }
}

// A real drawing's array insert: one reference per cell, and only the last
// carries the three attributes.
TEST_F(ReadAttributes, TheCorpusArrayInsertGivesItsAttributesToTheLastCell) {
  put_cstring(1, corpus_file("dxf/ezdxf__multi_insert_with_attribs.dxf").c_str());
  int32_t status = 0, options = 0x30, error = 0;
  XJRDXF(status, options, error);
  ASSERT_EQ(error, 0);
  std::vector<int32_t> refs;
  int32_t texts = 0;
  live_symbols(refs, texts);
  ASSERT_GT(refs.size(), 1u);
  for (size_t i = 0; i + 1 < refs.size(); ++i) EXPECT_EQ(attributes_of(kSymbol, refs[i]), Attributes{}) << i;
  EXPECT_EQ(attributes_of(kSymbol, refs.back()),
            (Attributes{{"NAME", "Flag"}, {"XPOS", "x = 0.000"}, {"YPOS", "y = 0.000"}}));
}

// The two forms of a real drawing give their references the same
// attributes.
TEST_F(ReadAttributes, TheFormsOfADrawingGiveTheSameAttributes) {
  for (const char* version : {"AC1015", "AC1018", "AC1032"}) {
    SCOPED_TRACE(version);
    std::vector<std::vector<std::string>> forms;
    for (const std::string& file : {std::string("dwg/acadsharp__sample_") + version + ".dwg",
                                    std::string("dxf/acadsharp__sample_") + version + "_ascii.dxf"}) {
      put_cstring(1, corpus_file(file).c_str());
      int32_t status = 0, options = 0x30, error = 0;
      XJRDXF(status, options, error);
      ASSERT_EQ(error, 0) << file;
      std::vector<int32_t> refs;
      int32_t texts = 0;
      live_symbols(refs, texts);
      std::vector<std::string> all;
      for (int32_t n : refs)
        for (const auto& [key, value] : attributes_of(kSymbol, n)) all.push_back(key + "=" + value);
      std::sort(all.begin(), all.end());
      forms.push_back(all);
    }
    for (const char* expected : {"ATTINFO=17", "PRESET_ATT=hello", "VERIFY_ATT=bla bla"})
      EXPECT_NE(std::find(forms[0].begin(), forms[0].end(), expected), forms[0].end()) << expected;
    EXPECT_EQ(forms[0], forms[1]);
  }
}

TEST_F(ReferenceAttributes, AnEntityHasAttributesWhileItsChainHoldsOne) {
  int32_t kind = kLine, n = 4, key = 1, value = 9, has = -1;
  ELEM_HAS_NGAS(kind, n, has);
  EXPECT_EQ(has, 0);
  IPUTNGA(kind, n, key, value);
  ELEM_HAS_NGAS(kind, n, has);
  EXPECT_EQ(has, 1);
  DELETE_NGAS(kind, n);
  ELEM_HAS_NGAS(kind, n, has);
  EXPECT_EQ(has, 0);
}

}  // namespace
