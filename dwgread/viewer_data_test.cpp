/*
 * These tests run read_markup_info_blocks on small DXF drawings built as text and check what it
 * hands on. The helpers below produce blocks and inserts, viewer_drawing wraps them in a whole
 * file, and the fixture's read() writes that file and calls the function. Results are then looked
 * up in three places: the size and dpi outputs, the global fakes that record calls and settings,
 * and qa_tags_read. The fakes live on between two reads of one test, so a test that reads twice
 * must account for what the first read left. The last test instead opens two sample files through
 * rwdg_open and compares their attributes.
 */
#include "dwgread/viewer_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dwgread/attributes.h"
#include "dwgread/kit_session.h"
#include "dwgread/testing/reader_fixture.h"
#include "files/fakes/files_upcall_fakes.h"

namespace {

using Attribs = std::vector<std::pair<const char*, const char*>>;

// Block flag 70 is 2, which in DXF says the block has attribute definitions, although none is
// written here; the values the tests care about sit on the inserts.
std::string empty_block(const char* name) {
  return dxf_text({"0", "BLOCK", "8", "0", "2", name, "70", "2", "10", "0", "20", "0", "30", "0", "3", name, "0",
                   "ENDBLK", "8", "0"});
}

// An INSERT with its attributes as the ATTRIB records that follow it. Group 66 announces those
// records and SEQEND closes them, so both are written only when there is at least one attribute;
// an empty list gives a plain insert.
std::string info_insert(const char* name, const Attribs& attribs) {
  std::string s = dxf_text({"0", "INSERT", "8", "0"});
  if (!attribs.empty()) s += dxf_text({"66", "1"});
  s += dxf_text({"2", name, "10", "0", "20", "0", "30", "0"});
  for (const auto& [tag, value] : attribs)
    s += dxf_text({"0", "ATTRIB", "8", "0", "10", "0", "20", "0", "30", "0", "40", "1", "1", value, "2", tag, "70",
                   "1"});
  if (!attribs.empty()) s += dxf_text({"0", "SEQEND", "8", "0"});
  return s;
}

// Both arguments may be empty strings. The closing LINE is added in each case, so the ENTITIES
// section holds at least one entity even then.
std::string viewer_drawing(const std::string& blocks, const std::string& entities) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION", "2",
                   "BLOCKS"}) +
         blocks + dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) + entities +
         dxf_text({"0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0", "0",
                   "ENDSEC", "0", "EOF"});
}

class ViewerData : public ReaderTest {
 protected:
  // The two file-level fakes are globals, so they are replaced with fresh ones here; otherwise
  // settings from an earlier test would show up in this one.
  void SetUp() override {
    ReaderTest::SetUp();
    g_markup_fakes_for_files = MarkupFakesForFiles{};
    g_inquiry_fakes_for_files = InquiryFakesForFiles{};
    begin_kit_session();
  }
  // The outputs are set to -1 before the call, so a test can tell a 0 written by the function from
  // a value it left alone. Each call overwrites the same edits.dxf.
  int32_t read(const std::string& text) {
    const std::string path = tmp_.write("edits.dxf", text);
    width = height = dpi = -1;
    return read_markup_info_blocks(path, width, height, dpi);
  }
  // Compares whole log lines, so a call logged with an argument has to be asked for with it, as in
  // "READ_QA_TAGS_FROM_DWG 3".
  bool logged(const std::string& line) const {
    return std::find(reader_fakes.log.begin(), reader_fakes.log.end(), line) != reader_fakes.log.end();
  }
  int32_t width = -1, height = -1, dpi = -1;
};

// The tags mix upper and lower case and end with one that has no setting, so matching must ignore
// case and skip unknown tags.
const Attribs kMarkupEdits = {{"iw", "1024"},       {"IH", "768"},       {"dpi", "150"},      {"nextqanum", "17"},
                              {"incrqanum", "5"},   {"num_pages", "3"},  {"cur_page", "2"},   {"alpha_qanum", "1"},
                              {"qanextalpha", "B7"}, {"unknown", "9"}};

