// The QA inquiries: which symbols are QA symbols, their number texts and QA
// attributes, attribute values as text, texts read back, and what the
// inquiry reports ask: the drawing's extents and a QA number's text.
#include "markup/qa_inquiries.h"

#include <gtest/gtest.h>

#include <string>

#include "database/attributes.h"
#include "database/layer_states.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "inquiry/upcalls.h"
#include "markup/qa_attributes.h"
#include "markup/markup_state.h"
#include "markup/qa_tags.h"

namespace {

constexpr int32_t kMarkupLayer = 1, kOtherLayer = 2;

class QaInquiries : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_text_store();
    QA = QaBlock{};
    SKETCH.markup_layer = kMarkupLayer;
  }
  void TearDown() override {
    QA = QaBlock{};
    SKETCH = SketchBlock{};
    free_text_store();
    end_empty_database();
  }
  static int32_t reference(const std::string& name, int32_t layer = kMarkupLayer) {
    return build::symbol(kCodeInsert, name, layer);
  }
  static int32_t text(const std::string& s, int32_t layer = kMarkupLayer) { return build::symbol(kCodeText, s, layer); }
  // Gives QA position p (1..6) its key, as placing the first symbol does.
  static int32_t key_of(int32_t position, const char* tag) {
    QA.key[position - 1] = attribute_name_key(tag);
    return QA.key[position - 1];
  }
  static void own(int32_t text_symbol, int32_t owner) {
    int32_t kind = 5, n = text_symbol, key = key_of(6, "ID_OWNER"), value = owner;
    IPUTNGA(kind, n, key, value);
  }
  static void put_text(int32_t symbol, int32_t key, const std::string& value) {
    int32_t kind = 5, n = symbol, k = key, len = static_cast<int32_t>(value.size());
    FixedText<256> buffer(value);
    PUTNGA(kind, n, k, buffer.ref(), len);
  }
};

TEST_F(QaInquiries, AQaSymbolIsABlockReferenceNamedQasymOrQacir) {
  struct Case {
    const char* name;
    int32_t code, expected;
  };
  const Case cases[] = {
      {"QASYM8|", kCodeInsert, 1},          {"C:\\blocks\\qacirc|", kCodeInsert, 1},
      {"qasym5$X$", kCodeInsert, 1},        {"QASYMBOL", kCodeInsert, 1},  // the prefix is enough here
      {"QASY", kCodeInsert, 0},             {"MYQASYM8", kCodeInsert, 0},
      {"\\QASYM6\\DOOR|", kCodeInsert, 0},  {"QASYM8", kCodeText, 0},
  };
  for (const Case& c : cases) {
    int32_t n = build::symbol(c.code, c.name);
    EXPECT_EQ(IS_QASYM(n), c.expected) << c.name;
  }
}

TEST_F(QaInquiries, TheDrawingHasQaSymbolsOnlyOnTheMarkupLayerByTheirExactBaseNames) {
  EXPECT_EQ(INQ_HAS_QA_SYMS(), 0);
  reference("QASYM8|", kOtherLayer);
  reference("QASYMX|");
  text("QASYM8");
  EXPECT_EQ(INQ_HAS_QA_SYMS(), 0);
  const int32_t qa = reference("D:\\work\\qasym5$X$|");
  FixedText<256> name;
  int32_t n = qa;
  GET_REFSYM_BASE_NAME(n, name.ref());
  EXPECT_EQ(name.ref().trimmed(), "QASYM5");
  EXPECT_EQ(INQ_HAS_QA_SYMS(), 1);
  GSTSTR(n);
  XJTEXT.rec.word(symbol_word::kCode) = -kCodeInsert;
  PSTSTR(n);
  EXPECT_EQ(INQ_HAS_QA_SYMS(), 0) << "an inactive one does not count";
}

// The base name of the references the program makes (the work folder, the
// name and "|") and of those read from drawings made elsewhere.
TEST_F(QaInquiries, TheBaseNameIsTheNameAfterTheLastFolder) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"/home/u/.local/share/Orbelco/VT9.0/QASYM8|", "QASYM8"},
      {"/work/QACIRC|", "QACIRC"},
      {"C:\\VT\\qasym7|", "QASYM7"},
      {"qasym5$X$", "QASYM5"},
      {"QASYM9|", "QASYM9"},
  };
  for (const Case& c : cases) {
    int32_t n = reference(c.text);
    FixedText<256> name;
    GET_REFSYM_BASE_NAME(n, name.ref());
    EXPECT_EQ(name.ref().trimmed(), c.name) << c.text;
  }
  EXPECT_EQ(INQ_HAS_QA_SYMS(), 1);
}

TEST_F(QaInquiries, TheNumberIsTheShownTextItsSymbolOwns) {
  int32_t sym = reference("QASYM8|");
  EXPECT_EQ(INQ_QA_NUM(sym), 0) << "no owner key yet";
  const int32_t other = text("7");
  const int32_t number = text("12");
  own(other, sym + 5);
  own(number, sym);
  EXPECT_EQ(INQ_QA_NUM(sym), number);
  int32_t owner = 0, t = number;
  EXPECT_EQ(INQ_IS_QA_NUM(t, owner), 1);
  EXPECT_EQ(owner, sym);
  FixedText<256> shown;
  EXPECT_EQ(IGET_TEXTVAL(t, shown.ref()), 2);
  EXPECT_EQ(shown.view(), std::string("12") + std::string(254, ' '));
  int32_t layer = kMarkupLayer, off = 0;
  IDX_ACTIVATE_LAY(layer, off);
  EXPECT_EQ(INQ_QA_NUM(sym), 0) << "a number on a layer that is off is not found";
}

