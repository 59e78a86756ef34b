// The line-type table: built-in types, fetching and storing definitions,
// adding loaded types, the type predicates and the use list of the writers.
#include "text/line_types.h"

#include <cstring>
#include <initializer_list>

#include "database/clear_database.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/name_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/dash_state.h"
#include "text/line_state.h"
#include "text/packed_words.h"

// LINB00 fills these defaults and INIT_LTYPES copies them into the store. A later change to a
// repeat length here reaches the stored record only through UPDATE_REPEAT_LENS.
XjLtdfBlock XJLTDF;
XjLtypBlock XJLTYP;

namespace {

constexpr const char* kBuiltinNames[18] = {
    "DOT_XJ",   "DASHDOT_XJ", "DASH_XJ",  "DASH2_XJ", "DIVIDE_XJ", "DASHDOT2_XJ",
    "DASH3_XJ", "DIVIDE2_XJ", "USER1_XJ", "USER2_XJ", "USER3_XJ",  "USER4_XJ",
    "USER5_XJ", "USER6_XJ",   "USER7_XJ", "USER8_XJ", "USER9_XJ",  "USER10_XJ"};

// Fractions are single-precision values held as doubles.
void fill(int32_t i, double repeat, std::initializer_list<float> fractions) {
  // Types count from 1 and the array from 0. The list may hold at most 13 fractions, and slots
  // past its end are not touched, so the block has to be cleared beforehand.
  BuiltinLineType& t = XJLTDF.type[i - 1];
  t.count = static_cast<int32_t>(fractions.size());
  t.repeat = repeat;
  int32_t k = 0;
  for (float f : fractions) t.fraction[k++] = static_cast<double>(f);
}

// Lengths in words of four characters: 16 words hold the 64 of a name, 64 words the 256 of the
// element texts.
int32_t name_words = 16;
int32_t text_words = 64;

}  // namespace

// Both first and k count from 1 while w counts from 0, hence the - 2: along(1) has first = 149 and
// reads w[148], which is word 149. The bytes are copied because the word holds a float's bit
// pattern, not an integer to convert.
float LineTypeRecord::real(int32_t first, int32_t k) const {
  float f;
  std::memcpy(&f, &w[first + k - 2], sizeof f);
  return f;
}

void LineTypeRecord::set_real(int32_t first, int32_t k, float v) { std::memcpy(&w[first + k - 2], &v, sizeof v); }

const char* builtin_line_type_name(int32_t i) { return i >= 1 && i <= 18 ? kBuiltinNames[i - 1] : ""; }

// Clears the block before filling it, which leaves type 18 with no elements and unused fractions
// at 0. A fraction is a share of the repeat: type 3, with repeat 3.0, has a dash of 0.99, a gap of
// 1.02 and a dash of 0.99.
void LINB00() {
  XJLTDF = XjLtdfBlock{};
  fill(1, 3.0, {0.0f, 1.0f, 0.0f});
  fill(2, 5.0, {0.25f, 0.245f, 0.01f, 0.245f, 0.25f});
  fill(3, 3.0, {0.33f, 0.34f, 0.33f});
  fill(4, 6.0, {0.33f, 0.34f, 0.33f});
  fill(5, 10.0, {0.14f, 0.14f, 0.29f, 0.14f, 0.01f, 0.14f, 0.14f});
  fill(6, 10.0, {0.32f, 0.11f, 0.12f, 0.12f, 0.32f});
  fill(7, 5.0, {0.25f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.25f});
  fill(8, 10.0, {0.19f, 0.2f, 0.01f, 0.2f, 0.01f, 0.2f, 0.19f});
  // 9-17: solid, dot-dash and dotted in three sizes, the repeat halved after
  // each group of three; 18 has no elements.
  double repeat = 20.0;
  // Types 9-11 get repeat 20, 12-14 get 10 and 15-17 get 5.
  for (int32_t group = 0; group < 3; ++group) {
    fill(9 + 3 * group, repeat, {1.0f});
    fill(10 + 3 * group, repeat, {0.0f, 0.25f, 0.5f, 0.25f, 0.0f});
    fill(11 + 3 * group, repeat, {0.0f, 1.0f, 0.0f});
    repeat /= 2.0;
  }
  // Runs after the last fill, so the saved copies hold the defaults that LINBRS and INIT_LTYPES go
  // back to.
  for (BuiltinLineType& t : XJLTDF.type) t.repeat_saved = t.repeat;
}

