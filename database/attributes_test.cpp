/*
 * Checks that attribute chains keep their values, key order and cell use through puts, deletes and
 * copies, and that names, report lines and number texts come out as expected. Values go in through
 * PUTNGA or IPUTNGA and come back through GETNGA and INQNGT, while some tests read the raw head
 * cell to see how a value is stored. Chains, cell counter, name table and string work area are
 * shared globals. The tests expect absolute cell numbers, page 1 and name key 1, so each must
 * start from a freshly reset store.
 */
#include "database/attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/fakes/import_fakes_attributes.h"
#include "database/link_cells.h"
#include "database/testing/fresh_text_store.h"
#include "runtime/engine_trace.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/testing/engine_trace_on.h"

namespace {

class Attributes : public FreshTextStore {
 protected:
  // The recorded report and trace lines are globals that tests compare as whole lists, so lines
  // left by an earlier test would break them.
  void SetUp() override {
    FreshTextStore::SetUp();
    reset_fake_graphics_messages();
    import_fake_trace_lines.clear();
  }

  void put_text(int32_t kind, int32_t n, int32_t key, const std::string& text) {
    // Wider than the 255 characters a text may keep, so a 300-character text arrives whole and the
    // cut is made by PUTNGA. The length comes from the string, not from the blank-padded buffer.
    FixedText<512> buffer(text);
    int32_t len = static_cast<int32_t>(text.size());
    PUTNGA(kind, n, key, buffer, len);
  }
  void put_int(int32_t kind, int32_t n, int32_t key, int32_t value) { IPUTNGA(kind, n, key, value); }

