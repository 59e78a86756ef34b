/*
 * Writes small DXF drawings as text, opens them through the reader and plays the import's part, so
 * that the tests see the tag and value pairs the import would get. The fixture opens a drawing,
 * reads its header and tables, then walks the items, taking each staged attribute or extended data
 * pair before the next read replaces it. The tag table, staged records and settings are globals
 * shared by the tests, so the fixture or the test itself resets them. Further tests call the tag
 * table and property accessors directly or run over the corpus drawings.
 */
#include "dwgread/attributes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/upcalls.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/inserts.h"
#include "dwgread/viewer_data.h"
#include "dwgread/reader_settings.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "text/line_types.h"

namespace {

// Registers VISTRANE, PE_URL and OTHERAPP in the APPID table but leaves MOSK out, which a later
// test uses as its unregistered application. The tables argument lands after ENDTAB, so it has to
// hold whole TABLE ... ENDTAB runs; the other two hold the bare content of their sections.
std::string attributes_drawing(const std::string& tables, const std::string& blocks, const std::string& entities) {
  return dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION", "2",
                   "TABLES", "0", "TABLE", "2", "APPID", "70", "3", "0", "APPID", "2", "VISTRANE", "70", "0", "0",
                   "APPID", "2", "PE_URL", "70", "0", "0", "APPID", "2", "OTHERAPP", "70", "0", "0", "ENDTAB"}) +
         tables + dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "BLOCKS"}) + blocks +
         dxf_text({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) + entities +
         dxf_text({"0", "ENDSEC", "0", "EOF"});
}

std::string block(const char* name, const std::string& content) {
  return dxf_text({"0", "BLOCK", "8", "0", "2", name, "70", "2", "10", "0", "20", "0", "30", "0", "3", name}) +
         content + dxf_text({"0", "ENDBLK", "8", "0"});
}

// Group 66 = 1 announces that ATTRIBs follow, and SEQEND closes their run; without the closing
// record the end of the list would not be marked.
std::string insert(const char* name, const std::string& attribs) {
  return dxf_text({"0", "INSERT", "8", "0", "66", "1", "2", name, "10", "5", "20", "5", "30", "0"}) + attribs +
         dxf_text({"0", "SEQEND", "8", "0"});
}

std::string attributes_attrib(const char* tag, const char* value, const char* flags = "0") {
  return dxf_text({"0", "ATTRIB", "8", "0", "10", "1", "20", "2", "30", "0", "40", "0.5", "1", value, "2", tag, "70",
                   flags});
}

std::string attdef(const char* tag, const char* value, const char* flags) {
  return dxf_text({"0", "ATTDEF", "8", "0", "10", "1", "20", "2", "30", "0", "40", "0.5", "1", value, "3", "prompt",
                   "2", tag, "70", flags});
}

// Extended data has to follow the entity's ordinary groups and begin with a 1001 group naming its
// application.
std::string line_with(const std::string& xdata) {
  return dxf_text({"0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0", "11", "1", "21", "0", "31", "0"}) + xdata;
}

// Expected values are written as brace lists in member order, and what is left out stays 0:
// {"count", "", 1, 1, 12} is a primary pair whose value is the integer 12, with no text and no
// hyperlink.
struct Pair {
  std::string tag, value;
  int32_t primary = 0, integer = 0, value_int = 0, hyperlink = 0;
  bool operator==(const Pair& o) const {
    return tag == o.tag && value == o.value && primary == o.primary && integer == o.integer &&
           value_int == o.value_int && hyperlink == o.hyperlink;
  }
};
// Lets a failed comparison print the pairs in readable form instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Pair& p) {
  return os << "{" << p.tag << "=" << p.value << " p" << p.primary << " i" << p.integer << ":" << p.value_int
            << " h" << p.hyperlink << "}";
}

// The tag and value the import takes for the attribute just staged.
Pair take_pair() {
  Pair p;
  int32_t key = 0, zero = 0, title = 0;
  // Has to run before slot 5 is read, since this call is what puts the current tag there; it also
  // hands back the tag's number.
  read_entity_ngas(key, zero, title);
  p.tag = get_cstring(5);
  char value[256];
  int32_t len = 0;
  dxfin_get_attrib_value(value, len);
  // Built from the reported length, so the text does not depend on a terminating zero.
  p.value.assign(value, size_t(len));
  // Keys count from 1 while the vector counts from 0. Slot 5 holds at most 31 characters, so the
  // table's longer tag is cut before comparing. A key of 0 makes at() throw, which fails the test.
  EXPECT_EQ(attribute_tags.tags.at(size_t(key - 1)).substr(0, 31), p.tag);
  return p;
}