// Restores the repeat lengths in the defaults only; records already in the store keep theirs until
// they are written again. The dash state is reset as well, including the continuation mode set by
// LINCON.
void LINBRS() {
  XJCML1 = XjCml1Block{};
  for (BuiltinLineType& t : XJLTDF.type) t.repeat = t.repeat_saved;
}

// Brings a type's record into the shared buffer and unpacks its name and texts. The buffer holds
// one type at a time, so whatever was being built or read there is lost.
void GET_LINTYP_DEFINITION(int32_t& idx) {
  LineTypeRecord& rec = XJLTYP.current;
  // The fetch is skipped when the buffer already holds this index, unless its reload flag asks for
  // a fresh copy.
  if (idx == XJLTYP.cached && rec.word(ltype_word::kReload) == 0) return;
  if (XJLTYP.store && idx >= 1 && idx <= kMaxLineTypes) {
    parray_get(XJLTYP.store, idx, rec.data());
  } else {
    // Index 0, the continuous line, has no record; it and an index out of range get a cleared one.
    rec.clear();
  }
  INTCHA(name_words, &rec.word(ltype_word::kName), XJLTYP.current_name);
  // For other types current_text is not refreshed and still holds an earlier type's text, so look
  // at the complex count before using it.
  if (rec.word(ltype_word::kMultiLine) == 0 && rec.word(ltype_word::kComplex) > 0)
    INTCHA(text_words, &rec.word(ltype_word::kText), XJLTYP.current_text);
  rec.word(ltype_word::kReload) = 0;
  XJLTYP.cached = idx;
}

// Stores the buffer under idx. The name and, for a complex type, the texts are packed from
// current_name and current_text first, so a change made only in the record's own name words is
// overwritten.
void PUT_LINTYP_DEFINITION(int32_t& idx) {
  LineTypeRecord& rec = XJLTYP.current;
  CHAINT(name_words, &rec.word(ltype_word::kName), XJLTYP.current_name);
  if (rec.word(ltype_word::kComplex) > 0) CHAINT(text_words, &rec.word(ltype_word::kText), XJLTYP.current_text);
  if (idx >= 1 && idx <= kMaxLineTypes) parray_put(XJLTYP.store, idx, rec.data());
  // The buffer now matches the slot, so a GET_LINTYP_DEFINITION of the same index that follows
  // need not fetch it.
  XJLTYP.cached = idx;
}

// Opens the store and writes the built-in types from XJLTDF, so LINB00 must have filled that block
// before.
void INIT_LTYPES(int32_t& ierr) {
  int32_t bytes = 1024, per_page = 4;
  INITAR(XJLTYP.store, bytes, per_page, ierr);
  LineTypeRecord& rec = XJLTYP.current;
  for (int32_t i = 1; i <= kBuiltinLineTypes; ++i) {
    const BuiltinLineType& t = XJLTDF.type[i - 1];
    // The buffer is reused for each type; without clearing, type 3 with three elements would keep
    // the last two of type 2's five.
    rec.clear();
    XJLTYP.current_name.assign(kBuiltinNames[i - 1]);
    rec.count() = t.count;
    rec.complex() = 0;
    for (int32_t k = 1; k <= t.count; ++k) {
      rec.set_fraction(k, t.fraction[k - 1]);
      rec.text_start(k) = 0;
      rec.text_length(k) = 0;
    }
    // The built-in types have at most 7 elements, so slot 13 is free to carry a number instead of
    // a fraction: 14 for type 1, 30 for type 17.
    rec.set_fraction(kLineTypeElements, i + 13);
    // The saved length is used, so changes the readers made to repeat do not get into a new table.
    rec.set_repeat(t.repeat_saved);
    PUT_LINTYP_DEFINITION(i);
  }
  XJLTYP.next = kBuiltinLineTypes + 1;
  // Until this limit is raised, the search by name in ADD_LTYPE covers the built-in types only.
  XJLTYP.search_limit = XJLTYP.next;
  for (int32_t i = 1; i <= kMaxLineTypes; ++i) {
    XJLTYP.occupancy(i) = i <= kBuiltinLineTypes ? 1 : 0;
    XJLTYP.use_of(i) = i <= kBuiltinLineTypes ? 1 : 0;
  }
}

