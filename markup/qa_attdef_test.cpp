// The attribute definition file and the engine's user tags: the selected
// table (with the older "Default" key moved), refused tables, tags with
// their roles and defaults, values lists, the tags read into the engine's
// positions and handed back through the string slots, a symbol's stored
// values, the pairs of entity numbers and the QA activity time.
#include "markup/qa_attdef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "markup/attdef_ini.h"
#include "markup/qa_attributes.h"
#include "markup/qa_placing.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "database/counters.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data.h"
#include "markup/testing/fake_qa_clock.h"

namespace {

// Gives a test an empty database, a fresh text store and default QA globals. A test that needs an
// attribute file writes one with attdef() and then calls clear_qa_attrib_tables(), which reads the
// table name from it.
class QaAttdefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_text_store();
    QA = QaBlock{};
    qa_attrib_tables = QaAttribTables{};
    qa_settings = QaSettings{};
  }
  // The QA globals, the pairs, the ini path and the stores are shared by the whole process, so
  // they are reset here. The QA clock is not among them; a test that replaces it must restore it
  // itself.
  void TearDown() override {
    QA = QaBlock{};
    qa_attrib_tables = QaAttribTables{};
    qa_settings = QaSettings{};
    free_id_pairs();
    set_attdef_ini_path("");
    free_text_store();
    end_empty_database();
  }
  void attdef(const std::string& text) { set_attdef_ini_path(tmp_.write("attdef.ini", text)); }
  static std::string slot(int32_t k) { return get_cstring(k); }
  TempDir tmp_;
};

// selected_table() finds no "Table", takes "Inspection" from "Default", deletes that key and
// writes "Table". As section "Tables" has no "num", select_attdef_table() then adds num=1 and
// 1=Inspection, which is the list read back at the end.
TEST_F(QaAttdefTest, TheOlderDefaultKeyBecomesTable) {
  attdef("[QAAttribs]\nDefault=Inspection\n[Inspection]\nnum=1\n1=Description\n");
  clear_qa_attrib_tables();
  EXPECT_EQ(qa_attrib_tables.table, "Inspection");
  const std::string ini = tmp_.read("attdef.ini");
  EXPECT_NE(ini.find("Table=Inspection"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Default="), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Tables]"), std::string::npos) << "a file without a table list lists the table in use";
  EXPECT_EQ(attdef_table_names(), (std::vector<std::string>{"Inspection"}));
}