class Attributes : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    int32_t ierr = 0;
    INIT_LTYPES(ierr);
    // The tag table is global; tags left by an earlier test would shift the numbers and table
    // contents the tests compare.
    free_attribute_tags();
  }
  void TearDown() override {
    free_attribute_tags();
    ReaderTest::TearDown();
  }
  // Each call writes the same file name, so a second drawing in one test replaces the first.
  void open_text(const std::string& text) { open_path(tmp_.write("attributes.dxf", text)); }
  // An ASSERT that fails here leaves only this helper; the calling test still goes on to its next
  // statement.
  void open_path(const std::string& path) {
    ASSERT_EQ(init(), 0);
    ASSERT_EQ(open(path), 0) << trace_.take();
    ASSERT_EQ(read_header_and_tables(), 0);
  }
  // Plays the import: each INSERT's attributes read as READ_NGAS reads
  // them, each entity's extended data as READ_XDATA does; the texts of
  // the items staged as texts (ATTDEF).
  void play() {
    int32_t status = 0;
    next_block_definition(status);
    ASSERT_EQ(status, 0);
    int32_t slot = 0;
    // The bound keeps a walk that never reports its end from hanging the test. The last item is
    // then not an end marker, which the corpus test checks for.
    for (int guard = 0; guard < 10000; ++guard) {
      int32_t item = 0, error = 0;
      dxfin_next_item(item, slot, error);
      items.push_back(item);
      if (item == ITYPE_ENDSEC || item == ITYPE_EOF) break;
      // A failed read is recorded as a visible entry, so it breaks the comparison of texts instead
      // of passing unnoticed.
      if (item == ITYPE_ATTDEF) texts.push_back(error != 0 ? "<error>" : staged_text.text);
      // Bit 0 says that the item left extended data open. It is read out here, before the insert
      // branch and the next item move the walk on.
      if ((staged_entity.xdata_flags & 1) != 0) {
        // Set to 1 once per entity, ahead of its first pair; the reader receives it by reference,
        // and the loop does not set it again.
        int32_t restart = 1;
        for (int n = 0; n < 100; ++n) {
          Pair p;
          int32_t result = 0;
          dxfin_read_xdata(p.primary, p.integer, p.value_int, restart, p.hyperlink, result);
          if (result == 1) break;
          if (result == 2) {
            ++xdata_dropped;
            continue;
          }
          Pair taken = take_pair();
          taken.primary = p.primary;
          taken.integer = p.integer;
          // The integer counts only when the reader flags the pair as one, so a leftover number in
          // a text pair cannot upset the comparison.
          taken.value_int = p.integer != 0 ? p.value_int : 0;
          taken.hyperlink = p.hyperlink;
          // For an integer pair the staged text is not the value, so whatever take_pair found
          // there is removed.
          if (p.integer != 0) taken.value.clear();
          xdata_pairs.push_back(taken);
        }
      }
      if (item == ITYPE_INSERT) {
        // The insert builder takes the insert, which reads the first
        // attribute into the buffer when attributes follow.
        double insert[8], rotation, about_x, about_y;
        int32_t columns, rows, layer, pen, linetype, weight, flags = 0, st = 0;
        dxfin_get_insert(insert, rotation, about_x, about_y, columns, rows, layer, pen, linetype, weight, flags, st);
        // Bit 0 tells that attributes follow. An INSERT without them adds no entry, so inserts
        // counts only those that have some.
        if ((flags & 1) == 0) continue;
        std::vector<Pair> pairs;
        int32_t more = 1;
        while (more != 0) {
          int32_t mark = 0, result = 0;
          dxfin_read_attribs(more, mark, result);
          // The pair is taken at once because the next dxfin_read_attribs call stages another
          // attribute over it. Result 1 (nothing) is neither stored nor counted.
          if (result == 0) pairs.push_back(take_pair());
          if (result == 2) ++dropped;
        }
        // Stored even when empty, so an INSERT whose attributes were all dropped still has its
        // entry.
        inserts.push_back(pairs);
      }
    }
  }
  // play() appends to these results and does not clear them; a test that plays more than one
  // drawing empties what it compares.
  std::vector<int32_t> items;
  std::vector<std::vector<Pair>> inserts;
  std::vector<Pair> xdata_pairs;
  std::vector<std::string> texts;
  int32_t dropped = 0, xdata_dropped = 0;
};

