// The QA links brought up to date after a read: owners remapped through the
// symbols' old numbers, number texts found by an equal number value or by
// the symbol's insertion point in older drawings, old leaders taken by how
// close they start to a symbol, and QA symbols off the mark-up layer left
// alone.
#include "markup/qa_link_updates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "dwgread/upcalls.h"
#include "import/upcalls.h"
#include "markup/markup_state.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/testing/qa_fixture.h"

namespace {

constexpr int32_t kForeignLayer = 1;
constexpr int32_t kNumberPosition = 2, kOldLeaderPosition = 3, kOldOwnerPosition = 4, kIdEntPosition = 5,
                  kOwnerPosition = 6;

class QaLinkUpdates : public QaMarkupTest {
 protected:
  void SetUp() override {
    QaMarkupTest::SetUp();
    for (int32_t position = 1; position <= 6; ++position) {
      int32_t p = position;
      ADD_QA_NGA_TO_NGAS_LIST(p);
    }
  }
  int32_t qa_symbol(double x, double y, double size = 4.0, int32_t layer = -1) {
    build::PlacedSymbol s;
    s.code = kCodeInsert;
    s.layer = layer < 0 ? mu_ : layer;
    s.x = x;
    s.y = y;
    s.height = s.width = s.scale3 = size;
    return build::placed_symbol("QASYM8|", s);
  }
  int32_t text(const std::string& value, double x, double y, int32_t layer = -1) {
    build::PlacedSymbol s;
    s.layer = layer < 0 ? mu_ : layer;
    s.x = x;
    s.y = y;
    return build::placed_symbol(value, s);
  }
  // A plane over points at the vertices given.
  int32_t plane(std::vector<std::pair<double, double>> vertices) {
    std::vector<int32_t> points;
    for (const auto& [x, y] : vertices) points.push_back(build::point(x, y));
    return build::plane_over(points, 65536, mu_);
  }
  static void put_int(int32_t kind, int32_t n, int32_t position, int32_t value) {
    int32_t k = kind, e = n, key = qa_position_key(position), v = value;
    IPUTNGA(k, e, key, v);
  }
  // As extended data reads a value back: a text.
  static void put_text(int32_t kind, int32_t n, int32_t position, const std::string& value) {
    int32_t k = kind, e = n, key = qa_position_key(position), len = int32_t(value.size());
    FixedText<256> v(value);
    PUTNGA(k, e, key, v.ref(), len);
  }
  // The value at a position read as a number; -1 when absent.
  static int32_t read(int32_t kind, int32_t n, int32_t position) {
    int32_t k = kind, e = n, key = qa_position_key(position), mode = 0, not_found = 0;
    IGETNGA(k, e, key, mode, not_found);
    if (not_found != 0) return -1;
    return IGETNGA0(k, e, key);
  }
  static int32_t owner(int32_t kind, int32_t n) { return read(kind, n, kOwnerPosition); }
  static void update(int32_t generation) {
    set_qa_attrib_version(generation);
    UPDATE_QA_SYMS();
  }
};

// Generation 2: every number and leader follows its symbol's old number to
// its present one, whether the owner came as a number or as a text; the
// first symbol of an old number wins; an owner without a pair keeps its
// value; the old numbers are removed, except on another layer, where
// nothing is touched.
TEST_F(QaLinkUpdates, OwnersFollowTheOldNumbersOfTheirSymbols) {
  const int32_t a = qa_symbol(10, 10), b = qa_symbol(30, 10), twin = qa_symbol(50, 10);
  const int32_t elsewhere = qa_symbol(10, 40, 4.0, kForeignLayer);
  put_int(kSymbol, a, kIdEntPosition, 501);
  put_int(kSymbol, b, kIdEntPosition, 502);
  put_int(kSymbol, twin, kIdEntPosition, 501);
  put_int(kSymbol, elsewhere, kIdEntPosition, 504);
  const int32_t a_number = text("1", 10, 10), b_number = text("2", 30, 10), stray = text("9", 20, 20);
  const int32_t elsewhere_number = text("4", 10, 40, kForeignLayer);
  put_int(kSymbol, a_number, kOwnerPosition, 501);
  put_text(kSymbol, b_number, kOwnerPosition, "502");
  put_int(kSymbol, stray, kOwnerPosition, 999);
  put_int(kSymbol, elsewhere_number, kOwnerPosition, 504);
  const int32_t b_leader = plane({{30, 16}, {30, 30}, {31, 30}});
  put_text(kPlane, b_leader, kOwnerPosition, "502");

  update(2);

  EXPECT_EQ(owner(kSymbol, a_number), a) << "the first symbol of old number 501";
  EXPECT_EQ(owner(kSymbol, b_number), b) << "an owner read back as a text";
  EXPECT_EQ(owner(kPlane, b_leader), b);
  EXPECT_EQ(owner(kSymbol, stray), 999) << "no pair: the value stays";
  int32_t b_symbol = b;
  EXPECT_EQ(INQ_QA_NUM(b_symbol), b_number);
  for (int32_t s : {a, b, twin}) EXPECT_EQ(read(kSymbol, s, kIdEntPosition), -1) << s;
  EXPECT_EQ(read(kSymbol, elsewhere, kIdEntPosition), 504) << "another layer";
  EXPECT_EQ(owner(kSymbol, elsewhere_number), 504);
  EXPECT_EQ(INQ_MU_LAY_ACTIVE_ONLY(), 0);
}

// Generation 1: the texts whose number value equals a symbol's become its
// numbers (all of them), the values removed from both; a symbol without a
// value pairs with nothing, not with every text that has none.
TEST_F(QaLinkUpdates, EqualNumberValuesLinkTextsInGenerationOne) {
  const int32_t seven = qa_symbol(10, 10), bare = qa_symbol(30, 10);
  put_text(kSymbol, seven, kNumberPosition, "7");
  const int32_t first = text("7", 40, 40), second = text("7a", 50, 40), other = text("8", 10, 30),
                plain = text("note", 20, 30);
  put_text(kSymbol, first, kNumberPosition, "7");
  put_text(kSymbol, second, kNumberPosition, "7");
  put_text(kSymbol, other, kNumberPosition, "8");

  update(1);

  EXPECT_EQ(owner(kSymbol, first), seven);
  EXPECT_EQ(owner(kSymbol, second), seven);
  EXPECT_EQ(read(kSymbol, first, kNumberPosition), -1);
  EXPECT_EQ(read(kSymbol, seven, kNumberPosition), -1);
  EXPECT_EQ(owner(kSymbol, other), -1);
  EXPECT_EQ(read(kSymbol, other, kNumberPosition), 8);
  EXPECT_EQ(owner(kSymbol, plain), -1) << "the symbol without a value takes nothing";
  int32_t b = bare;
  EXPECT_EQ(INQ_QA_NUM(b), 0);
}

// Generation 0: of two texts exactly at the symbol's insertion point the
// lower-numbered becomes its number; a text 0.00002 away does not.
TEST_F(QaLinkUpdates, ATextAtTheInsertionPointIsTheNumberInGenerationZero) {
  const int32_t near_miss = text("5", 10.00002, 10);
  const int32_t symbol = qa_symbol(10, 10), missed = qa_symbol(30, 10);
  const int32_t first = text("1", 10, 10), second = text("2", 10, 10);
  text("3", 30, 10.00002);
  QA.key[kNumberPosition - 1] = 0;

  update(0);

  EXPECT_EQ(owner(kSymbol, first), symbol);
  EXPECT_EQ(owner(kSymbol, second), -1);
  EXPECT_EQ(owner(kSymbol, near_miss), -1);
  int32_t m = missed;
  EXPECT_EQ(INQ_QA_NUM(m), 0);
  EXPECT_GT(qa_position_key(kNumberPosition), 0) << "the number position has its key";
}

// Generation 0 leaders: an old leader (QA_LEADER) with a vertex closer than
// 1.1 symbol sizes to the insertion point is linked and loses its old
// marks; at 1.1 sizes (the factor as single-precision 1.1), with five
// vertices or without the old mark it is not.
TEST_F(QaLinkUpdates, OldLeadersCloseToASymbolAreLinkedInGenerationZero) {
  struct Case {
    const char* what;
    double nearest;  // in symbol sizes
    int32_t vertices;
    bool marked, linked;
  } cases[] = {{"1.09 sizes", 1.09, 3, true, true},
               {"1.1 sizes", double(1.1f), 3, true, false},
               {"four vertices", 0.5, 4, true, true},
               {"five vertices", 0.5, 5, true, false},
               {"no old mark", 0.5, 3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double size = 4.0, x = 0, y = 0;  // the distance to the nearest vertex is exact
    int32_t symbol = qa_symbol(x, y, size);
    std::vector<std::pair<double, double>> vertices;
    for (int32_t i = 0; i < c.vertices; ++i) vertices.emplace_back(x + c.nearest * size + 3.0 * i, y + (i % 2));
    int32_t leader = plane(vertices);
    if (c.marked) {
      put_int(kPlane, leader, kOldLeaderPosition, 1);
      put_int(kPlane, leader, kOldOwnerPosition, 77);
    }

    update(0);

    EXPECT_EQ(owner(kPlane, leader), c.linked ? symbol : -1);
    if (c.linked) {
      EXPECT_EQ(read(kPlane, leader, kOldLeaderPosition), -1);
      EXPECT_EQ(read(kPlane, leader, kOldOwnerPosition), -1);
    } else if (c.marked) {
      EXPECT_EQ(read(kPlane, leader, kOldOwnerPosition), 77);
    }
    // Out of the way of the next case.
    GSTSTR(symbol);
    XJTEXT.rec.word(symbol_word::kCode) = 0;
    PSTSTR(symbol);
    GSTPLA(leader);
    XJPLAN.rec.word(plane_word::kPen) = kRemovedStatus;
    PSTPLA(leader);
  }
}

}  // namespace