// The plus tag is renamed in section "QAAttribs". open_attdef_table() reads the role names there
// first and then again in the table's own section with the first result as default, so "Upper"
// survives although [Parts] does not mention it.
TEST_F(QaAttdefTest, TagsAreReadIntoTheEngineWithTheirRolesAndDefaults) {
  attdef("[QAAttribs]\nTable=Parts\nPlusTol=Upper\n"
         "[Tables]\nnum=3\n1=Parts\n2=\n3=Other\n"
         "[Parts]\nType=attdef\nnum=4\n1=Description\nD1=  hole  \n2=dimension\n3=Upper\n4=MinusTol\nD4=0.1\n");
  clear_qa_attrib_tables();
  READ_QA_TAGS_FROM_ATTDEF_INI();
  EXPECT_EQ(IGET_NUM_USER_TAGS(), 4);
  EXPECT_EQ(QA.user_tags, 1);
  // Entry 2 of the table list is empty and is left out, so num=3 yields two names.
  EXPECT_EQ(attdef_table_names(), (std::vector<std::string>{"Parts", "Other"}));
  EXPECT_NE(tmp_.read("attdef.ini").find("Type=Table"), std::string::npos) << "an older type is rewritten";

  const char* names[] = {"Description", "dimension", "Upper", "MinusTol"};
  for (int32_t i = 0; i < 4; ++i) {
    // Six reserved positions come first, so user tag 1 is position 7. Positions count from 1 and
    // QA.key from 0: position 7 has its key in QA.key[6].
    int32_t position = 7 + i;
    GET_USER_TAG(position);
    EXPECT_EQ(slot(1), names[i]);
    EXPECT_GT(QA.key[position - 1], 0);
    EXPECT_EQ(QA.key[position - 1], attribute_name_index(names[i]));
  }
  int32_t description = 7, minus = 10;
  GET_USER_DEFVAL(description);
  EXPECT_EQ(slot(1), "hole");
  GET_USER_DEFVAL(minus);
  EXPECT_EQ(slot(1), "0.1");
  // The special keys hold dimension, plus and minus in that order. The tag "dimension" is the
  // second of the table, so it sits at position 8, QA.key[7], and at index 1 of the Windows
  // layer's tables.
  EXPECT_EQ(QA.special_key[0], QA.key[7]) << "the dimension tag, whatever its case";
  EXPECT_EQ(QA.special_key[1], QA.key[8]) << "the table's own name for the plus tolerance";
  EXPECT_EQ(QA.special_key[2], QA.key[9]);
  EXPECT_EQ(qa_attrib_tables.dimension, 1);

  // SET_USER_DEFVAL takes the new text from string slot 1, the same slot GET_USER_DEFVAL answers
  // in, so the slot must be filled just before the call.
  put_cstring(1, "drilled");
  SET_USER_DEFVAL(description);
  GET_USER_DEFVAL(description);
  EXPECT_EQ(slot(1), "drilled");
  EXPECT_EQ(IGET_NUMNGA_STO(), XJLPTX.name_count) << "the name table was kept after the tags were read";
}

// Both cases give a count of 0, but a values list is refused with a message box, while a file that
// selects no table returns before the type is looked at and stays silent.
TEST_F(QaAttdefTest, ATableThatIsAValuesListOrMissingGivesNoTags) {
  ScopedBoxRecorder boxes;
  attdef("[QAAttribs]\nTable=Material\n[Material]\nType=valueslist\nnum=2\n1=Steel\n2=Brass\n");
  clear_qa_attrib_tables();
  EXPECT_EQ(open_attdef_table(), 0);
  ASSERT_EQ(boxes.requests().size(), 1u);
  EXPECT_EQ(boxes.requests()[0].caption, "Error");
  EXPECT_EQ(boxes.requests()[0].text,
            "Table Name in ATTDEF.INI [Material] cannot be the same as a field name for a values list");

  // The recorder still holds the box of the first case; without this the last check would see it.
  boxes.requests().clear();
  attdef("[QAAttribs]\n");
  clear_qa_attrib_tables();
  EXPECT_EQ(open_attdef_table(), 0);
  EXPECT_TRUE(boxes.requests().empty());
}

// Two limits apply in turn. open_attdef_table() clamps num=200 to 120, and the engine then takes
// 94 of those, so its last position is 6 + 94 = 100 with tag T94. A negative num is clamped to 0.
TEST_F(QaAttdefTest, TagCountsAreLimited) {
  std::string many = "[QAAttribs]\nTable=Big\n[Big]\nnum=200\n";
  for (int i = 1; i <= 120; ++i) many += std::to_string(i) + "=T" + std::to_string(i) + "\n";
  attdef(many);
  clear_qa_attrib_tables();
  EXPECT_EQ(open_attdef_table(), 120);
  READ_QA_TAGS_FROM_ATTDEF_INI();
  EXPECT_EQ(IGET_NUM_USER_TAGS(), 94) << "94 positions follow the six reserved ones";
  int32_t last = 100;
  GET_USER_TAG(last);
  EXPECT_EQ(slot(1), "T94");

  attdef("[QAAttribs]\nTable=Neg\n[Neg]\nnum=-4\n");
  clear_qa_attrib_tables();
  EXPECT_EQ(open_attdef_table(), 0);
}