TEST_F(ViewerData, AllThreeBlocksReachTheirSettings) {
  // Block and insert names differ in case on purpose. The insert of "other" comes first with iw 1,
  // so a width of 1024 proves that its attributes were not taken.
  const std::string blocks = empty_block("_INFO_MARKUP_EDITS") + empty_block("_INFO_QA_ATTRIBS") +
                             empty_block("_info_measure_edits") + empty_block("other");
  // NUM announces three tags; "1" to "3" name them and "D1" and "D3" give default values. "X2" and
  // a bare "D" fit neither pattern and must leave no trace.
  const Attribs qa = {{"VER", "2"},     {"NUM", "3"},        {"ATTRIBSGROUPNAME", "Checks"},
                      {"DIMTAG", "dim"}, {"PLUSTOL", "Upper"}, {"1", "Part"},
                      {"D1", "P-100"},  {"2", "DIM"},        {"3", "upper"},
                      {"D3", "0.1"},    {"X2", "ignored"},   {"D", "ignored"}};
  const Attribs measure = {{"user_scale", "2.5"}, {"flg_dimlfac", "1"}, {"flg_labels", "0"}, {"system", "2"},
                           {"units_len", "3"},    {"units_area", "4"},  {"units_prec", "6"}};
  const std::string entities = info_insert("other", {{"iw", "1"}}) + info_insert("_info_markup_edits", kMarkupEdits) +
                               info_insert("_INFO_QA_ATTRIBS", qa) + info_insert("_INFO_MEASURE_EDITS", measure);
  ASSERT_EQ(read(viewer_drawing(blocks, entities)), 1) << trace_.take();
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(dpi, 150);
  EXPECT_EQ(g_markup_fakes_for_files.qa_next, 17);
  EXPECT_EQ(reader_fakes.qa_increment, 5);
  EXPECT_EQ(g_markup_fakes_for_files.qa_prefix, "B7");
  EXPECT_EQ(reader_fakes.pages, 3);
  EXPECT_EQ(reader_fakes.page, 2);
  // QA tags: the tables emptied first, then asked for tag by tag.
  EXPECT_TRUE(logged("clear_qa_attrib_tables"));
  EXPECT_TRUE(logged("READ_QA_TAGS_FROM_DWG 3"));
  EXPECT_EQ(reader_fakes.qa_attrib_version, 2) << "the QA symbol generation";
  ASSERT_EQ(reader_fakes.qa_tags.size(), 3u);
  EXPECT_EQ(reader_fakes.qa_tags[0].name, "Part");
  EXPECT_EQ(reader_fakes.qa_tags[0].value, "P-100");
  // The result is a sum. Tags 1 and 3, which have a default, start from 2, and tag 2, which has
  // none, from 1; the dimension tag adds 4 and the plus tolerance tag adds 8.
  EXPECT_EQ(reader_fakes.qa_tags[0].result, 2);
  // DIMTAG "dim" names tag 2 whatever its case; PLUSTOL "Upper" tag 3.
  EXPECT_EQ(reader_fakes.qa_tags[1].result, 1 + 4);
  EXPECT_EQ(reader_fakes.qa_tags[2].result, 2 + 8);
  // Positions count from 0, so tag 2 is 1 and tag 3 is 2. No attribute names a minus tolerance
  // tag, hence -1 below.
  EXPECT_EQ(qa_tags_read.dimension_position, 1);
  EXPECT_EQ(qa_tags_read.plus_tol_position, 2);
  EXPECT_EQ(qa_tags_read.minus_tol_position, -1);
  EXPECT_EQ(qa_tags_read.version, 2);
  EXPECT_EQ(qa_tags_read.group_name, "Checks");
  EXPECT_EQ(qa_tags_read.minus_tol_tag, "MinusTol");
  // Measurement settings.
  EXPECT_EQ(g_inquiry_fakes_for_files.scale, 2.5);
  // The slots follow the order of the list above after user_scale: flg_dimlfac, flg_labels,
  // system, then the length, area and precision units.
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[0], 1);
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[1], 0);
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[2], 2);
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[3], 3);
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[4], 4);
  EXPECT_EQ(g_inquiry_fakes_for_files.settings[5], 6);
  EXPECT_TRUE(logged("FLG_HAS_MEAS"));
}

