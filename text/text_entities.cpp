/*
 * Tells the kind of symbol held in XJTEXT and reads a text's properties, characters and drawn
 * size. The kind queries and height accessors work on whatever record is in the buffer, so it must
 * be loaded first; SYM_PROPS and SYMSTR load it through GSTSTR. XJSYWD builds on SYM_PROPS and
 * leaves the text state set for the text it measured.
 */
#include "text/text_entities.h"

#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/font_table.h"
#include "database/text_store.h"
#include "text/font_loader.h"
#include "text/text_state.h"
#include "text/text_widths.h"

namespace {

constexpr int32_t kFirstNonText = 990;
constexpr int32_t kLastNonText = 999;
constexpr double kNoWidthFactor = 1e-20;

// Dropping the sign makes -998 count as 998. The whole word is compared, so a text of font 1
// (65536 and up) lies far above the 990..999 band.
int32_t code_magnitude() {
  const int32_t code = XJTEXT.rec.word(symbol_word::kCode);
  return code < 0 ? -code : code;
}

}  // namespace

int32_t IS_TEXT() {
  const int32_t a = code_magnitude();
  return a < kFirstNonText || a > kLastNonText ? 1 : 0;
}

int32_t IS_BITMAP() { return code_magnitude() == kCodeImage ? 1 : 0; }

int32_t IS_PDF() { return code_magnitude() == kCodePdfPage ? 1 : 0; }

int32_t IS_REFSYM() { return code_magnitude() == kCodeInsert ? 1 : 0; }

// The int16_t cast keeps the sign of the half: -3 * 65536 + 7 has high half -3, which gives font
// 3.
int32_t symbol_font_number() {
  const int32_t high = static_cast<int16_t>(static_cast<uint32_t>(XJTEXT.rec.word(symbol_word::kCode)) >> 16);
  const int32_t font = high < 0 ? -high : high;
  return font == 0 ? 1 : font;
}

// 996 gives 1 here although IS_TEXT gives 0 for it, so 1 alone does not prove a text.
int32_t INQ_SYMTYP() {
  if (IS_REFSYM() == 1) return 2;
  if (IS_BITMAP() == 1) return 4;
  if (IS_PDF() == 1) return 8;
  return 1;
}

void SYM_PROPS(int32_t& n, double& height, double& width_factor, double& obliquing, double& cosine,
               double& sine, int32_t& font, int32_t& justification) {
  height = 0.0;
  cosine = 1.0;
  sine = 0.0;
  GSTSTR(n);
  SymbolRecord& rec = XJTEXT.rec;
  const int32_t code = rec.word(symbol_word::kCode);
  // The other four outputs keep the caller's values here, which is why XJSYWD presets them.
  if (code == 0) return;
  height = rec.dbl(symbol_word::kSize1);
  GCOSSI(rec.word(symbol_word::kRotation), cosine, sine);
  obliquing = rec.word(symbol_word::kKindWord) / 1000.0;
  width_factor = rec.dbl(symbol_word::kSize2);
  // Compares the magnitude, so a negative (mirroring) factor such as -2 passes unchanged.
  if (std::fabs(width_factor) < kNoWidthFactor) {
    width_factor = 1.0;
    rec.set_dbl(symbol_word::kSize2, width_factor);
  }
  font = symbol_font_number();
  justification = static_cast<int32_t>(static_cast<uint32_t>(code) & 0xFu);
}

void SYMSTR(int32_t& n, int32_t& length, int32_t& error) {
  length = 0;
  // Set first, so that both early returns report failure.
  error = 1;
  if (n > XJCONT.highest[kSymbol - 1]) return;
  GSTSTR(n);
  if (XJTEXT.rec.word(symbol_word::kCode) == 0) return;
  int32_t offset = 0;
  UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), length, offset);
  int32_t unpacked = 0;
  UNPACK_SYMSTR(unpacked);
  error = 0;
}

double SYM_HEIGHT(int32_t& n) { return XJTEXT.rec.dbl(symbol_word::kSize1); }

void SET_SYM_HEIGHT(double& height) { XJTEXT.rec.set_dbl(symbol_word::kSize1, height); }

void SET_SYM_WDSCAL(double& width_factor) { XJTEXT.rec.set_dbl(symbol_word::kSize2, width_factor); }

void XJSYWD(int32_t& n, double& width, double& height, double& x, double& y, double& z) {
  double text_height = 0.0, width_factor = 1.0, obliquing = 0.0, cosine = 1.0, sine = 0.0;
  int32_t font = 1, justification = 0;
  SYM_PROPS(n, text_height, width_factor, obliquing, cosine, sine, font, justification);
  int32_t error = 0;
  FixedText<256> name;
  if (font >= 1 && font <= kMaxFonts) name = XJFONT.real_name[font - 1];
  // Must precede SYMSET, which divides the height by the loaded font's units less 1 to get the
  // steps for measuring.
  SYMLDF(name, error, font);
  SYMSET(font, justification, cosine, sine, text_height, width_factor, obliquing);
  int32_t length = 0, offset = 0;
  UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), length, offset);
  int32_t unpacked = 0;
  UNPACK_SYMSTR(unpacked);
  FixedText<256> characters = XJTMPC.stx;
  int32_t prefer_stroke = 0;
  SYMWID(characters, length, width, height, prefer_stroke);
  int32_t loaded = 0;  // the record is in the buffer already
  SYMREF(loaded, x, y, z);
}