  // The value as GETNGA gives it; "<absent>" when it wrote nothing.
  std::string get(int32_t kind, int32_t n, int32_t key) {
    FixedText<256> text("<absent>");
    // GETNGA leaves both arguments alone for an absent key, so -1 surviving the call means absent.
    // A present but empty text sets 0 and gives "" instead.
    int32_t len = -1;
    GETNGA(kind, n, key, text, len);
    if (len < 0) return text.str();
    // GETNGA blanks the whole buffer before it assigns, so nothing of "<absent>" may remain behind
    // a shorter value.
    EXPECT_EQ(text.view().substr(static_cast<size_t>(len)), std::string(256 - len, ' '));
    return std::string(text.view().substr(0, static_cast<size_t>(len)));
  }
  std::vector<int32_t> keys(int32_t kind, int32_t n) {
    // INQNGT stops at 256 keys, which is the room the list needs. It sets count to 0 before it
    // looks at the owner, so the -1 never reaches the vector.
    int32_t list[256], count = -1;
    INQNGT(kind, n, list, count);
    return std::vector<int32_t>(list, list + count);
  }
  // The raw head cell of entity n.
  void head(int32_t kind, int32_t n, int32_t& key, int32_t& is_int, int32_t& value, int32_t& aux) {
    // The address is written out rather than taken from XJLPTX, which makes it an independent
    // check of the layout: kind 2, entity 7 is cell 20000007.
    int32_t cell = (kind - 1) * 20000000 + n, next = 0;
    LGTLNG(cell, key, is_int, value, aux, next);
  }
};

TEST_F(Attributes, IntegersAndTextsReadBack) {
  put_int(2, 7, 5, 42);
  put_text(2, 7, 6, "Pump P-101");
  put_int(2, 7, 8, -13);
  EXPECT_EQ(get(2, 7, 5), "42");
  EXPECT_EQ(get(2, 7, 6), "Pump P-101");
  EXPECT_EQ(get(2, 7, 8), "-13");
  EXPECT_EQ(get(2, 7, 9), "<absent>");
  EXPECT_EQ(get(2, 8, 5), "<absent>") << "another entity has its own chain";
  EXPECT_EQ(get(3, 7, 5), "<absent>") << "another kind has its own chain";
  // A new key fills the chain's empty end cell and a fresh end is linked behind it, so the keys
  // list in the order they were first put.
  EXPECT_EQ(keys(2, 7), (std::vector<int32_t>{5, 6, 8}));

  int32_t kind = 2, n = 7, key = 5, mode = 0, notfound = -1;
  EXPECT_EQ(IGETNGA(kind, n, key, mode, notfound), 42);
  EXPECT_EQ(notfound, 0);
  key = 9;
  EXPECT_EQ(IGETNGA(kind, n, key, mode, notfound), 0);
  EXPECT_EQ(notfound, 1);
  key = 8;
  EXPECT_EQ(IGET_NGAVAL(kind, n, key), -13);
}

TEST_F(Attributes, ATextsValueWordIsItsPageAndIGETNGA0ParsesTheText) {
  put_text(5, 3, 11, "123");
  int32_t kind = 5, n = 3, key = 11, mode = 0, notfound = 0;
  // IGETNGA returns the value word as stored, which for a text is a page and not the number it
  // spells. IGETNGA0 goes through GETNGA and parses the characters, hence 123.
  EXPECT_EQ(IGETNGA(kind, n, key, mode, notfound), 1) << "the text's page in the text store";
  EXPECT_EQ(IGETNGA0(kind, n, key), 123);
}

TEST_F(Attributes, PuttingAKeyAgainReplacesItsValueInPlace) {
  put_text(2, 1, 4, "first");
  put_int(2, 1, 5, 1);
  // The found cell is rewritten with its old next, so key 4 stays ahead of key 5 and no cell is
  // handed out. Its aux becomes 0 because an integer has no text reference.
  put_int(2, 1, 4, 99);  // text becomes integer
  int32_t key = 0, is_int = 0, value = 0, aux = -1;
  head(2, 1, key, is_int, value, aux);
  EXPECT_EQ(key, 4);
  EXPECT_EQ(is_int, 1);
  EXPECT_EQ(value, 99);
  EXPECT_EQ(aux, 0);
  put_text(2, 1, 5, "now text");  // integer becomes text
  EXPECT_EQ(get(2, 1, 4), "99");
  EXPECT_EQ(get(2, 1, 5), "now text");
  EXPECT_EQ(keys(2, 1), (std::vector<int32_t>{4, 5}));
}

TEST_F(Attributes, AnEmptyTextStoresNothingNewAndEmptiesAPresentKey) {
  int32_t free_before = XJLPTX.next_free;
  // For an absent key PUTNGA returns on length 0 before it asks for a cell, so the counter stands
  // still.
  put_text(4, 2, 3, "");
  EXPECT_TRUE(keys(4, 2).empty());
  EXPECT_EQ(XJLPTX.next_free, free_before);

  put_text(4, 2, 3, "value");
  int32_t key = 0, is_int = 0, page = 0, aux = 0;
  head(4, 2, key, is_int, page, aux);
  // For a present key only the text storing is skipped: the cell is written back with its old page
  // and aux 0. That reference unpacks to length 0, so the key still exists and reads as "".
  put_text(4, 2, 3, "");
  EXPECT_EQ(get(4, 2, 3), "");
  int32_t page_after = -1;
  head(4, 2, key, is_int, page_after, aux);
  EXPECT_EQ(page_after, page) << "the value word keeps what it held";
  EXPECT_EQ(aux, 0);
}

TEST_F(Attributes, AKeyWordMarkedAsIntegerGivesTheIntegerZero) {
  // A key above 10000 already carries the integer mark, so PUTNGA drops the text and stores value
  // 0. The key word 10007 unpacks to key 7 with the integer flag set.
  put_text(2, 1, 10007, "ignored");
  int32_t key = 0, is_int = 0, value = -1, aux = -1;
  head(2, 1, key, is_int, value, aux);
  EXPECT_EQ(key, 7);
  EXPECT_EQ(is_int, 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(get(2, 1, 7), "0");
}

TEST_F(Attributes, TextsAreCutAt255Characters) {
  std::string long_text(300, 'L');
  // Index 254 is the 255th character, the last one kept, so finding 'E' at the end pins the cut
  // exactly.
  long_text[254] = 'E';
  put_text(4, 1, 2, long_text);
  put_text(4, 1, 3, "after");
  std::string got = get(4, 1, 2);
  EXPECT_EQ(got.size(), 255u);
  EXPECT_EQ(got.back(), 'E');
  EXPECT_EQ(get(4, 1, 3), "after") << "the length never spills into the reference's offset";
}

TEST_F(Attributes, DeletingKeepsTheRestOfTheChainInOrder) {
  put_int(3, 4, 1, 10);
  put_text(3, 4, 2, "two");
  put_int(3, 4, 3, 30);
  int32_t kind = 3, n = 4, key = 1;
  // The head cell's address is fixed, so it cannot be unlinked. Key 2's cell is copied into it
  // instead, and the head then links straight to key 3.
  DELETE_NGA(kind, n, key);
  EXPECT_EQ(keys(3, 4), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(get(3, 4, 2), "two");
  EXPECT_EQ(get(3, 4, 3), "30");
  key = 3;  // the last one: its cell becomes the chain's end
  DELETE_NGA(kind, n, key);
  EXPECT_EQ(keys(3, 4), (std::vector<int32_t>{2}));
  key = 77;  // absent: nothing changes
  DELETE_NGA(kind, n, key);
  EXPECT_EQ(keys(3, 4), (std::vector<int32_t>{2}));
  // Fills the cell that key 3 gave up, now the chain's end, and so lands right behind key 2.
  put_int(3, 4, 5, 50);
  EXPECT_EQ(keys(3, 4), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(get(3, 4, 5), "50");
}

TEST_F(Attributes, DeletingAllEmptiesTheHeadAndANewChainStartsThere) {
  put_int(1, 9, 1, 1);
  put_int(1, 9, 2, 2);
  int32_t kind = 1, n = 9;
  // Only the head is zeroed. The cell of key 2 keeps its contents but nothing links to it any
  // more, and the next put finds the head as the empty end.
  DELETE_NGAS(kind, n);
  EXPECT_EQ(get(1, 9, 1), "<absent>");
  EXPECT_TRUE(keys(1, 9).empty());
  put_int(1, 9, 3, 33);
  int32_t key = 0, is_int = 0, value = 0, aux = 0;
  head(1, 9, key, is_int, value, aux);
  EXPECT_EQ(key, 3);
  EXPECT_EQ(value, 33);
}

TEST_F(Attributes, CellsComeFromTheCounterAndAreNeverReused) {
  EXPECT_EQ(XJLPTX.next_free, 120000000);
  put_int(2, 1, 1, 1);  // head cell + one fresh end cell
  // The first put linked cell 120000000 as the end. This one fills it and links 120000001, leaving
  // the counter at 120000002.
  put_int(2, 1, 2, 2);
  EXPECT_EQ(XJLPTX.next_free, 120000002);
  int32_t kind = 2, n = 1, key = 1;
  DELETE_NGA(kind, n, key);
  // The delete copied cell 120000000 into the head and left it unlinked. This put fills the end,
  // 120000001, and takes 120000002 from the counter rather than the unlinked cell.
  put_int(2, 1, 3, 3);
  EXPECT_EQ(XJLPTX.next_free, 120000003);
  EXPECT_EQ(keys(2, 1), (std::vector<int32_t>{2, 3}));
  // Draw-order entries (kind 7) have chains in the spare store's kind too.
  put_int(7, 5, 1, 71);
  EXPECT_EQ(get(7, 5, 1), "71");
}

TEST_F(Attributes, InactivePointsAndPlanesReadAsAbsent) {
  put_int(1, 4, 1, 5);
  put_int(6, 4, 1, 6);
  EXPECT_EQ(get(1, 4, 1), "5");
  int32_t p = 4, deleted = -32000, next = 0;
  // Only the point's own record changes; its chain still holds 5. GETNGA, and IGETNGA with mode 1,
  // stop at the activity test before walking it.
  LPTPCK(p, deleted, next);
  EXPECT_EQ(get(1, 4, 1), "<absent>");
  EXPECT_EQ(get(6, 4, 1), "<absent>") << "plane 4 was never stored";
  int32_t kind = 1, n = 4, key = 1, mode = 1, notfound = 0;
  EXPECT_EQ(IGETNGA(kind, n, key, mode, notfound), 0);
  EXPECT_EQ(notfound, 1);
  mode = 0;
  EXPECT_EQ(IGETNGA(kind, n, key, mode, notfound), 5) << "mode 0 does not ask whether the owner is active";
}

TEST_F(Attributes, CopiesKeepIntegersAsIntegersAndTextsAsTexts) {
  put_int(5, 1, 5, 7);
  put_text(5, 1, 6, "label");
  put_text(5, 1, 7, "x");
  // The key has to be put with a text first, because an empty text for an absent key would store
  // nothing and leave no case to test.
  put_text(5, 1, 7, "");  // an empty text is not copied
  put_int(5, 2, 9, 90);   // the target keeps what it had
  int32_t kind = 5, from = 1, to = 2;
  COPY_NGAS(kind, from, to);
  // Copies are put one by one behind the target's own key 9, and key 7 is passed over because its
  // text is empty.
  EXPECT_EQ(keys(5, 2), (std::vector<int32_t>{9, 5, 6}));
  EXPECT_EQ(get(5, 2, 5), "7");
  EXPECT_EQ(get(5, 2, 6), "label");
  int32_t n = 2, key = 5, mode = 0, notfound = 0;
  EXPECT_EQ(IGETNGA(kind, n, key, mode, notfound), 7) << "a page number copied stays a number";
  EXPECT_EQ(keys(5, 1), (std::vector<int32_t>{5, 6, 7})) << "the source is unchanged";
}

TEST_F(Attributes, KeysAreListedUpTo256) {
  // Each put hands out one cell, so the chain has 301 cells with its end. The walk's bound, cells
  // handed out plus 2, is 302 and still reaches key 300, although the listing stops at 256.
  for (int32_t k = 1; k <= 300; ++k) put_int(2, 3, k, k);
  std::vector<int32_t> listed = keys(2, 3);
  ASSERT_EQ(listed.size(), 256u);
  EXPECT_EQ(listed.front(), 1);
  EXPECT_EQ(listed.back(), 256);
  EXPECT_EQ(get(2, 3, 300), "300");
}

TEST_F(Attributes, InvalidOwnersHaveNoChain) {
  // Kinds 0 and 8 and entity -1 lie just outside the valid ranges. The search gives cell number 0
  // for them, and IPUTNGA returns before taking a cell.
  put_int(0, 1, 1, 1);
  put_int(8, 1, 1, 1);
  put_int(2, -1, 1, 1);
  EXPECT_EQ(XJLPTX.next_free, 120000000);
  EXPECT_EQ(get(8, 1, 1), "<absent>");
}

TEST_F(Attributes, TheNameTableHolds1024Names) {
  EXPECT_EQ(attribute_name_key("V_PAGE"), 1);
  EXPECT_EQ(attribute_name_key("TAG"), 2);
  EXPECT_EQ(attribute_name_key("V_PAGE"), 1);
  for (int32_t i = 3; i <= 1024; ++i) ASSERT_EQ(attribute_name_key("NAME" + std::to_string(i)), i);
  EXPECT_EQ(XJLPTX.name_count, 1024);
  EXPECT_EQ(attribute_name_key("ONE_TOO_MANY"), 0);
  // The lookup comes before the test for a full table, so stored names keep their keys when no new
  // one fits.
  EXPECT_EQ(attribute_name_key("NAME1024"), 1024);
  EXPECT_EQ(XJNGNM.name(2).str(), "TAG");
}

// Report lines of one attribute.
struct DisplayCase {
  // Selects the label: a stored name, blanks when the table has none (key 5 here), or the reserved
  // text from 1000 up.
  int32_t key;
  int32_t len;
  int32_t mode;
  std::vector<std::string> lines;
};

TEST_F(Attributes, DisplayShowsTheNameAndContinuesLongValues) {
  attribute_name_key("DRAWING_NUMBER_AND_MORE");  // key 1: only 20 characters shown
  std::string value(200, ' ');
  for (int i = 0; i < 200; ++i) value[static_cast<size_t>(i)] = static_cast<char>('a' + i % 26);
  // Filled once for all cases, each of which shows only its first len characters.
  XJTMPC.stx.assign(value);
  const std::string name20 = "DRAWING_NUMBER_AND_M";
  // The first line takes 160 - 20 - 3 = 137 characters. A length of 200 therefore leaves 63 for a
  // line indented by 22, while exactly 137 gives no second line.
  DisplayCase cases[] = {
      {1, 200, 0, {" " + name20 + " " + value.substr(0, 137), std::string(22, ' ') + value.substr(137)}},
      {1, 137, 0, {" " + name20 + " " + value.substr(0, 137)}},
      {1, 3, 1, {"", " " + name20 + " abc"}},
      {1234, 3, 0, {" RESERVED NGA 1000= abc"}},
      {5, 2, 0, {" " + std::string(20, ' ') + " ab"}},
  };
  for (const DisplayCase& c : cases) {
    reset_fake_graphics_messages();
    int32_t key = c.key, len = c.len, mode = c.mode;
    DISPLAY_NGA(key, len, mode);
    std::vector<std::string> expected;
    // Passing the expected line through a 256-character field treats trailing blanks as the
    // recorded lines do.
    for (const std::string& l : c.lines) expected.push_back(FixedText<256>(l).str());
    EXPECT_EQ(g_fake_graphics_messages.status_lines, expected) << c.key << " " << c.len;
  }
}

TEST_F(Attributes, DisplayOfAnEntityListsEveryAttributeButEmptyTexts) {
  attribute_name_key("TAG");
  attribute_name_key("PAGE");
  put_text(5, 1, 1, "P-101");
  put_int(5, 1, 2, 3);
  put_text(5, 1, 3, "x");
  put_text(5, 1, 3, "");
  int32_t kind = 5, n = 1, mode = 0;
  DISPLAY_NGAS(kind, n, mode);
  EXPECT_EQ(g_fake_graphics_messages.status_lines,
            (std::vector<std::string>{" TAG                  P-101", " PAGE                 3"}));
}

TEST_F(Attributes, TheTraceWritesTheSameLinesTrimmed) {
  attribute_name_key("TAG");
  XJTMPC.stx.assign("value");
  int32_t key = 1, len = 5, mode = 1;
  TRACE_NGA(key, len, mode);
  EXPECT_EQ(import_fake_trace_lines, (std::vector<std::string>{" ", " TAG                  value"}));
}

TEST_F(Attributes, TheChainTraceListsEveryCellAndItsValues) {
  EngineTraceOn engine_trace;
  attribute_name_key("TAG");
  put_text(2, 5, 1, "P-1");
  put_int(2, 5, 1000, 9);
  int32_t kind = 2, n = 5, mode = 0;
  TRACE_NGAS(kind, n, mode);
  std::string trace = engine_trace.lines();
  size_t at = trace.find("TRACE_NGAS:IENTYP,IENT=");
  ASSERT_NE(at, std::string::npos) << trace;
  // The end cell is listed as key 0 with no flag line after it. Only these cell lines go to the
  // engine trace; the value lines are collected separately in import_fake_trace_lines.
  std::string expected_cells =
      "ITHNGA=          1\nLFLG_INT=          0\nITHNGA=       1000\nLFLG_INT=          1\nITHNGA=          0\n";
  EXPECT_NE(trace.find(expected_cells, at), std::string::npos) << trace;
  EXPECT_EQ(import_fake_trace_lines,
            (std::vector<std::string>{" TAG                  P-1", " RESERVED NGA 1000= 9"}));
}

TEST_F(Attributes, PlainUnsignedIntegersAreRecognised) {
  // The cases sit on the limits: 16 characters exceed the 15 allowed, 2147483647 is the largest
  // value taken, a sign is refused, and blanks between digits are skipped, so "1 2" gives 12.
  struct Case {
    std::string text;
    int32_t n;
    bool ok;
    int32_t value;
  } cases[] = {
      {" 12 ", 4, true, 12},  {"-5", 2, false, 0},         {"1234567890123456", 16, false, 0},
      {"   ", 3, false, 0},   {"1 2", 3, true, 12},        {"12a", 3, false, 0},
      {"2147483647", 10, true, 2147483647}, {"2147483648", 10, false, 0}, {"7", 0, false, 0},
  };
  for (const Case& c : cases) {
    FixedText<32> text(c.text);
    int32_t n = c.n, value = -1;
    EXPECT_EQ(IS_INTEGER(text, n, value), c.ok) << c.text;
    // On failure IS_INTEGER leaves the output untouched, so the value is compared only for
    // accepted texts.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