// [Material] has no "static" key, which reads as 1 and makes the list fixed. Its num counts the
// empty entry 2 as well, so four entries give three values. "finish" finds [Finish], so the case
// of a section name does not matter, and [Plain] has no type and is no values list.
TEST_F(QaAttdefTest, ValuesListsAreFixedUnlessStaticIsZero) {
  attdef("[Material]\ntype=valueslist\nnum=4\n1=Steel\n2=\n3=Brass\n4=Alloy\n"
         "[Finish]\ntype=valueslist\nstatic=0\nnum=1\n1=Matt\n[Plain]\nnum=1\n1=x\n");
  std::vector<std::string> values;
  bool fixed = false;
  EXPECT_TRUE(read_values_list("Material", values, fixed));
  EXPECT_EQ(values, (std::vector<std::string>{"Steel", "Brass", "Alloy"}));
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(read_values_list("finish", values, fixed));
  EXPECT_FALSE(fixed);
  EXPECT_FALSE(read_values_list("Plain", values, fixed));
  EXPECT_FALSE(read_values_list("", values, fixed));
}

TEST_F(QaAttdefTest, StoredValuesAndCapturedDimensionsComeFromTheirSymbols) {
  attdef("[QAAttribs]\nTable=T\n[T]\nnum=2\n1=Dimension\n2=Note\n");
  clear_qa_attrib_tables();
  READ_QA_TAGS_FROM_ATTDEF_INI();
  const int32_t sym = build::symbol(kCodeInsert, "QASYM8|");
  int32_t kind = 5, n = sym, len = 5;
  FixedText<256> value("12.50");
  // The value goes directly under QA.key[6], the key of user tag 1, here "Dimension".
  PUTNGA(kind, n, QA.key[6], value.ref(), len);

  // IGET_ATTRIB_VAL reads from the last picked symbol and GET_DIMVAL from the last symbol, so the
  // test sets the two separately. Both numbers name the same symbol here.
  QA.last_picked = sym;
  int32_t first = 1, second = 2;
  EXPECT_EQ(IGET_ATTRIB_VAL(first), 1);
  EXPECT_EQ(slot(1), "12.50");
  // A marker text shows that a tag without a stored value returns 0 and leaves slot 1 as it was. A
  // caller must therefore look at the result before it reads the slot.
  put_cstring(1, "untouched");
  EXPECT_EQ(IGET_ATTRIB_VAL(second), 0);
  EXPECT_EQ(slot(1), "untouched");

  QA.last_symbol = sym;
  int32_t dimension = 0, plus = 1;
  GET_DIMVAL(dimension);
  EXPECT_EQ(slot(1), "12.50");
  GET_DIMVAL(plus);
  EXPECT_EQ(slot(1).find_first_not_of(' '), std::string::npos) << "no plus-tolerance tag";

  int32_t position = 1;
  // Position 1 has no key until its name is added to the attribute names; afterwards the key
  // equals the index of that name.
  EXPECT_EQ(QA.key[0], 0);
  QA.tag[0].assign("QA_PT1");
  ADD_QA_NGA_TO_NGAS_LIST(position);
  EXPECT_EQ(QA.key[0], attribute_name_index("QA_PT1"));
}

TEST_F(QaAttdefTest, WithoutAnAttdefFileThereAreNoTagsAndNothingIsWritten) {
  ScopedTraceCapture trace;
  clear_qa_attrib_tables();
  EXPECT_EQ(open_attdef_table(), 0);
  READ_QA_TAGS_FROM_ATTDEF_INI();
  EXPECT_EQ(IGET_NUM_USER_TAGS(), 0);
  EXPECT_EQ(trace.take(), "");

  // Now a path is known but no file exists. selected_table() finds neither key, and with an empty
  // table name nothing is written, so looking for a table does not create the file.
  set_attdef_ini_path(tmp_.file("attdef.ini"));
  clear_qa_attrib_tables();
  EXPECT_EQ(open_attdef_table(), 0);
  EXPECT_FALSE(tmp_.exists("attdef.ini")) << "a missing file is not made";
}

