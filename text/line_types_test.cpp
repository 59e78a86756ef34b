/*
 * Tests the line-type table XJLTYP by adding types, reading them back into its current record and
 * counting their uses. Types enter through add_type, or through store_current, which fills the
 * current record and has ADD_LTYPE store it. The built-in types hold indexes 1 to 17, so the first
 * added type is expected at 18, and next is one past the last index in use. Several tests write
 * occupancy, next and search_limit directly to set up holes or a nearly full table. The predicates
 * and queries read the shared current state, so that has to be set before they are called.
 */
#include "text/line_types.h"

#include <gtest/gtest.h>

#include "runtime/testing/trace_capture.h"
#include "text/testing/line_fixture.h"

namespace {

using LineTypes = LineFixture;

TEST_F(LineTypes, TheClearMakesSeventeenBuiltInTypes) {
  EXPECT_EQ(XJLTYP.next, 18);
  EXPECT_EQ(XJLTYP.occupancy(17), 1);
  EXPECT_EQ(XJLTYP.occupancy(18), 0);
  int32_t five = 5;
  GET_LINTYP_DEFINITION(five);
  EXPECT_EQ(XJLTYP.current_name.str(), "DIVIDE_XJ");
  EXPECT_EQ(XJLTYP.current.count(), 7);
  double sum = 0.0;
  for (int32_t k = 1; k <= 7; ++k) sum += XJLTYP.current.fraction(k);
  // The fractions carry single-precision rounding, so their sum is only close to 1. A single
  // fraction can be compared exactly, because both sides are the same float widened to double.
  EXPECT_NEAR(sum, 1.0, 1e-6);
  EXPECT_EQ(XJLTYP.current.fraction(5), static_cast<double>(0.01f));  // single-precision bits
  // Entry 13 lies beyond the count of seven, so the record holds values that a loop up to count()
  // does not reach.
  EXPECT_EQ(XJLTYP.current.fraction(13), 18.0);
  EXPECT_EQ(XJLTYP.current.repeat(), 10.0);
  int32_t two = 2;
  GET_LINTYP_DEFINITION(two);
  EXPECT_EQ(XJLTYP.current.fraction(2), static_cast<double>(0.245f));
  EXPECT_EQ(XJLTYP.current_name.str(), "DASHDOT_XJ");
  // The 18th name is never a record: index 18 reads back empty.
  int32_t eighteen = 18;
  GET_LINTYP_DEFINITION(eighteen);
  EXPECT_EQ(XJLTYP.current.count(), 0);
  EXPECT_EQ(XJLTYP.current.repeat(), 0.0);
}

TEST_F(LineTypes, FindOrAddMatchesAllSixtyFourCharactersAndStoresNothingOnAMatch) {
  // With 63 equal characters only the 64th tells the two names apart, so a comparison one
  // character shorter would merge them.
  std::string long_name(63, 'A');
  const int32_t first = add_type((long_name + "B").c_str(), 4.0, {0.5, 0.5});
  EXPECT_EQ(first, 18);
  EXPECT_EQ(XJLTYP.next, 19);
  // Raising the limit to next brings the type just added into the range that the following call
  // searches.
  XJLTYP.search_limit = XJLTYP.next;
  // Differs only in the 64th character: a new type.
  const int32_t second = add_type((long_name + "C").c_str(), 5.0, {1.0});
  EXPECT_EQ(second, 19);
  XJLTYP.search_limit = XJLTYP.next;
  // Same name, other values: the old index, the old record.
  EXPECT_EQ(add_type((long_name + "B").c_str(), 9.0, {0.25, 0.75}), 18);
  EXPECT_EQ(XJLTYP.next, 20);
  double len = 0.0;
  int32_t idx = 18;
  // Reading 4.0 and not 9.0 shows that the match left the stored record alone.
  GET_REPEAT_LEN(idx, len);
  EXPECT_EQ(len, 4.0);
  // A built-in name is found among the built-ins.
  EXPECT_EQ(add_type("DASH_XJ", 1.0, {1.0}), 3);
}

TEST_F(LineTypes, FreeIndexesAreReusedBelowTheSearchLimit) {
  add_type("ONE", 1.0, {1.0});
  add_type("TWO", 1.0, {1.0});
  // ONE and TWO hold 18 and 19; an occupancy of 0 turns 18 into a hole below next, which is 20.
  XJLTYP.occupancy(18) = 0;
  XJLTYP.search_limit = XJLTYP.next;
  EXPECT_EQ(add_type("THREE", 2.0, {1.0}), 18);
  // Filling the hole leaves next at 20; a new slot at the end would have made it 21.
  EXPECT_EQ(XJLTYP.next, 20);
  // Storing a new current definition beyond N takes a free index too.
  XJLTYP.occupancy(19) = 0;
  XJLTYP.current_name.assign("FOUR");
  // Index 500 lies beyond the table, so ADD_LTYPE picks a slot itself and writes it back into idx.
  int32_t idx = 500, store = -1;
  ADD_LTYPE(idx, store);
  EXPECT_EQ(idx, 19);
}

// The current definition stored beyond N, as the drawing reader adds each
// line type of a drawing it reads.
int32_t store_current(const char* name, double repeat, std::initializer_list<double> fractions,
                      const char* texts = nullptr) {
  // The current record is shared by all calls. Without the clear, a type with two elements would
  // keep the third and fourth fractions of the one stored before it.
  LineTypeRecord& rec = XJLTYP.current;
  rec.clear();
  XJLTYP.current_name.assign(name);
  XJLTYP.current_text.assign(texts != nullptr ? texts : "");
  int32_t k = 1;
  for (double f : fractions) rec.set_fraction(k++, f);
  rec.count() = static_cast<int32_t>(fractions.size());
  rec.set_repeat(repeat);
  if (texts != nullptr) {
    // Element 1 shows characters 1 and 2 of the current text, so a caller that passes texts must
    // give at least two characters, such as "GA".
    rec.complex() = 1;
    rec.text_start(1) = 1;
    rec.text_length(1) = 2;
  }
  int32_t idx = 1000000, mode = -1;
  ADD_LTYPE(idx, mode);
  return idx;
}

TEST_F(LineTypes, StoringADefinitionAgainReusesItsSlotAndTheTableGrowsOnlyAtItsEnd) {
  // A drawing with three line types read three times: three slots.
  struct Type {
    const char* name;
    double repeat;
    std::initializer_list<double> fractions;
    const char* texts;
  } const types[] = {{"DASHED", 2.0, {0.5, 0.5}, nullptr},
                     {"CENTER", 4.0, {0.6, 0.1, 0.2, 0.1}, nullptr},
                     {"GAS", 3.0, {0.4, 0.2, 0.4}, "GA"}};
  int32_t first[3] = {};
  for (int32_t read = 1; read <= 3; ++read) {
    for (int32_t t = 0; t < 3; ++t) {
      const int32_t idx = store_current(types[t].name, types[t].repeat, types[t].fractions, types[t].texts);
      if (read == 1) first[t] = idx;
      EXPECT_EQ(idx, first[t]) << types[t].name << " read " << read;
    }
    // The first reading fills 18 to 20 and leaves next at 21; the two later readings must not move
    // it.
    EXPECT_EQ(XJLTYP.next, 21) << "read " << read;
  }
  EXPECT_EQ(first[0], 18);
  EXPECT_EQ(first[2], 20);
  // The same name with another pattern, or another element text, is a type
  // of its own.
  EXPECT_EQ(store_current("DASHED", 2.0, {0.25, 0.75}), 21);
  EXPECT_EQ(store_current("GAS", 3.0, {0.4, 0.2, 0.4}, "HW"), 22);
  EXPECT_EQ(XJLTYP.next, 23);
  int32_t idx = first[0];
  GET_LINTYP_DEFINITION(idx);
  EXPECT_EQ(XJLTYP.current.fraction(1), 0.5) << "the first DASHED keeps its pattern";
  // A free slot below N is taken without growing the table.
  XJLTYP.occupancy(19) = 0;
  // Slot 19 belonged to CENTER; clearing its occupancy is enough to give it to another type.
  EXPECT_EQ(store_current("HIDDEN", 1.0, {0.5, 0.5}), 19);
  EXPECT_EQ(XJLTYP.next, 23);
}

TEST_F(LineTypes, NoIndexBeyondWhatTheAttributeWordHolds) {
  ScopedTraceCapture trace;
  // Taking 18 to 1022 leaves 1023 as the last index that fits the ten-bit line-type field of the
  // attribute word.
  for (int32_t j = 18; j < 1023; ++j) XJLTYP.occupancy(j) = j;
  XJLTYP.next = 1023;
  XJLTYP.search_limit = 18;
  EXPECT_EQ(add_type("LAST", 1.0, {1.0}), 1023);
  EXPECT_EQ(add_type("BEYOND", 1.0, {1.0}), 0);
  EXPECT_EQ(XJLTYP.next, 1024);
  int32_t idx = 5000, store = -1;
  ADD_LTYPE(idx, store);
  // A request that finds no slot gives index 0 and leaves a trace line naming the routine.
  EXPECT_EQ(idx, 0);
  EXPECT_NE(ctrace_capture_take().find("ADD_LTYPE"), std::string::npos);
  // A full table gives 0 as well.
  XJLTYP.next = kMaxLineTypes;
  EXPECT_EQ(add_type("FULL", 1.0, {1.0}), 0);
}

TEST_F(LineTypes, PredicatesSeparateBuiltInSimpleComplexAndMultiLineTypes) {
  const int32_t simple = add_type("SIMPLE", 2.0, {0.5, 0.5});
  const int32_t complex = add_type("COMPLEX", 2.0, {0.5, 0.5}, 1);
  // IS_SIMPLE_LINTYP tells built-in from added types, with 1 for type 5 and 2 for the added simple
  // one. Type 12 is built in, yet all the predicates answer 0 for it.
  struct Case {
    int32_t ltype, simple, dashed, complex;
  } cases[] = {{5, 1, 1, 0}, {12, 0, 0, 0}, {simple, 2, 1, 0}, {complex, 0, 0, 1}};
  for (const Case& c : cases) {
    XJCML.ltype = c.ltype;
    GET_LINTYP_DEFINITION(XJCML.ltype);
    EXPECT_EQ(IS_SIMPLE_LINTYP(), c.simple) << c.ltype;
    EXPECT_EQ(IS_DASHED_SIMPLE(), c.dashed) << c.ltype;
    EXPECT_EQ(IS_COMPLEX_LINTYP(), c.complex) << c.ltype;
    EXPECT_EQ(IS_MLINE_LINTYP(), 0) << c.ltype;
  }
  // The current record is still that of the complex type from the last case; only its multi-line
  // word changes.
  XJLTYP.current.word(ltype_word::kMultiLine) = 1;
  EXPECT_EQ(IS_MLINE_LINTYP(), 1);
}

TEST_F(LineTypes, RepeatLengthsFollowTheBuiltInDefaultsAndTheClearPutsThemBack) {
  // The defaults are counted from zero, so type[2] belongs to line type 3.
  XJLTDF.type[2].repeat = 7.5;
  UPDATE_REPEAT_LENS();
  double len = 0.0;
  int32_t three = 3;
  GET_REPEAT_LEN(three, len);
  EXPECT_EQ(len, 7.5);
  LINBRS();
  EXPECT_EQ(XJLTDF.type[2].repeat, 3.0);
}

TEST_F(LineTypes, UseListOfAnEmptyDrawingReportsOneLayer) {
  int32_t ntypes = -1, nused = -1, nlayers = 0;
  MAKE_LTYPES_USE_LIST(ntypes, nused, nlayers);
  EXPECT_EQ(ntypes, 0);
  EXPECT_EQ(nused, 0);
  EXPECT_EQ(nlayers, 1);
  // The map has one character for each layer, with layer 1 at c[0], and '!' marks a layer in use.
  EXPECT_EQ(XJLAY0.use_map.c[0], '!');
}

TEST_F(LineTypes, UseListCountsTheTypesAndLayersOfLiveEntities) {
  int32_t used = add_type("USED", 2.0, {0.5, 0.5});
  const int32_t kept = add_type("KEPT", 2.0, {0.5, 0.5});
  add_type("UNUSED", 2.0, {0.5, 0.5});
  // The use mark set here makes KEPT count as used although no entity carries it, which is why
  // nused is 2 with only one circle drawn.
  XJLTYP.use_of(kept) = 2;
  XJLAY0.layer_count = 3;
  int32_t n = circle(0.0, 0.0, 5.0), layer = 3;
  GSTCIR(n);
  // The new layer word must be set between GSTCIR and PSTCIR, since it is changed in the shared
  // circle record.
  XJCIRC.rec.word(circle_word::kLayer) = IPACK_LAYER_LTYP(layer, used);
  PSTCIR(n);
  int32_t ntypes = 0, nused = 0, nlayers = 3;
  MAKE_LTYPES_USE_LIST(ntypes, nused, nlayers);
  EXPECT_EQ(ntypes, 3);
  EXPECT_EQ(nused, 2);
  EXPECT_EQ(nlayers, 1);
  EXPECT_EQ(XJLAY0.use_map.c[2], '!');
  EXPECT_EQ(XJLAY0.use_map.c[0], ' ');
  EXPECT_EQ(XJLTYP.use_of(used), 1);
}

}  // namespace