// The markup block decides whether anything is read: a valid QA block on its own gives 0, and not
// even the QA tables are cleared.
TEST_F(ViewerData, WithoutTheMarkupEditsBlockNothingIsRead) {
  const Attribs qa = {{"NUM", "1"}, {"1", "Part"}};
  EXPECT_EQ(read(viewer_drawing(empty_block("_INFO_QA_ATTRIBS"), info_insert("_INFO_QA_ATTRIBS", qa))), 0);
  EXPECT_FALSE(logged("clear_qa_attrib_tables"));
  EXPECT_TRUE(reader_fakes.qa_tags.empty());
  EXPECT_EQ(reader_fakes.pages, -1);
  EXPECT_EQ(g_inquiry_fakes_for_files.set_calls, 0);
}

// Both settings start with recognisable values, so that a kept one (41) and a cleared one ("old")
// can be told apart.
TEST_F(ViewerData, AnInsertWithoutAttributesStillCounts) {
  g_markup_fakes_for_files.qa_next = 41;
  g_markup_fakes_for_files.qa_prefix = "old";
  EXPECT_EQ(read(viewer_drawing(empty_block("_INFO_MARKUP_EDITS"), info_insert("_INFO_MARKUP_EDITS", {}))), 1);
  EXPECT_EQ(reader_fakes.pages, 0);
  EXPECT_EQ(reader_fakes.page, 0);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(dpi, 0);
  // The next number stays; no alphanumeric numbering clears the prefix.
  EXPECT_EQ(g_markup_fakes_for_files.qa_next, 41);
  EXPECT_EQ(g_markup_fakes_for_files.qa_prefix, "");
  EXPECT_EQ(reader_fakes.qa_increment, 0);
}

// NUM is held between 0 and 120: 500 becomes 120, and -3 becomes 0, which still clears the tables
// but reads no tag.
TEST_F(ViewerData, ValuesThatDoNotParseKeepTheSettingAndCountsAreClamped) {
  g_markup_fakes_for_files.qa_next = 41;
  const std::string blocks = empty_block("_INFO_MARKUP_EDITS") + empty_block("_INFO_QA_ATTRIBS");
  std::string entities = info_insert("_INFO_MARKUP_EDITS", {{"nextqanum", "abc"}, {"incrqanum", "x"}}) +
                         info_insert("_INFO_QA_ATTRIBS", {{"NUM", "500"}, {"12", "Twelve"}, {"d12", "12 default"},
                                                          {"121", "beyond"}, {"0", "zero"}});
  EXPECT_EQ(read(viewer_drawing(blocks, entities)), 1);
  EXPECT_EQ(g_markup_fakes_for_files.qa_next, 41);
  EXPECT_EQ(reader_fakes.qa_increment, 0);
  EXPECT_TRUE(logged("READ_QA_TAGS_FROM_DWG 120"));
  ASSERT_EQ(reader_fakes.qa_tags.size(), 120u);
  // Tag 12 lands at index 11, and its default is found under a lower-case "d12".
  EXPECT_EQ(reader_fakes.qa_tags[11].name, "Twelve");
  EXPECT_EQ(reader_fakes.qa_tags[11].value, "12 default");
  // Tag 1 was not given, so its name is empty; this also shows that the tag "0" did not slip into
  // the first slot.
  EXPECT_EQ(reader_fakes.qa_tags[0].name, "");
  // Without this reset the log line and the 120 tags of the first read would still be there and
  // spoil the checks on the second.
  reader_fakes = ReaderFakes{};
  entities = info_insert("_INFO_MARKUP_EDITS", {}) + info_insert("_INFO_QA_ATTRIBS", {{"NUM", "-3"}, {"1", "a"}});
  EXPECT_EQ(read(viewer_drawing(blocks, entities)), 1);
  EXPECT_TRUE(logged("clear_qa_attrib_tables"));
  EXPECT_TRUE(reader_fakes.qa_tags.empty());
}

