// The viewer's information blocks among the inserts: the field names of an
// application's extended data read from "_INFO_XDATA", and the blocks that a
// mark-up merge leaves out.
#include <gtest/gtest.h>

#include "dwgread/block_table.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "dwgread/reader_tables.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

// One attribute as group code and value pairs: the value stands under 1 and the tag under 2, the
// two groups that next_info_attrib reads back.
std::string attrib(const char* tag, const char* value) {
  return dxf_text({"0", "ATTRIB", "8", "0", "10", "0", "20", "0", "30", "0", "40", "1", "1", value, "2", tag, "70",
                   "0"});
}

// The insert has group 66 set to 1 even when attribs is empty. Its block has no entities, and
// read_insert answers -3 for an empty block whose insert announces no attributes.
std::string drawing(const std::string& app, const std::string& block_name, const std::string& attribs) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION",
                   "2", "TABLES", "0", "TABLE", "2", "APPID", "0", "APPID", "2", app.c_str(), "70", "0", "0",
                   "APPID", "2", "SURVEY", "70", "0", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS",
                   "0", "BLOCK", "8", "0", "2", block_name.c_str(), "70", "2", "10", "0", "20", "0", "30", "0", "3",
                   block_name.c_str(), "0", "ENDBLK", "8", "0", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                   "0", "INSERT", "8", "0", "66", "1", "2", block_name.c_str(), "10", "0", "20", "0", "30", "0"}) +
         attribs + dxf_text({"0", "SEQEND", "8", "0", "0", "ENDSEC", "0", "EOF"});
}

class InfoBlocks : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
  }
  // The INSERT reader's result for the drawing's one insert.
  int32_t insert_result(const std::string& text) {
    // The steps follow the reader's own order: file written, session started, drawing opened,
    // tables read, then the walk.
    const std::string path = tmp_.write("info.dxf", text);
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(open(path), 0) << trace_.take();
    EXPECT_EQ(read_header_and_tables(), 0);
    int32_t status = 0;
    next_block_definition(status);
    for (int i = 0; i < 100; ++i) {
      int32_t item = 0, slot = 0, error = 0;
      next_kit_entity(item);
      if (item == ITYPE_INSERT) return read_insert(slot, error);
      if (item == ITYPE_ENDSEC) break;
    }
    // -99 is none of the reader's results, so a walk that meets no insert cannot pass for a
    // skipped one.
    return -99;
  }
};

TEST_F(InfoBlocks, FieldNamesOfTheXdataBlock) {
  // "version = " is ten characters long and the format is read from the eleventh, which gives 7.
  const std::string attribs = attrib("APPNAME", "survey") + attrib("FORMAT", "version = 7") +
                              attrib("NUM_FIELDS", "3") + attrib("F1", "Owner") + attrib("F2", "Parcel");
  EXPECT_EQ(insert_result(drawing("MOSK5", "_INFO_XDATA", attribs)), 2);
  EXPECT_EQ(info_xdata.app_name, "survey");
  EXPECT_EQ(info_xdata.format, 7);
  // A third name is missing: it is numbered.
  EXPECT_EQ(info_xdata.fields, (std::vector<std::string>{"Owner", "Parcel", "Field 2"}));
  // The attribute says "survey" and the table "SURVEY", so a handle here also shows that the
  // lookup ignores letter case.
  EXPECT_NE(info_xdata.app_handle, 0u);
}

TEST_F(InfoBlocks, WithoutTheMosk5MarkTheBlockIsAnInsertLikeAnyOther) {
  EXPECT_EQ(insert_result(drawing("OTHER", "_INFO_XDATA", attrib("APPNAME", "survey"))), 1);
  EXPECT_TRUE(info_xdata.app_name.empty());
}

TEST_F(InfoBlocks, MarkupMergeLeavesOutTheViewersBlocks) {
  // The lower-case name checks that the comparison ignores case.
  for (const char* name : {"_INFO_MARKUP_EDITS", "_info_qa_attribs", "_INFO_MEASURE_EDITS"}) {
    reader_fakes.markup_import = 1;
    EXPECT_EQ(insert_result(drawing("OTHER", name, "")), 2) << name;
    reader_fakes.markup_import = 0;
    // The same drawing read without the merge gives an ordinary insert, so the 2 above comes from
    // the merge setting and not from the block.
    EXPECT_EQ(insert_result(drawing("OTHER", name, "")), 1) << name;
  }
}

}  // namespace