TEST_F(Attributes, RepeatedTagsOfOneInsertAreMadeUniqueAndQaSymBecomesQaNum) {
  open_text(attributes_drawing("", block("b", ""),
                    insert("b", attributes_attrib("NO", "1") + attributes_attrib("no", "2") + attributes_attrib("NO", "3") + attributes_attrib("QA_SYM", "7")) +
                        insert("b", attributes_attrib("NO", "4"))));
  play();
  ASSERT_EQ(inserts.size(), 2u);
  // Tags compare without case, so "no" repeats NO and takes the suffix 0 in its own spelling. For
  // the third, NO0 counts as used because of no0, and it becomes NO1.
  EXPECT_EQ(inserts[0], (std::vector<Pair>{{"NO", "1"}, {"no0", "2"}, {"NO1", "3"}, {"QA_NUM", "7"}}));
  // The next INSERT starts its own list: NO is NO again, the same tag number.
  EXPECT_EQ(inserts[1], (std::vector<Pair>{{"NO", "4"}}));
  EXPECT_EQ(attribute_tags.tags, (std::vector<std::string>{"NO", "no0", "NO1", "QA_NUM"}));
  // Each new tag was registered with the engine once.
  EXPECT_EQ(reader_fakes.qa_matched, (std::vector<std::string>{"NO", "no0", "NO1", "QA_NUM"}));
}

TEST_F(Attributes, ValuesAndDefinitionsArriveWithTheirTextCodesDecoded) {
  const std::string blocks = block("b", attdef("CONST", "45%%d", "2"));
  open_text(attributes_drawing("", blocks, insert("b", attributes_attrib("ANGLE", "90%%d") + attributes_attrib("DIA", "%%c12"))));
  play();
  ASSERT_EQ(inserts.size(), 1u);
  // %%d becomes the degree sign B0 and %%c the diameter sign D8. The second literal is split
  // because a hex escape would otherwise swallow the digits 12 as part of its number.
  EXPECT_EQ(inserts[0], (std::vector<Pair>{{"ANGLE", "90\xB0"}, {"DIA", "\xD8" "12"}}));
  EXPECT_EQ(texts, (std::vector<std::string>{"45\xB0"}));
}

TEST_F(Attributes, EmptyAndBlankValuesAreDroppedAndTheReadGoesOn) {
  open_text(attributes_drawing("", block("b", ""), insert("b", attributes_attrib("A", "") + attributes_attrib("B", "  ") + attributes_attrib("C", "x"))));
  play();
  ASSERT_EQ(inserts.size(), 1u);
  // By default only the truly empty value of A is dropped; the two blanks of B count as a value
  // and arrive unchanged.
  EXPECT_EQ(inserts[0], (std::vector<Pair>{{"B", "  "}, {"C", "x"}}));
  EXPECT_EQ(dropped, 1);
  free_attribute_tags();
  inserts.clear();
  dropped = 0;
  open_text(attributes_drawing("", block("b", ""), insert("b", attributes_attrib("A", "") + attributes_attrib("B", "  ") + attributes_attrib("C", "x"))));
  // With this setting a value of blanks alone is dropped as well, so B joins A and the count rises
  // from 1 to 2.
  dxfin_settings.ignore_blank_attrib = 1;
  play();
  EXPECT_EQ(inserts[0], (std::vector<Pair>{{"C", "x"}}));
  EXPECT_EQ(dropped, 2);
}

TEST_F(Attributes, TheCorpusMultiInsertDeliversItsThreeAttributes) {
  open_path(corpus_file("dxf/ezdxf__multi_insert_with_attribs.dxf"));
  play();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0], (std::vector<Pair>{{"NAME", "Flag"}, {"XPOS", "x = 0.000"}, {"YPOS", "y = 0.000"}}));
  // Its three ATTDEFs lie in a block and are not constant: no text of theirs.
  EXPECT_TRUE(texts.empty());
}