// The reader lists attribute names from place 0 on; a name gives its key
// (place + 1) to the first QA position of that name that has none yet.
TEST_F(QaAttdefTest, AListedNameKeysTheFirstKeylessPositionOfThatName) {
  // Positions 7 and 8 share a name and position 9 already has key 40, which sets up the duplicate
  // and the already keyed case. Position 6 gets its name ID_OWNER from INIT_QA_NGAS.
  INIT_QA_NGAS();
  QA.tag[6].assign("PART");
  QA.tag[7].assign("PART");
  QA.tag[8].assign("DEPTH");
  QA.key[8] = 40;
  struct Case {
    const char* name;
    int32_t place;
    int32_t keys[4];  // positions 6 (ID_OWNER), 7, 8 and 9 afterwards
  } cases[] = {
      {"PART", 4, {0, 5, 0, 40}},     // two positions share the name: the first only
      {"PART", 6, {0, 5, 7, 40}},     // the next one gives the second
      {"DEPTH", 9, {0, 5, 7, 40}},    // a position with a key keeps it
      {"part", 11, {0, 5, 7, 40}},    // names compare as written
      {"ID_OWNER", 2, {3, 5, 7, 40}},
  };
  // The cases build on one another: the keys are not reset between them, so each row lists the
  // state left by all rows before it. Place 4 gives key 5 to position 7, and place 6 then gives
  // key 7 to position 8. Their order matters.
  for (const Case& c : cases) {
    put_cstring(1, c.name);
    int32_t place = c.place;
    MATCH_QA_NGA(place);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(QA.key[5 + i], c.keys[i]) << c.name << " " << c.place << " " << i;
  }
  // The other direction: a key goes in and the attribute name comes back in slot 1. The compare is
  // limited to the eight characters of the name.
  int32_t index = attribute_name_key("ID_OWNER");
  IGET_NEXT_TAG(index);
  EXPECT_EQ(slot(1).substr(0, 8), "ID_OWNER");
}

// A drawing's own tags: names always, defaults where it gives them, the
// dimension roles, and no more than the 94 user positions.
TEST_F(QaAttdefTest, ADrawingsTagsFillTheUserPositions) {
  INIT_QA_NGAS();
  // Position 8 gets an old value first, to show that a tag without a default in the drawing takes
  // a new name and keeps the value it had.
  QA.value[7].assign("kept");
  qa_tags_read = QaTagsRead{};
  qa_tags_read.count = 120;
  for (int32_t i = 0; i < 120; ++i) qa_tags_read.names[size_t(i)] = "T" + std::to_string(i + 1);
  qa_tags_read.names[0] = "Dim";
  qa_tags_read.dimension_tag = "Dim";
  qa_tags_read.defaults[0] = "10";
  ScopedTraceCapture trace;
  int32_t count = 120;
  READ_QA_TAGS_FROM_DWG(count);
  EXPECT_NE(trace.take().find("120 tags, the first 94 taken"), std::string::npos);
  EXPECT_EQ(IGET_NUM_USER_TAGS(), 94);
  EXPECT_EQ(QA.user_tags, 1);
  EXPECT_EQ(QA.tag[6].str(), "Dim");
  EXPECT_EQ(QA.value[6].str(), "10");
  EXPECT_EQ(QA.tag[7].str(), "T2");
  EXPECT_EQ(QA.value[7].str(), "kept") << "no default in the drawing";
  EXPECT_EQ(QA.tag[99].str(), "T94");
  EXPECT_EQ(QA.key[6], attribute_name_index("Dim"));
  EXPECT_EQ(QA.special_key[0], QA.key[6]);
  EXPECT_EQ(QA.key[99], attribute_name_index("T94"));
  // T95 lies past the last user position and must not have been registered as an attribute name
  // either.
  EXPECT_EQ(attribute_name_index("T95"), 0);
  EXPECT_EQ(IGET_NUMNGA_STO(), XJLPTX.name_count) << "the names are kept";
  // The fixture does not reset this global, so the test does.
  qa_tags_read = QaTagsRead{};
}