namespace {

// An attribute word holds line types up to 1023: a type beyond it would
// spill into the direction and opacity bits, so it is not handed out and the
// entity keeps the continuous line.
bool beyond_attribute_word(int32_t idx) {
  if (idx <= kMaxAttributeLineType) return false;
  ctrace_printf("ADD_LTYPE: no line type above %d; the entity is drawn continuous\n", kMaxAttributeLineType);
  return true;
}

// The current definition as PUT_LINTYP_DEFINITION stores it (name and, for
// a complex type, element texts packed into their words).
LineTypeRecord stored_form_of_current() {
  // Works on a copy, so that the comparison leaves the buffer as it is. Name and texts are packed
  // under the same condition as when storing, or equal definitions would differ in these words.
  LineTypeRecord rec = XJLTYP.current;
  CHAINT(name_words, &rec.word(ltype_word::kName), XJLTYP.current_name);
  if (rec.complex() > 0) CHAINT(text_words, &rec.word(ltype_word::kText), XJLTYP.current_text);
  return rec;
}

// Whether two stored records define the same line type: every word but the
// reload flag and the element positions, which the dash drawer computes.
bool same_definition(const LineTypeRecord& a, const LineTypeRecord& b) {
  // Fractions and lengths are compared as bit patterns, with no tolerance: two repeats that differ
  // in the last bit make two types.
  for (int32_t w = 1; w <= 256; ++w) {
    if (w == ltype_word::kReload) continue;
    if (w >= ltype_word::kPosition && w < ltype_word::kPosition + 14) continue;
    if (a.word(w) != b.word(w)) return false;
  }
  return true;
}

// The loaded slot that holds exactly the current definition, 0 when none.
int32_t identical_line_type() {
  if (XJLTYP.store == nullptr) return 0;
  const LineTypeRecord wanted = stored_form_of_current();
  LineTypeRecord held;
  // Starts above the built-in types, so a loaded definition is not merged with one of those.
  for (int32_t j = kBuiltinLineTypes + 1; j < XJLTYP.next && j <= kMaxLineTypes; ++j) {
    if (XJLTYP.occupancy(j) == 0) continue;
    // Fetched into a local record, because GET_LINTYP_DEFINITION would overwrite the very
    // definition being looked for.
    parray_get(XJLTYP.store, j, held.data());
    if (same_definition(held, wanted)) return j;
  }
  return 0;
}

}  // namespace