// A multi-line attribute keeps its value in its embedded multi-line text
// (2018 and later; its own group 1 is empty), earlier versions in group 1:
// either way it arrives, as one line.
TEST_F(Attributes, MultiLineAttributesDeliverTheirEmbeddedText) {
  // The group 1 ahead of the 101 marker is the attribute's own value; the groups appended after it
  // belong to the embedded text, although they reuse the same codes.
  const auto multi_line = [](const char* tag, const char* own, std::vector<std::string> embedded) {
    std::vector<std::string> g = {"0",  "ATTRIB", "8",  "0", "10", "1", "20", "2", "30", "0", "40", "0.5", "1", own,
                                  "2",  tag,      "70", "0", "71", "2", "72", "0", "11", "1", "21", "2", "31", "0",
                                  "101", "Embedded Object", "10", "1", "20", "2", "30", "0", "40", "0.5"};
    g.insert(g.end(), embedded.begin(), embedded.end());
    std::string out;
    for (const std::string& line : g) out += line + "\n";
    return out;
  };
  // The paragraph break \P has to become a blank. The group 3 chunks join in file order ahead of
  // the closing group 1, with nothing added between them. A value of the attribute's own wins over
  // the embedded one, and PLAIN shows that the embedded groups do not run into the next attribute.
  open_text(attributes_drawing("", block("b", ""),
                    insert("b", multi_line("ML", "", {"1", "first line\\Psecond line"}) +
                                    multi_line("CHUNKS", "", {"3", "one ", "3", "two ", "1", "three"}) +
                                    multi_line("OWN", "own value", {"1", "embedded"}) + attributes_attrib("PLAIN", "x"))));
  play();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0], (std::vector<Pair>{{"ML", "first line second line"},
                                           {"CHUNKS", "one two three"},
                                           {"OWN", "own value"},
                                           {"PLAIN", "x"}}));
  // An empty group 1 must not be taken for an empty attribute when embedded text supplies the
  // value.
  EXPECT_EQ(dropped, 0);
}

TEST_F(Attributes, TheCorpusMultiLineAttributeArrivesInEveryVersion) {
  for (const char* file : {"dxf/acadsharp__sample_AC1009_ascii.dxf", "dxf/acadsharp__sample_AC1015_ascii.dxf",
                           "dxf/acadsharp__sample_AC1018_ascii.dxf", "dxf/acadsharp__sample_AC1032_ascii.dxf",
                           "dxf/acadsharp__sample_AC1032_binary.dxf", "dwg/acadsharp__sample_AC1014.dwg",
                           "dwg/acadsharp__sample_AC1015.dwg"}) {
    SCOPED_TRACE(file);
    free_attribute_tags();
    inserts.clear();
    open_path(corpus_file(file));
    play();
    bool found = false;
    // The tag is matched by its beginning, so one with a suffix is found too; the value has to
    // match the drawing's text exactly, spelling included.
    for (const std::vector<Pair>& pairs : inserts)
      for (const Pair& p : pairs)
        if (p.tag.rfind("MULTI_LINE_ATT", 0) == 0 && p.value == "my multi line text for the attrrib") found = true;
    EXPECT_TRUE(found);
    // Ends this drawing's session before the loop opens the next file.
    end_kit_session();
  }
}

TEST_F(Attributes, AttributeDefinitionsShowTheirTagOrInBlocksOnlyConstantOnes) {
  // Flags 3 is 1 + 2, constant but invisible: HIDDEN leaves no text, just as the variable VAR
  // leaves none.
  const std::string blocks =
      block("b", attdef("CONST", "fixed value", "2") + attdef("VAR", "default", "0") + attdef("HIDDEN", "h", "3"));
  const std::string entities = attdef("TOP", "top default", "0") + attdef("", "no tag", "0");
  open_text(attributes_drawing("", blocks, entities));
  play();
  // In the block only the constant one, with its value; in the entities
  // section the tag; an empty tag gives nothing.
  EXPECT_EQ(texts, (std::vector<std::string>{"fixed value", "TOP"}));
  // Tags of block definitions are registered.
  EXPECT_EQ(attribute_tags.tags, (std::vector<std::string>{"CONST"}));
}

TEST_F(Attributes, HyperlinksGiveTheAddressThenTitles) {
  const std::string xdata = dxf_text({"1001", "PE_URL", "1000", "http://example.com/a", "1002", "{", "1000",
                                      "Example", "1000", "Second", "1002", "}"});
  open_text(attributes_drawing("", "", line_with(xdata)));
  play();
  // Only the first string, the address, is primary; the strings within the braces follow as
  // URL_TITLE pairs, and each pair carries the hyperlink mark.
  EXPECT_EQ(xdata_pairs, (std::vector<Pair>{{"PE_URL", "http://example.com/a", 1, 0, 0, 1},
                                            {"URL_TITLE", "Example", 0, 0, 0, 1},
                                            {"URL_TITLE", "Second", 0, 0, 0, 1}}));
}