// A symbol's attributes carried over to its new place: every one, empty
// texts too, but its old point; an old number link names the new number.
TEST_F(QaAttdefTest, SavedAttributesGoOverToTheNewSymbolButItsPoint) {
  INIT_QA_NGAS();
  const int32_t old_sym = build::symbol(kCodeInsert, "QASYM8|"), new_sym = build::symbol(kCodeInsert, "QASYM8|");
  int32_t kind = 5, n = old_sym;
  // Keys the point and number positions, whose attributes are treated specially when they are
  // carried over.
  for (int32_t position : {1, 2}) ADD_QA_NGA_TO_NGAS_LIST(position);
  // Stores a text on the old symbol and returns its key. An empty text is written as one blank
  // first and then again with length 0.
  auto put = [&](const char* name, const std::string& value) {
    int32_t key = attribute_name_key(name), len = int32_t(value.size()), one = 1;
    FixedText<256> v(value.empty() ? " " : value);
    PUTNGA(kind, n, key, v.ref(), value.empty() ? one : len);
    if (value.empty()) PUTNGA(kind, n, key, v.ref(), len);
    return key;
  };
  put("QA_PT1", "1.0000,2.0000");
  const int32_t tag = put("PART", "A-7"), empty = put("NOTE", "");
  // Two integers are stored: 40 under the number link, which must turn into the new number 9, and
  // 3 under an ordinary name, which must arrive unchanged.
  int32_t number_key = QA.key[1], old_number = 40, other = attribute_name_key("COUNT"), three = 3;
  IPUTNGA(kind, n, number_key, old_number);
  IPUTNGA(kind, n, other, three);

  // STORE_ATTRIBS has to run first, as REATTACH_QA_ATTRIBS is given the new symbol and number but
  // not the old symbol.
  STORE_ATTRIBS(kind, n);
  int32_t target = new_sym, new_number = 9, spare = 0;
  REATTACH_QA_ATTRIBS(target, new_number, spare, spare);
  // The length starts at -1 and stays negative when the attribute is missing, which tells a
  // missing attribute from an empty text of length 0.
  auto value = [&](int32_t key) {
    FixedText<256> text;
    int32_t k = 5, e = new_sym, kk = key, l = -1;
    GETNGA(k, e, kk, text.ref(), l);
    return l < 0 ? std::string("<none>") : std::string(text.ref().prefix(l));
  };
  EXPECT_EQ(value(QA.key[0]), "<none>") << "the point is written anew";
  EXPECT_EQ(value(tag), "A-7");
  EXPECT_EQ(value(empty), "") << "an empty text is kept";
  EXPECT_EQ(value(number_key), "9");
  EXPECT_EQ(value(other), "3");
}

// With the attribute name table full a QA position gets no key, and nothing
// is written under key 0, where it could not be found again.
TEST_F(QaAttdefTest, AFullNameTableWritesNoLinkUnderKeyZero) {
  INIT_QA_NGAS();
  // Empties the name table and fills it to the last place with N1, N2 and so on. This must follow
  // INIT_QA_NGAS and come before the stores below, which then find no room for the QA names.
  for (int32_t k = 1; k <= kNgaNameCount; ++k) XJNGNM.name(k).fill_blank();
  XJLPTX.name_count = 0;
  for (int32_t k = 1; k <= kNgaNameCount; ++k) attribute_name_key("N" + std::to_string(k));
  ASSERT_EQ(XJLPTX.name_count, kNgaNameCount);
  const int32_t number = build::symbol(kCodeText, "1"), sym = build::symbol(kCodeInsert, "QASYM8|");
  ScopedTraceCapture trace;
  int32_t n = number, kind = 5, owner = sym;
  STO_NGA_OWNER(n, kind, owner);
  double x = 1, y = 2;
  int32_t s = sym;
  STO_NGA_MURDAX_INSERT(s, x, y);
  EXPECT_EQ(QA.key[5], 0);
  EXPECT_EQ(QA.key[0], 0);
  // The count starts at -1, so the 0 expected below must come from INQNGT itself.
  int32_t keys[kNgaMaxListedKeys] = {}, count = -1;
  INQNGT(kind, n, keys, count);
  EXPECT_EQ(count, 0);
  INQNGT(kind, s, keys, count);
  EXPECT_EQ(count, 0);
  EXPECT_NE(trace.take().find("left out"), std::string::npos);
  for (int32_t k = 1; k <= kNgaNameCount; ++k) XJNGNM.name(k).fill_blank();
  XJLPTX.name_count = 0;
}

