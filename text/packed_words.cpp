/*
 * Packs layer, line type, direction and opacity into one 32-bit word, and pen and thickness into
 * another. Setters clear a field with its mask before they put the new value in, so the
 * neighbouring fields survive; the PACK functions build a word afresh. The last two functions pack
 * the current settings from the line state.
 */
#include "text/packed_words.h"

#include "database/layer_table.h"
#include "database/pen_words.h"
#include "text/line_state.h"

namespace {

// Shifts and masks on the unsigned bit pattern, so the sign bit is plain data.
uint32_t bits(int32_t word) { return static_cast<uint32_t>(word); }
int32_t word_of(uint32_t b) { return static_cast<int32_t>(b); }

constexpr uint32_t kLayerMask = 0xFFFu;
constexpr uint32_t kLtypeMask = 0x3FFu;
constexpr uint32_t kDirectionBit = 1u << 30;
constexpr uint32_t kOpacityBit = 1u << 31;

}  // namespace

int32_t IGETLAY(int32_t& word) { return word_of(bits(word) & kLayerMask); }
int32_t IGET_LTYPE(int32_t& word) { return word_of((bits(word) >> 20) & kLtypeMask); }
int32_t IGET_DIRECTION(int32_t& word) { return (bits(word) & kDirectionBit) ? 1 : 0; }
int32_t IGETOPA(int32_t& word) { return (bits(word) & kOpacityBit) ? 1 : 0; }

void PUTLAY(int32_t& word, int32_t& layer) { word = word_of((bits(word) & ~kLayerMask) | (bits(layer) & kLayerMask)); }

void PUT_LTYPE(int32_t& word, int32_t& ltype) {
  uint32_t kept = bits(word) & (0xFFFFu | kDirectionBit | kOpacityBit);
  word = word_of(kept | ((bits(ltype) & kLtypeMask) << 20));
}

void PUT_DIRECTION(int32_t& word, int32_t& dir) {
  word = word_of(dir == 1 ? bits(word) | kDirectionBit : bits(word) & ~kDirectionBit);
}

void PACK_LAYXXX(int32_t& word, int32_t& layer, int32_t& ltype, int32_t& opa) {
  word = word_of((bits(opa) << 31) | ((bits(ltype) & kLtypeMask) << 20) | (bits(layer) & kLayerMask));
}

int32_t IPACK_LAYER_LTYP(int32_t& layer, int32_t& ltype) {
  return word_of(((bits(ltype) & kLtypeMask) << 20) | (bits(layer) & kLayerMask));
}

void BREAK_LAYXXX(int32_t& word, int32_t& layer, int32_t& ltype, int32_t& opa) {
  layer = IGETLAY(word);
  ltype = IGET_LTYPE(word);
  opa = IGETOPA(word);
}

void BREAK_LAYXXX2(int32_t& word, int32_t& layer, int32_t& ltype, int32_t& dir, int32_t& opa) {
  BREAK_LAYXXX(word, layer, ltype, opa);
  dir = IGET_DIRECTION(word);
}

// Rebuilds the word from its layer, its line type and the new opacity. The direction is not among
// the parts taken out, so bit 30 becomes 0, and a caller that needs it must read it before and set
// it again.
void PUTOPA(int32_t& word, int32_t& value) {
  int32_t layer = 0, ltype = 0, opa = 0;
  BREAK_LAYXXX(word, layer, ltype, opa);
  PACK_LAYXXX(word, layer, ltype, value);
}

// Direction and opacity are 0 in this word.
int32_t IPACK_LAYER_LINTYP() {
  int32_t layer = ITHLAYQ();
  return IPACK_LAYER_LTYP(layer, XJCML.ltype);
}

int32_t IPACK_PEN_LINETH() {
  int32_t word = 0;
  // A current pen may be negative; only its size is packed, so -12 goes in as 12.
  int32_t pen = XJCML.pen < 0 ? -XJCML.pen : XJCML.pen;
  PENTH_PCK(word, pen, XJCML.thick);
  return word;
}