// The QA number prefix (the text before numeric QA numbers) comes back from
// its tag; an empty value clears it, a block without the tag keeps it, and
// it does not mix with the alphanumeric text that shares its string slot.
TEST_F(ViewerData, TheQaNumberPrefixIsReadBack) {
  const struct {
    const char* what;
    Attribs attribs;
    const char *prefix, *alpha;
  } cases[] = {
      {"a prefix", {{"qanumprefix", "P-"}}, "P-", ""},
      {"its tag in capitals", {{"QANUMPREFIX", "W"}}, "W", ""},
      {"an empty value", {{"qanumprefix", ""}}, "", ""},
      {"no tag", {{"nextqanum", "3"}}, "old", ""},
      {"with alphanumeric numbering",
       {{"qanumprefix", "P"}, {"alpha_qanum", "1"}, {"qanextalpha", "B7"}},
       "P",
       "B7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, because the case without the tag expects "old" to survive while the
    // empty value expects it to be gone.
    g_markup_fakes_for_files.qa_last_text = "old";
    ASSERT_EQ(read(viewer_drawing(empty_block("_INFO_MARKUP_EDITS"), info_insert("_INFO_MARKUP_EDITS", c.attribs))), 1);
    EXPECT_EQ(g_markup_fakes_for_files.qa_last_text, c.prefix);
    EXPECT_EQ(g_markup_fakes_for_files.qa_prefix, c.alpha);
  }
}

TEST_F(ViewerData, AFileTheKitRefusesGivesZeroWithItsMessage) {
  EXPECT_EQ(read("not a drawing at all"), 0);
  EXPECT_NE(trace_.take().find("Pathname(3)"), std::string::npos);
  EXPECT_EQ(reader_fakes.pages, -1);
}

// The pointer itself is compared, after a read that succeeds and after one that fails, so neither
// may close or replace the drawing the reader has open.
TEST_F(ViewerData, TheReaderDrawingOpenBeforeIsKept) {
  ASSERT_EQ(open(tmp_.write("main.dxf", viewer_drawing("", ""))), 0);
  const dwgkit::Drawing* before = reader_drawing();
  EXPECT_EQ(read(viewer_drawing(empty_block("_INFO_MARKUP_EDITS"), info_insert("_INFO_MARKUP_EDITS", kMarkupEdits))), 1);
  EXPECT_EQ(reader_drawing(), before);
  EXPECT_EQ(read("damaged"), 0);
  EXPECT_EQ(reader_drawing(), before);
}

// A drawing's information is read from its model: the DWG and the DXF of
// one drawing give the same attributes.
TEST_F(ViewerData, DwgAndDxfOfOneDrawingGiveTheSameAttributes) {
  auto attributes_of = [&](const std::string& path) {
    std::vector<std::string> out;
    // rwdg_open takes no path argument; the path is passed in string slot 1.
    put_cstring(1, path.c_str());
    int32_t status = 0;
    rwdg_open(status);
    EXPECT_EQ(status, 0) << path;
    const dwgkit::Drawing* d = reader_drawing();
    if (d == nullptr) return out;
    const dwgkit::Block* model = d->model_space();
    // Attributes are gathered in the order of the model's entity list, so the final comparison
    // also demands the same order from both formats.
    for (uint32_t i : model->entities) {
      const dwgkit::Record& r = d->at(i);
      if (r.kind != dwgkit::Kind::Attrib) continue;
      std::string tag, value;
      attrib_tag_value(r, tag, value);
      out.push_back(tag + "=" + value);
    }
    return out;
  };
  const std::vector<std::string> dwg = attributes_of(corpus_file("dwg/acadsharp__sample_AC1018.dwg"));
  const std::vector<std::string> dxf = attributes_of(corpus_file("dxf/acadsharp__sample_AC1018_ascii.dxf"));
  // Two empty lists would compare equal, so this check keeps the test from passing when neither
  // file yields an attribute.
  EXPECT_FALSE(dxf.empty());
  EXPECT_EQ(dwg, dxf);
}

}  // namespace