// Owners answer for numbers (kind 5) and leaders (kind 6) whether or not the
// symbol still exists; a leader on a layer that is off has no owner.
TEST_F(QaInquiries, NumbersAndLeadersKnowTheirOwnerWhileShown) {
  int32_t sym = reference("QASYM8|");
  int32_t number = text("3");
  own(number, sym);
  int32_t leader = build::plane(65536, kMarkupLayer), stray = build::plane();
  int32_t kind = 6, key = QA.key[5], value = sym;
  IPUTNGA(kind, leader, key, value);
  int32_t owner = -1;
  EXPECT_EQ(INQ_IS_QA_LEADER(leader, owner), 1);
  EXPECT_EQ(owner, sym);
  owner = -1;
  EXPECT_EQ(INQ_IS_QA_LEADER(stray, owner), 0);
  EXPECT_EQ(owner, 0);

  GSTSTR(sym);
  XJTEXT.rec.word(symbol_word::kCode) = 0;  // the symbol deleted
  PSTSTR(sym);
  owner = 0;
  EXPECT_EQ(INQ_IS_QA_NUM(number, owner), 1);
  EXPECT_EQ(owner, sym);
  EXPECT_EQ(INQ_IS_QA_LEADER(leader, owner), 1);

  int32_t layer = kMarkupLayer, off = 0;
  IDX_ACTIVATE_LAY(layer, off);
  owner = -1;
  EXPECT_EQ(INQ_IS_QA_LEADER(leader, owner), 0) << "a leader on a hidden layer";
  EXPECT_EQ(owner, 0);
}

// The positions a writer must store: none before any key is given, the six
// fixed ones and the user tags once one position has a known key.
TEST_F(QaInquiries, QaTagsCountOnceAPositionHasAKnownKey) {
  EXPECT_EQ(INQ_HAS_QA_TAGS(), 0);
  QA.user_tag_count = 3;
  EXPECT_EQ(INQ_HAS_QA_TAGS(), 0) << "user tags without keys";
  QA.key[8] = XJLPTX.name_count + 1;
  EXPECT_EQ(INQ_HAS_QA_TAGS(), 0) << "a key beyond the name table is not valid";
  key_of(6, "ID_OWNER");
  EXPECT_EQ(INQ_HAS_QA_TAGS(), 9);
  QA.user_tag_count = 200;
  EXPECT_EQ(INQ_HAS_QA_TAGS(), 100);
}

TEST_F(QaInquiries, TheFirstPointAndOtherAttributesReadAsText) {
  int32_t sym = reference("QASYM8|");
  EXPECT_EQ(INQ_HAS_QA_PT1(sym), 0) << "a position without a key is never found";
  const int32_t key = key_of(1, "QA_PT1");
  EXPECT_EQ(INQ_HAS_QA_PT1(sym), 0);
  put_text(sym, key, "100,50");
  EXPECT_EQ(INQ_HAS_QA_PT1(sym), 1);

  int32_t kind = 5, k = key, unused = 0, not_found = -1;
  FixedText<256> value("junk");
  GET_NGA_SVAL(kind, sym, k, value.ref(), unused, not_found);
  EXPECT_EQ(not_found, 0);
  EXPECT_EQ(value.ref().trimmed(), "100,50");
  int32_t count_key = attribute_name_key("COUNT"), count = 42;
  IPUTNGA(kind, sym, count_key, count);
  GET_NGA_SVAL(kind, sym, count_key, value.ref(), unused, not_found);
  EXPECT_EQ(not_found, 0);
  EXPECT_EQ(value.ref().trimmed(), "42");
  int32_t missing = attribute_name_key("NOTE");
  GET_NGA_SVAL(kind, sym, missing, value.ref(), unused, not_found);
  EXPECT_EQ(not_found, 1);
  EXPECT_EQ(value.ref().trimmed(), "");
}

// The services the inquiry reports ask of the mark-up folder: the drawing's
// extents and a QA symbol's number text.
TEST_F(QaInquiries, TheExtentsAreTheStoredOnesWhileValidElseTheComputedRange) {
  build::line(build::point(-5, 2), build::point(30, 15));
  const double stored[6] = {50, 10, 40, 20, 0, 0};
  std::copy(stored, stored + 6, XJCONT.extents);
  XJCONT.extents_valid = 1;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  GET_EXTENTS(xmin, ymin, xmax, ymax);
  EXPECT_EQ(xmin, 10);
  EXPECT_EQ(ymin, 20);
  EXPECT_EQ(xmax, 50);
  EXPECT_EQ(ymax, 40);
  XJCONT.extents_valid = 0;
  GET_EXTENTS(xmin, ymin, xmax, ymax);
  EXPECT_EQ(xmin, -5);
  EXPECT_EQ(ymin, 2);
  EXPECT_EQ(xmax, 30);
  EXPECT_EQ(ymax, 15);
}

TEST_F(QaInquiries, TheQaNumberTextIsUnpackedIntoTheTextWorkArea) {
  int32_t s = reference("QASYM8|");
  EXPECT_EQ(IGET_QA_NUM_VAL(s), 0) << "no number text";
  own(text("A-12"), s);
  XJTMPC.stx.assign("left over from before");
  EXPECT_EQ(IGET_QA_NUM_VAL(s), 4);
  EXPECT_EQ(XJTMPC.stx.view(), std::string("A-12") + std::string(252, ' '));
}

}  // namespace
