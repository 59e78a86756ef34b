#pragma once
// The line-type table: every line type of the drawing as one record of 256
// words (1024 bytes) in a paged store, indexes 1..2048. Index 0 is the
// continuous line and has no record; 1..17 are built in (made at every clear);
// loaded types start at 18. The line drawers work on one record at a time,
// fetched into the current-definition buffer.
//
// Record words (from 1): 1-16 name (64 characters), 17-80 element texts (256
// characters), 81-106 thirteen element fractions of the repeat (doubles; odd
// elements dashes, even gaps), 107-120 element font numbers, 121-134 text
// starts, 135-148 text lengths (0 = no element), 149-162 along offsets and
// 163-176 across offsets (floats), 177-190 turns (floats, degrees counter-
// clockwise from the line's direction), 191-204 text heights (floats), 205-218
// element positions along the repeat (floats, computed), 219 element count,
// 223 continuous flag, 252 number of complex elements, 253-254 repeat length
// (double), 255 reload flag, 256 multi-line flag.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"
#include "runtime/word_record.h"

inline constexpr int32_t kMaxLineTypes = 2048;
inline constexpr int32_t kBuiltinLineTypes = 17;
// The highest index an attribute word holds (bits 20-29).
inline constexpr int32_t kMaxAttributeLineType = 1023;
inline constexpr int32_t kLineTypeElements = 13;

namespace ltype_word {
constexpr int32_t kName = 1;
constexpr int32_t kText = 17;
constexpr int32_t kFractions = 81;
constexpr int32_t kFont = 107;
constexpr int32_t kTextStart = 121;
constexpr int32_t kTextLength = 135;
constexpr int32_t kAlongOffset = 149;
constexpr int32_t kAcrossOffset = 163;
constexpr int32_t kTurn = 177;
constexpr int32_t kTextHeight = 191;
constexpr int32_t kPosition = 205;
constexpr int32_t kCount = 219;
constexpr int32_t kContinuous = 223;
constexpr int32_t kComplex = 252;
constexpr int32_t kRepeat = 253;
constexpr int32_t kReload = 255;
constexpr int32_t kMultiLine = 256;
}  // namespace ltype_word

struct LineTypeRecord : WordRecord<256> {
  // Element k = 1..13 (per-element words hold 14 entries).
  double fraction(int32_t k) const { return dbl(ltype_word::kFractions + 2 * (k - 1)); }
  void set_fraction(int32_t k, double f) { set_dbl(ltype_word::kFractions + 2 * (k - 1), f); }
  int32_t& font(int32_t k) { return word(ltype_word::kFont + k - 1); }
  int32_t& text_start(int32_t k) { return word(ltype_word::kTextStart + k - 1); }
  int32_t& text_length(int32_t k) { return word(ltype_word::kTextLength + k - 1); }
  float real(int32_t first, int32_t k) const;
  void set_real(int32_t first, int32_t k, float v);
  float along(int32_t k) const { return real(ltype_word::kAlongOffset, k); }
  float across(int32_t k) const { return real(ltype_word::kAcrossOffset, k); }
  float turn(int32_t k) const { return real(ltype_word::kTurn, k); }
  float text_height(int32_t k) const { return real(ltype_word::kTextHeight, k); }
  float position(int32_t k) const { return real(ltype_word::kPosition, k); }
  int32_t& count() { return word(ltype_word::kCount); }
  int32_t& complex() { return word(ltype_word::kComplex); }
  double repeat() const { return dbl(ltype_word::kRepeat); }
  void set_repeat(double r) { set_dbl(ltype_word::kRepeat, r); }
};
static_assert(sizeof(LineTypeRecord) == 1024);

// Built-in defaults per built-in index 1..18: element count, 13 fractions,
// repeat length and the saved copy of the repeat length (the readers change
// the repeat lengths; a clear puts the saved copies back).
struct BuiltinLineType {
  int32_t count = 0;
  double fraction[kLineTypeElements] = {};
  double repeat = 0.0;
  double repeat_saved = 0.0;
};
struct XjLtdfBlock {
  BuiltinLineType type[18];
  double unread[18][kLineTypeElements] = {};  // a second table that nothing reads
};
extern XjLtdfBlock XJLTDF;

// The table's state.
struct XjLtypBlock {
  parray_header* store = nullptr;
  LineTypeRecord current;               // current-definition buffer
  FixedText<64> current_name;
  FixedText<256> current_text;
  LineTypeRecord added;                 // new-definition buffer (find-or-add)
  FixedText<64> added_name;
  int32_t cached = 0;                   // index whose record is in the buffer
  int32_t next = 18;                    // one above the highest index handed out
  int32_t search_limit = 18;            // N when a native-file reader began adding
  int32_t occupied[kMaxLineTypes] = {};  // per index 1..2048
  int32_t use[kMaxLineTypes] = {};       // 1 built-in or used, 2 always written
  int32_t& occupancy(int32_t i) { return occupied[i - 1]; }
  int32_t& use_of(int32_t i) { return use[i - 1]; }
};
extern XjLtypBlock XJLTYP;

// The 17 built-in names ("DOT_XJ" ... "USER9_XJ") and the 18th ("USER10_XJ").
const char* builtin_line_type_name(int32_t i);

void LINB00();
void LINBRS();
void INIT_LTYPES(int32_t& ierr);
void GET_LINTYP_DEFINITION(int32_t& idx);
void PUT_LINTYP_DEFINITION(int32_t& idx);
void ADD_LTYPE(int32_t& idx, int32_t& mode);
void UPDATE_REPEAT_LENS();
void GET_REPEAT_LEN(int32_t& idx, double& len);
int32_t IS_COMPLEX_LINTYP();
int32_t IS_SIMPLE_LINTYP();
int32_t IS_DASHED_SIMPLE();
int32_t IS_MLINE_LINTYP();
void MAKE_LTYPES_USE_LIST(int32_t& ntypes, int32_t& nused, int32_t& nlayers);
