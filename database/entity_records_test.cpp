#include "database/entity_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "database/entity_ids.h"
#include "database/record_stores.h"
#include "database/testing/fresh_database.h"

namespace {

// Byte offset of word w.
constexpr size_t at(int32_t w) { return static_cast<size_t>(w - 1) * 4; }

template <int32_t N>
double double_at_byte(const WordRecord<N>& r, size_t byte) {
  double d;
  std::memcpy(&d, reinterpret_cast<const char*>(r.data()) + byte, sizeof d);
  return d;
}

template <int32_t N>
int32_t int_at_byte(const WordRecord<N>& r, size_t byte) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(r.data()) + byte, sizeof v);
  return v;
}

}  // namespace

// The native files write these records byte for byte: sizes, the word offsets
// of the doubles and the extents as the last 48 bytes are fixed.
TEST(EntityRecords, LayoutsArePinnedAtTheByteLevel) {
  EXPECT_EQ(CircleRecord::bytes(), 112u);
  EXPECT_EQ(CurveRecord::bytes(), 84u);
  EXPECT_EQ(PlaneRecord::bytes(), 104u);
  EXPECT_EQ(SymbolRecord::bytes(), 244u);

  EXPECT_EQ(at(circle_word::kExtents) + 48, CircleRecord::bytes());
  EXPECT_EQ(at(curve_word::kExtents) + 48, CurveRecord::bytes());
  EXPECT_EQ(at(plane_word::kExtents) + 48, PlaneRecord::bytes());
  EXPECT_EQ(at(symbol_word::kExtents) + 48, SymbolRecord::bytes());

  struct Double {
    int32_t word;
    size_t byte;
  };
  // Circle: spare length at byte 32, frame angles at 40, extents at 64.
  CircleRecord c;
  for (Double d : {Double{circle_word::kSpareLength, 32}, {circle_word::kFrame, 40}, {circle_word::kExtents, 64}}) {
    c.set_dbl(d.word, 1.5 + d.word);
    EXPECT_EQ(double_at_byte(c, d.byte), 1.5 + d.word) << "circle word " << d.word;
  }
  // Curve: frame angles at byte 12 (an odd word), extents at 36.
  CurveRecord cu;
  for (Double d : {Double{curve_word::kFrame, 12}, {curve_word::kExtents, 36}}) {
    cu.set_dbl(d.word, -2.25 * d.word);
    EXPECT_EQ(double_at_byte(cu, d.byte), -2.25 * d.word) << "curve word " << d.word;
  }
  // Plane: frame at 24, pattern scale at 48, extents at 56.
  PlaneRecord p;
  for (Double d : {Double{plane_word::kFrame, 24}, {plane_word::kPatternScale, 48}, {plane_word::kExtents, 56}}) {
    p.set_dbl(d.word, 3.0 * d.word);
    EXPECT_EQ(double_at_byte(p, d.byte), 3.0 * d.word) << "plane word " << d.word;
  }
  // Symbol: sizes, insertion point, scales, angles, clip box, pixel sizes.
  SymbolRecord s;
  for (Double d : {Double{symbol_word::kSize1, 36}, {symbol_word::kInsertion, 44}, {symbol_word::kSize2, 76},
                   {symbol_word::kScale3, 84}, {symbol_word::kAngles, 92}, {symbol_word::kClipBox, 124},
                   {symbol_word::kPixelWidth, 180}, {symbol_word::kPixelHeight, 188},
                   {symbol_word::kExtents, 196}}) {
    s.set_dbl(d.word, 0.5 * d.word);
    EXPECT_EQ(double_at_byte(s, d.byte), 0.5 * d.word) << "symbol word " << d.word;
  }
  s.word(symbol_word::kCode) = 998;
  s.word(symbol_word::kFlags) = 77;
  EXPECT_EQ(int_at_byte(s, 16), 998);
  EXPECT_EQ(int_at_byte(s, 68), 77);
}