// Works in two ways. A negative mode stores the definition in the current buffer, at idx or, when
// idx is above next, in a slot chosen here and returned in idx. Otherwise it looks for added_name
// and returns the slot that has it, or adds the definition from the added buffer. An idx of 0 on
// return means that no slot could be given, and the entity is drawn with the continuous line.
void ADD_LTYPE(int32_t& idx, int32_t& mode) {
  if (mode < 0) {
    if (idx > XJLTYP.next) {
      // A definition added again (the same drawing read once more, a scaled
      // copy made again) takes the slot of its identical twin; otherwise the
      // first free slot; only when none is free does the table grow.
      int32_t chosen = identical_line_type();
      for (int32_t j = kBuiltinLineTypes + 1; chosen == 0 && j < XJLTYP.next; ++j)
        if (XJLTYP.occupancy(j) == 0) chosen = j;
      if (chosen == 0) {
        // The attribute word sets the tighter limit: 1023 is the last index handed out, though the
        // store has room for 2048.
        if (XJLTYP.next >= kMaxLineTypes || beyond_attribute_word(XJLTYP.next)) {
          idx = 0;
          return;
        }
        chosen = XJLTYP.next++;
      }
      // An occupied loaded slot holds its own index; the tests elsewhere only ask whether the
      // value is 0.
      XJLTYP.occupancy(chosen) = chosen;
      idx = chosen;
    }
    PUT_LINTYP_DEFINITION(idx);
    return;
  }
  idx = -1;
  // Slots from search_limit upwards are searched neither for the name nor for a free place.
  for (int32_t j = 1; j < XJLTYP.search_limit && j <= kMaxLineTypes; ++j) {
    if (XJLTYP.occupancy(j) != 0) {
      // This overwrites the current buffer, which is why the new definition waits in the added
      // one.
      GET_LINTYP_DEFINITION(j);
      // The name alone decides: a type already held under it is kept, even if the new definition
      // differs.
      if (XJLTYP.current_name.view() == XJLTYP.added_name.view()) {
        idx = j;
        return;
      }
    } else if (idx == -1) {
      // Only the first free slot is remembered, and the search goes on, since the name may still
      // turn up in a higher one.
      idx = j;
    }
  }
  if (XJLTYP.next >= kMaxLineTypes) {
    idx = 0;
    return;
  }
  const int32_t chosen = idx == -1 ? XJLTYP.next : idx;
  // Tested before next and the occupancy change, so a refused type leaves the table as it was.
  if (beyond_attribute_word(chosen)) {
    idx = 0;
    return;
  }
  // Must come before idx is overwritten, because -1 is the only sign that no free slot was found.
  // With next at 20 the type gets slot 20 and next becomes 21.
  if (idx == -1) ++XJLTYP.next;
  idx = chosen;
  XJLTYP.occupancy(idx) = idx;
  XJLTYP.current = XJLTYP.added;
  XJLTYP.current_name = XJLTYP.added_name;
  // PUT_LINTYP_DEFINITION packs current_text back into a complex type's words, so without this
  // step the texts of an earlier type would replace the new ones.
  INTCHA(text_words, &XJLTYP.current.word(ltype_word::kText), XJLTYP.current_text);
  PUT_LINTYP_DEFINITION(idx);
}

// Carries the repeat lengths from XJLTDF into the stored records. Each record is fetched first so
// that its other words survive, and the buffer ends up holding type 17, not the line type in use.
void UPDATE_REPEAT_LENS() {
  for (int32_t i = 1; i <= kBuiltinLineTypes; ++i) {
    GET_LINTYP_DEFINITION(i);
    XJLTYP.current.set_repeat(XJLTDF.type[i - 1].repeat);
    PUT_LINTYP_DEFINITION(i);
  }
}

void GET_REPEAT_LEN(int32_t& idx, double& len) {
  GET_LINTYP_DEFINITION(idx);
  len = XJLTYP.current.repeat();
  // Puts the current line type's record back, since the predicates below read the buffer as that
  // type's.
  GET_LINTYP_DEFINITION(XJCML.ltype);
}

// This and the next three answer for XJCML.ltype but do not fetch its record: for a loaded type,
// GET_LINTYP_DEFINITION must have brought it into the buffer before.
int32_t IS_COMPLEX_LINTYP() {
  return XJCML.ltype > kBuiltinLineTypes && XJLTYP.current.complex() != 0 ? 1 : 0;
}

// Returns 1 for types 0 to 8, 2 for a loaded type without complex elements, and 0 for types 9 to
// 17 and loaded complex ones.
int32_t IS_SIMPLE_LINTYP() {
  if (XJCML.ltype <= 8) return 1;
  if (XJCML.ltype > kBuiltinLineTypes && XJLTYP.current.complex() == 0) return 2;
  return 0;
}

// Unlike IS_SIMPLE_LINTYP, this leaves out type 0, the continuous line, which has no dashes.
int32_t IS_DASHED_SIMPLE() {
  const int32_t t = XJCML.ltype;
  return (t >= 1 && t <= 8) || (t > kBuiltinLineTypes && XJLTYP.current.complex() == 0) ? 1 : 0;
}