TEST_F(QaAttdefTest, TheDrawingHeightComesFromItsExtents) {
  const int32_t a = build::point(0.0, -5.0), b = build::point(10.0, 45.0);
  build::line(a, b);
  // With the extents marked invalid the height comes from the line's end points: 45 - (-5) = 50.
  XJCONT.extents_valid = 0;
  double height = 0;
  GET_DRAWING_HEIGHT(height);
  EXPECT_DOUBLE_EQ(height, 50.0) << "worked out from the entities";
  XJCONT.extents_valid = 1;
  const double stored[6] = {10.0, 0.0, 100.0, 300.0, 0.0, 0.0};  // a stored range upside down
  std::copy(stored, stored + 6, XJCONT.extents);
  GET_DRAWING_HEIGHT(height);
  // The stored y values are 100 and 300 in reversed order, yet the height is the positive 200.
  // GET_EXTENTS hands the values back as stored, so ymin is 300.
  EXPECT_DOUBLE_EQ(height, 200.0);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  GET_EXTENTS(xmin, ymin, xmax, ymax);
  EXPECT_DOUBLE_EQ(xmax, 10.0);
  EXPECT_DOUBLE_EQ(ymin, 300.0);
}

TEST_F(QaAttdefTest, TheFirstPairWithAKeyAnswers) {
  int32_t count = 0;
  const std::pair<int32_t, int32_t> pairs[] = {{5, 50}, {7, 70}, {5, 55}};
  // The count includes the repeated key 5, so it reaches 3 although two keys are held, and the
  // first value, 50, stays. The pair is copied because add_id_pair takes its arguments by
  // non-const reference.
  for (auto [k, v] : pairs) add_id_pair(count, k, v);
  EXPECT_EQ(count, 3);
  int32_t five = 5, seven = 7, nine = 9;
  EXPECT_EQ(find_id_pair(five), 50);
  EXPECT_EQ(find_id_pair(seven), 70);
  EXPECT_EQ(find_id_pair(nine), 0);
  count = 0;
  int32_t k = 9, v = 90;
  add_id_pair(count, k, v);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(find_id_pair(five), 0) << "a pair at count 0 starts a new table";
  EXPECT_EQ(find_id_pair(nine), 90);
}

// The limit itself has not yet expired: with 60 seconds allowed and activity at 1000, time 1060 is
// still in time and 1061 is not. After the reset the last activity is 0, so 1000 seconds count as
// passed.
TEST_F(QaAttdefTest, TheStartNumberTimeOutCountsFromTheLastActivity) {
  const QaClock old = set_qa_clock(&fake_qa_clock);
  qa_settings.reask_timeout = 60;
  fake_qa_now = 1000;
  reset_qa_state();
  EXPECT_EQ(qa_time_expired(), 1) << "a cleared drawing counts from time 0";
  touch_qa_time();
  fake_qa_now = 1060;
  EXPECT_EQ(qa_time_expired(), 0);
  fake_qa_now = 1061;
  EXPECT_EQ(qa_time_expired(), 1);
  record_qa_time();
  EXPECT_EQ(qa_time_expired(), 0);
  // The clock is a global function pointer that the teardown leaves alone.
  set_qa_clock(old);
}

}  // namespace