TEST(EntityIds, CellCodesSplitIntoFamilyAndIndex) {
  struct Case {
    int32_t code, family, index;
  };
  for (Case c : {Case{7, 1, 7}, {20000005, 2, 5}, {40000001, 3, 1}, {80000003, 5, 3}, {119999999, 6, 19999999},
                 {0, 1, 0}}) {
    int32_t code = c.code, n = -1;
    EXPECT_EQ(IEN_TYPE(code, n), c.family) << c.code;
    EXPECT_EQ(n, c.index) << c.code;
  }
  struct Id {
    int32_t id, kind, n;
  };
  for (Id c : {Id{7, kLine, 7}, {40000000, kLine, 40000000}, {40000001, kCurve, 1}, {60000002, kCircle, 2},
               {80000003, kSymbol, 3}, {100000004, kPlane, 4}}) {
    int32_t n = 0;
    EXPECT_EQ(entity_kind_of_id(c.id, n), c.kind) << c.id;
    EXPECT_EQ(n, c.n) << c.id;
  }
}

using RecordBuffers = FreshDatabase;

TEST_F(RecordBuffers, LoadingBeyondTheHighestGivesAClearedRecord) {
  XJLLAY.layer_word = 4242;
  XJCIRC.rec.word(circle_word::kCentre) = 99;
  int32_t n = 7;
  GSTCIR(n);
  EXPECT_EQ(XJCIRC.highest, 7);
  EXPECT_EQ(XJCIRC.current, 7);
  for (int32_t w = 1; w < circle_word::kExtents; ++w) EXPECT_EQ(XJCIRC.rec.word(w), 0) << w;
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(XJCIRC.rec.dbl(circle_word::kExtents + 2 * i), kUnsetExtents[i]);
  EXPECT_EQ(XJLLAY.layer_word, 4242);  // a new record does not touch the line's layer word

  // Storing 5 after loading 7 raises nothing and writes record 5.
  XJCIRC.rec.word(circle_word::kCentre) = 12;
  XJCIRC.rec.word(circle_word::kLayer) = 3;
  int32_t five = 5;
  PSTCIR(five);
  EXPECT_EQ(XJCIRC.highest, 7);
  EXPECT_EQ(XJCIRC.current, 5);
  XJCIRC.rec.clear();
  XJCIRC.current = 0;
  GSTCIR(five);
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 12);
  EXPECT_EQ(XJLLAY.layer_word, 3);  // read from the store: the layer word is copied
}

TEST_F(RecordBuffers, CurrentRecordIsNotReReadButSymbolsAndPlanesAre) {
  int32_t n = 1;
  GSTCUR(n);
  XJCURV.rec.word(curve_word::kPen) = 11;
  PSTCUR(n);
  XJCURV.rec.word(curve_word::kPen) = 22;  // changed in the buffer only
  GSTCUR(n);
  EXPECT_EQ(XJCURV.rec.word(curve_word::kPen), 22);

  GSTSTR(n);
  XJTEXT.rec.word(symbol_word::kCode) = 998;
  PSTSTR(n);
  XJTEXT.rec.word(symbol_word::kCode) = 5;
  GSTSTR(n);
  EXPECT_EQ(XJTEXT.rec.word(symbol_word::kCode), 998);

  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = 7;
  PSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = 8;
  GSTPLA(n);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kPen), 7);
}

TEST_F(RecordBuffers, StoredRecordsKeepEveryByte) {
  int32_t n = 40;  // a second page of the symbol store (16 per page)
  GSTSTR(n);
  for (int32_t w = 1; w <= SymbolRecord::words(); ++w) XJTEXT.rec.word(w) = w * 1000 + 7;
  SymbolRecord written = XJTEXT.rec;
  PSTSTR(n);
  XJTEXT.rec.clear();
  GSTSTR(n);
  EXPECT_EQ(std::memcmp(XJTEXT.rec.data(), written.data(), SymbolRecord::bytes()), 0);

  double x = 0, y = 0, z = 0;
  XJTEXT.rec.set_dbl(symbol_word::kInsertion, 1.25);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 2, -2.5);
  XJTEXT.rec.set_dbl(symbol_word::kInsertion + 4, 4.0);
  int32_t none = 0;
  SYMREF(none, x, y, z);
  EXPECT_EQ(x, 1.25);
  EXPECT_EQ(y, -2.5);
  EXPECT_EQ(z, 4.0);
}