int32_t IS_MLINE_LINTYP() {
  return XJCML.ltype > kBuiltinLineTypes && XJLTYP.current.word(ltype_word::kMultiLine) != 0 ? 1 : 0;
}

namespace {

// Marks the layer and the loaded line type of an entity's attribute word.
void note_use(int32_t word, int32_t& nused) {
  const int32_t layer = IGETLAY(word);
  if (XjLay0Block::in_slots(layer)) XJLAY0.use_map.c[layer - 1] = '!';
  const int32_t t = IGET_LTYPE(word);
  // Only a type not yet marked is counted, so a hundred lines of one type add 1, and types preset
  // to 2 are not counted twice.
  if (t > kBuiltinLineTypes && XJLTYP.use_of(t) < 1) {
    XJLTYP.use_of(t) = 1;
    ++nused;
  }
}

}  // namespace

// Counts the loaded types, those of them in use, and the layers in use, by going through the
// lines, circles, symbols, planes and curves. On entry nlayers is a switch: if it is nonzero and
// no types are loaded, the scan is skipped and nlayers stays as passed; 0 forces the scan.
void MAKE_LTYPES_USE_LIST(int32_t& ntypes, int32_t& nused, int32_t& nlayers) {
  ntypes = 0;
  nused = 0;
  if (XJLTYP.next == kBuiltinLineTypes + 1 && nlayers != 0) return;
  for (int32_t j = kBuiltinLineTypes + 1; j < XJLTYP.next; ++j) {
    if (XJLTYP.occupancy(j) == 0) continue;
    ++ntypes;
    // Types marked 2 count as used without an entity; the others start at 0 and are counted by
    // note_use. With three loaded types, one marked 2 and one drawn by a line, ntypes is 3 and
    // nused 2.
    if (XJLTYP.use_of(j) == 2)
      ++nused;
    else
      XJLTYP.use_of(j) = 0;
  }
  const int32_t layers = XJLAY0.layer_count < kLayerSlots ? XJLAY0.layer_count : kLayerSlots;
  for (int32_t i = 1; i <= layers; ++i) XJLAY0.use_map.c[i - 1] = ' ';

  for (int32_t n = 1; n <= XJCONT.highest[kLine - 1]; ++n) {
    int32_t p1 = 0, p2 = 0;
    GETLNP(n, p1, p2);
    // A line without a positive first point is passed over, so its layer and type do not count as
    // used.
    if (p1 <= 0) continue;
    NSTLIN(n);
    note_use(XJLLAY.layer_word, nused);
  }
  for (int32_t n = 1; n <= XJCONT.highest[kCircle - 1]; ++n) {
    GSTCIR(n);
    if (XJCIRC.rec.word(circle_word::kCentre) > 0) note_use(XJCIRC.rec.word(circle_word::kLayer), nused);
  }
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    GSTSTR(n);
    if (XJTEXT.rec.word(symbol_word::kCode) > 0) note_use(XJTEXT.rec.word(symbol_word::kLayer), nused);
  }
  for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n) {
    GSTPLA(n);
    if (XJPLAN.rec.word(plane_word::kPen) > 0) note_use(XJPLAN.rec.word(plane_word::kLayer), nused);
  }
  for (int32_t n = 1; n <= XJCONT.highest[kCurve - 1]; ++n) {
    GSTCUR(n);
    // Curves count from pen 0 upwards, whereas the word tested for circles, symbols and planes
    // must be above 0.
    if (XJCURV.rec.word(curve_word::kPen) >= 0) note_use(XJCURV.rec.word(curve_word::kLayer), nused);
  }

  nlayers = 0;
  for (int32_t i = 1; i <= layers; ++i) nlayers += XJLAY0.use_map.c[i - 1] == '!' ? 1 : 0;
  // At least one layer is reported: when no entity marked one, layer 1 is taken.
  if (nlayers == 0) {
    XJLAY0.use_map.c[0] = '!';
    nlayers = 1;
  }
}
