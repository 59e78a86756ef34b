/*
 * Supplies line state and symbol tests to database code. Packed words are built from text_fake,
 * while the IS_ tests read the code of the current record in XJTEXT, so a test must fill that
 * record first.
 */
#include "database/fakes/text_fakes.h"

#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/upcalls.h"

TextFake text_fake;

namespace {
// Unsigned, so that shifting into bit 31 is well defined.
uint32_t bits(int32_t w) { return static_cast<uint32_t>(w); }
int32_t abs_code() {
  int32_t c = XJTEXT.rec.word(symbol_word::kCode);
  return c < 0 ? -c : c;
}
}  // namespace

int32_t IGETLAY(int32_t& word) { return static_cast<int32_t>(bits(word) & 0xFFFu); }
// The layer is added unmasked and must lie in 0 to 4095, or it spills into the higher bits.
void PUTLAY(int32_t& word, int32_t& layer) {
  word = static_cast<int32_t>((bits(word) & ~0xFFFu) + bits(layer));
}
// The lowest bit of value lands in bit 31; bits 0 to 11 and 20 to 29 are kept, the others become
// 0.
void PUTOPA(int32_t& word, int32_t& value) {
  uint32_t b = bits(word);
  word = static_cast<int32_t>((bits(value) << 31) + (((b >> 20) & 1023u) << 20) + (b & 0xFFFu));
}
// Line type 3 with 5 from ITHLAYQ packs to 3145733.
int32_t IPACK_LAYER_LINTYP() { return static_cast<int32_t>((bits(text_fake.ltype) << 20) + bits(ITHLAYQ())); }
int32_t IPACK_PEN_LINETH() {
  int32_t word = 0, pen = text_fake.pen < 0 ? -text_fake.pen : text_fake.pen;
  PENTH_PCK(word, pen, text_fake.thick);
  return word;
}
// Codes 990 to 999 of either sign are not text.
int32_t IS_TEXT() { return abs_code() < 990 || abs_code() > 999 ? 1 : 0; }
int32_t IS_BITMAP() { return abs_code() == kCodeImage ? 1 : 0; }
// Compares the signed code, unlike IS_BITMAP, which ignores the sign.
int32_t IS_PDF() { return XJTEXT.rec.word(symbol_word::kCode) == kCodePdfPage ? 1 : 0; }
int32_t& line_state_pen_width_index() { return text_fake.pen_width_index; }
int32_t line_state_ref_switch() { return text_fake.line_ref; }