TEST_F(RecordBuffers, NumbersOutsideTheStoreAreNeitherReadNorWritten) {
  int32_t n = 3;
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = 9;
  PSTPLA(n);

  for (int32_t bad : {-3, kMaxPerKind + 1}) {
    int32_t b = bad;
    XJPLAN.rec.word(plane_word::kPen) = 55;
    PSTPLA(b);  // refused
    EXPECT_EQ(XJPLAN.highest, 3);
    GSTPLA(b);  // a removed record; the highest stays
    EXPECT_EQ(XJPLAN.rec.word(plane_word::kPen), 0);
    EXPECT_EQ(XJPLAN.highest, 3);
    EXPECT_EQ(XJPLAN.current, 0);
  }
  GSTPLA(n);
  EXPECT_EQ(XJPLAN.rec.word(plane_word::kPen), 9);

  int32_t zero = 0;
  GSTCIR(zero);  // record 0 reads as a removed circle
  EXPECT_EQ(XJCIRC.rec.word(circle_word::kCentre), 0);
}

// The loaders and storers copy a record straight from and to its page; they
// must read and write exactly what the checked store access does, on the
// first page, across page boundaries, on pages a write allocates and beyond
// the pages allocated (a read there gives zeros).
template <class Record>
void expect_records_as_the_checked_access(RecordBuffer<Record>& b, int32_t store, void (*get)(int32_t&),
                                          void (*put)(int32_t&), const char* kind) {
  const int32_t per_page = 1 << XJPTRS[store]->index_shift;
  const int32_t numbers[] = {1, 2, per_page - 1, per_page, per_page + 1, 2 * per_page, 5 * per_page + 3, 40 * per_page};
  for (const int32_t number : numbers) {
    SCOPED_TRACE(std::string(kind) + " " + std::to_string(number));
    // Beyond the pages written so far: zeros, as the checked access gives.
    b.highest = std::max(b.highest, number);
    int32_t n = number;
    b.current = 0;
    get(n);
    Record checked;
    checked_record_get(store, number, kMaxPerKind, checked.data(), static_cast<int32_t>(Record::bytes()));
    EXPECT_EQ(std::memcmp(b.rec.data(), checked.data(), Record::bytes()), 0);
    // A record of distinct words written, read back both ways.
    for (int32_t w = 1; w <= Record::words(); ++w) b.rec.word(w) = number * 100 + w;
    const Record written = b.rec;
    put(n);
    checked.clear();
    checked_record_get(store, number, kMaxPerKind, checked.data(), static_cast<int32_t>(Record::bytes()));
    EXPECT_EQ(std::memcmp(written.data(), checked.data(), Record::bytes()), 0);
    b.rec.clear();
    b.current = 0;
    get(n);
    EXPECT_EQ(std::memcmp(b.rec.data(), written.data(), Record::bytes()), 0);
    // A record written by the checked access reads the same through the loader.
    Record other = written;
    other.word(1) = -number;
    checked_record_put(store, number, kMaxPerKind, other.data());
    b.current = 0;
    get(n);
    EXPECT_EQ(std::memcmp(b.rec.data(), other.data(), Record::bytes()), 0);
  }
  // The neighbours of each record written are left as they were.
  Record neighbour;
  checked_record_get(store, per_page + 2, kMaxPerKind, neighbour.data(), static_cast<int32_t>(Record::bytes()));
  for (int32_t w = 1; w <= Record::words(); ++w) EXPECT_EQ(neighbour.word(w), 0) << kind << " word " << w;
}

TEST_F(RecordBuffers, LoadsAndStoresAreThoseOfTheCheckedStoreAccess) {
  expect_records_as_the_checked_access(XJCIRC, store_word::kCircles, GSTCIR, PSTCIR, "circle");
  expect_records_as_the_checked_access(XJCURV, store_word::kCurves, GSTCUR, PSTCUR, "curve");
  expect_records_as_the_checked_access(XJTEXT, store_word::kSymbols, GSTSTR, PSTSTR, "symbol");
  expect_records_as_the_checked_access(XJPLAN, store_word::kPlanes, GSTPLA, PSTPLA, "plane");
}