TEST_F(Attributes, ViewerExtendedDataGivesPairsAndDropsColourTriples) {
  // A string with "=" is a whole pair, while one without it waits as the tag for the next string.
  // So "255,0,0" takes "red" and is dropped, and "owner" takes "Smith" and arrives in upper case.
  // A triple on the value side, as in COLOR, is kept. The second 1004 chunk gives neither a pair
  // nor a counted drop.
  const std::string xdata = dxf_text({"1001", "VISTRANE", "1000", "COLOR=1,2,3", "1000", "255,0,0", "1000", "red",
                                      "1000", "owner", "1000", "Smith", "1004", "636F756E743D3132", "1004",
                                      "6E6F7465", "1000", "=no tag"});
  open_text(attributes_drawing("", "", line_with(xdata)));
  play();
  EXPECT_EQ(xdata_pairs, (std::vector<Pair>{{"COLOR", "1,2,3", 1}, {"OWNER", "Smith", 1}, {"count", "", 1, 1, 12}}));
  // The pending tag 255,0,0 is an RGB triple; "=no tag" has no tag.
  EXPECT_EQ(xdata_dropped, 2);
}

// A text with words carries its extended data too (its attributes, a QA
// number's owner), not only a blank one.
TEST_F(Attributes, TextsCarryTheirExtendedData) {
  const std::string xdata = dxf_text({"1001", "VISTRANE", "1000", "COLOUR=red", "1004", "49445F4F574E45523D37"});
  const std::string note =
      dxf_text({"0", "TEXT", "8", "0", "10", "1", "20", "2", "30", "0", "40", "2.5", "1", "17"}) + xdata;
  open_text(attributes_drawing("", "", note));
  play();
  EXPECT_EQ(xdata_pairs, (std::vector<Pair>{{"COLOUR", "red", 1}, {"ID_OWNER", "", 1, 1, 7}}));
}

TEST_F(Attributes, OnlyTheFirstApplicationOfTheExtendedDataCounts) {
  // PE_URL is a known application, but it stands second here, after OTHERAPP, and so gives
  // nothing.
  const std::string unknown_first =
      dxf_text({"1001", "OTHERAPP", "1000", "A=1", "1001", "PE_URL", "1000", "http://example.com"});
  // MOSK is an application the reader knows, but the drawing's APPID table lacks it, so its data
  // is passed over.
  const std::string unregistered = dxf_text({"1001", "MOSK", "1000", "A=1"});
  const std::string known_first =
      dxf_text({"1001", "VISTRANE", "1000", "A=1", "1001", "OTHERAPP", "1000", "B=2"});
  open_text(attributes_drawing("", "", line_with(unknown_first) + line_with(unregistered) + line_with(known_first)));
  play();
  // Only the third line carries data for the import, and only its own
  // application's pairs.
  EXPECT_EQ(xdata_pairs, (std::vector<Pair>{{"A", "1", 1}}));
}

TEST_F(Attributes, TagTableStartsWithTheEngineTagsAndGrowsOnce) {
  reader_fakes.engine_tags = {"QA_PT1", "QA_NUM", "VW_TL"};
  int32_t count = 3;
  load_engine_tags(count);
  // VW_TL is already the third engine tag, so its number is found and nothing is added; V_PAGE is
  // missing and is appended as 4, and asking again gives the same 4.
  EXPECT_EQ(get_thick_line_tag(), 3);
  EXPECT_EQ(get_page_tag(), 4);
  EXPECT_EQ(get_page_tag(), 4);
  int32_t number = 0, result = 1;
  staged_text.text.clear();  // no value staged by an earlier read
  // Found as QA_NUM without regard to case, hence number 2 and no new entry.
  store_attrib_tag("qa_num", number, result);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(result, 0);
  // An empty value becomes one blank.
  EXPECT_EQ(staged_text.text, " ");
  // The 300 characters are cut to 255 before the tag is stored and registered, and it takes the
  // next free number, 5.
  store_attrib_tag(std::string(300, 't'), number, result);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(attribute_tags.tags.back().size(), 255u);
  // Only tags added by the reader are registered with the engine; the three loaded from it are not
  // sent back.
  EXPECT_EQ(reader_fakes.qa_matched, (std::vector<std::string>{"V_PAGE", std::string(255, 't')}));
}

TEST_F(Attributes, TagsReachTheEngineCutAndInTitleCaseWhenAsked) {
  int32_t number = 0, result = 0;
  store_attrib_tag("part_no$of%the_assembly_in_its_long_form", number, result);
  // zero starts at 1 so that the check below shows the call really writes it.
  int32_t key = 0, zero = 1, title = 0;
  read_entity_ngas(key, zero, title);
  EXPECT_EQ(key, number);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(get_cstring(5), "part_no$of%the_assembly_in_its_");
  title = 1;
  read_entity_ngas(key, zero, title);
  // The same 31 characters as before: "_", "$" and "%" turn into blanks and each word gets a
  // capital. The cut leaves a blank at the end.
  EXPECT_EQ(get_cstring(5), "Part No Of The Assembly In Its ");
}

TEST_F(Attributes, PropertiesFlagsFollowTheTextSettingAndMarkAnEmptyBlocksInsert) {
  // Bit 0 invisible (forced by the text setting), bit 5 the insert of an
  // empty block; the insert's extended data does not show in the flags.
  struct Case {
    // The setting decides bit 0: 0 forces invisible, 1 follows the attribute's own flag and 2
    // forces visible. An empty block adds 32, so {0, 1, 1, 0} gives 1 + 32 = 33 and {2, 1, 1, 0}
    // gives 32.
    int32_t setting, invisible, empty_block, viewer_data, flags;
  } cases[] = {{0, 1, 1, 0, 33}, {1, 1, 1, 0, 33}, {2, 1, 1, 0, 32}, {1, 0, 1, 1, 32},
               {0, 0, 0, 1, 1},  {1, 1, 0, 1, 1},  {2, 1, 0, 1, 0},  {1, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    staged_attribute.flags = c.invisible;
    staged_insert.empty_block = c.empty_block;
    staged_insert.viewer_data = c.viewer_data;
    dxfin_settings.create_text_from_attribs = c.setting;
    double point[3];
    // flags starts at 5 so that bits left from before would show up in the result.
    int32_t flags = 5, layer = 0, pen = 0, zero = 1, weight = 0;
    dxfin_get_nga_props(point, flags, layer, pen, zero, weight);
    EXPECT_EQ(flags, c.flags) << c.setting << " " << c.invisible << " " << c.empty_block << " " << c.viewer_data;
    EXPECT_EQ(zero, 0);
  }
  // These globals outlive the loop, so they are put back for whatever runs next.
  staged_attribute.flags = 0;
  staged_insert = StagedInsert{};
  dxfin_settings.create_text_from_attribs = 1;
}

}  // namespace

namespace {

// Every corpus drawing: its attributes and extended data are read without
// fault, and none of them carries the viewer's information blocks.
TEST_F(Attributes, EveryCorpusDrawingReads) {
  size_t attributes = 0, files = 0;
  for (const char* folder : {"dxf", "dwg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus_file(folder))) {
      const std::string path = entry.path().string();
      // Emptied for every file, so the tags and results of one drawing do not carry over into the
      // next, whatever order the directory lists them in.
      free_attribute_tags();
      inserts.clear();
      xdata_pairs.clear();
      texts.clear();
      ASSERT_EQ(init(), 0);
      // Calls open directly because open_path would turn a refused file into a failure.
      if (open(path) != 0) continue;  // a damaged file is refused with its message
      ++files;
      read_header_and_tables();
      play();
      // Also catches play() giving up at its first check, which returns here with no items
      // recorded.
      ASSERT_FALSE(items.empty()) << path;
      EXPECT_TRUE(items.back() == ITYPE_ENDSEC || items.back() == ITYPE_EOF) << path;
      for (const auto& pairs : inserts) attributes += pairs.size();
      int32_t w = 0, h = 0, dpi = 0;
      // The result 0 means that no information blocks were found.
      EXPECT_EQ(read_markup_info_blocks(path, w, h, dpi), 0) << path;
      // Cleared once checked, so that items.back() of the next file is that file's own last item.
      items.clear();
    }
  }
  // These are lower bounds, at least 41 drawings opened and 15 attributes read, so adding drawings
  // does not break them. They keep the test from passing on an empty or mostly refused corpus.
  EXPECT_GT(files, 40u);
  EXPECT_GE(attributes, 3u + 4u * 3u);
}

}  // namespace
