/*
 * Decides whether an entity is to be passed over. The curve, circle, plane and symbol tests refuse
 * a number out of range, then load the record and look at its status word, and last at its layer.
 * Loading goes through shared working buffers, so a test that gets past the range check leaves
 * entity n there in place of the record held before. The page-aware tests of these four kinds ask
 * about the page first.
 */
#include "database/entity_state.h"

#include <string_view>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/link_cell_reads.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "runtime/fixed_text.h"

namespace {

// Mark-up text blocks are block references whose names begin with this.
constexpr std::string_view kMarkupTextBlockPrefix = "_V_W_T";

bool stored(int32_t n, int32_t highest) { return n >= 1 && n <= highest; }

// The symbol kind bit a mask must hold: 4 image, 8 PDF page, 1 text, 2 other.
int32_t symbol_kind_bit(int32_t code) {
  // The image and PDF codes are matched before the range test, so each keeps its own bit whatever
  // its value. Of the rest, 990 to 999 give 2, while 989 and 1000 both give 1.
  if (code == kCodeImage) return 4;
  if (code == kCodePdfPage) return 8;
  int32_t a = code < 0 ? -code : code;
  if (a < 990 || a > 999) return 1;
  return 2;
}

bool on_page(int32_t n, int32_t kind, int32_t mode) {
  int32_t key = XJLAY0.page_number_key;
  if (key == 0) return true;
  int32_t notfound = 0;
  int32_t page = IGETNGA(kind, n, key, mode, notfound);
  // A page of 0 or less counts as no page attribute and passes. Page 2 while page 1 is current
  // gives false.
  return !(page > 0 && page != markup_current_page());
}

}  // namespace

bool G_LAYER_OFF(int32_t& word) {
  int32_t layer = IGETLAY(word);
  return INQ_LAYER_ON(layer) != 1;
}

bool G_PTINAC(int32_t& n) { return point_inactive(n); }

bool G_LN_INACT(int32_t& n) {
  int32_t p1 = 0, p2 = 0;
  GETLNP(n, p1, p2);
  if (p1 <= 0) return true;
  // NSTLIN has to come before the layer test: layer_word is shared and may still hold the word of
  // a circle loaded earlier.
  NSTLIN(n);
  return G_LAYER_OFF(XJLLAY.layer_word);
}

bool G_CU_INACT(int32_t& n) {
  if (!stored(n, XJCURV.highest)) return true;
  GSTCUR(n);
  // Pen word 0 is still an active curve here, whereas G_PL_INACT takes 0 as removed.
  if (XJCURV.rec.word(curve_word::kPen) < 0) return true;
  return G_LAYER_OFF(XJCURV.rec.word(curve_word::kLayer));
}

bool G_CI_INACT(int32_t& n) {
  if (!stored(n, XJCIRC.highest)) return true;
  GSTCIR(n);
  if (XJCIRC.rec.word(circle_word::kCentre) <= 0) return true;
  return G_LAYER_OFF(XJCIRC.rec.word(circle_word::kLayer));
}

bool G_PL_INACT(int32_t& n) {
  if (!stored(n, XJPLAN.highest)) return true;
  GSTPLA(n);
  if (XJPLAN.rec.word(plane_word::kPen) <= 0) return true;
  return G_LAYER_OFF(XJPLAN.rec.word(plane_word::kLayer));
}

bool G_SY_INACT(int32_t& mask, int32_t& n, int32_t& mode) {
  if (!stored(n, XJTEXT.highest)) return true;
  GSTSTR(n);
  int32_t code = XJTEXT.rec.word(symbol_word::kCode);
  if (code <= 0) return true;
  int32_t bit = symbol_kind_bit(code);
  if (mask != 15 && (mask & bit) == 0) return true;
  if (bit == 2 && markup_layer_only_mode() != 0 && markup_text_move_switch() != 0) {
    FixedText<256> name;
    int32_t len = 0;
    GET_BLOCK_NAME(name, len);
    std::string_view given = name.ref().prefix(len);
    // For a name shorter than the prefix substr gives the whole name, which compares unequal, so
    // that block is hidden too.
    if (given.substr(0, kMarkupTextBlockPrefix.size()) != kMarkupTextBlockPrefix) return true;
  }
  return G_LAYER_OFF(XJTEXT.rec.word(symbol_word::kLayer));
}

bool G_ON_CURRENT_PAGE(int32_t& n, int32_t& kind) {
  if (G_DRAWING_MARKUPS() != 1) return true;
  return on_page(n, kind, 0);
}

bool G_MU_ON_CURRENT_PAGE(int32_t& n, int32_t& kind) { return on_page(n, kind, 1); }

bool G_PTINAC_MU(int32_t& n) {
  if (n < 1 || n > XJLIMT.limit[kPoint - 1]) return true;
  int32_t value = 0, next = 0;
  LPTBRK(n, value, next);
  if (value < 0) return true;
  if (value == 0) return false;
  int32_t number = 0;
  // The head holds the id of the first user: 40000001 asks for the page of curve 1.
  int32_t kind = entity_kind_of_id(value, number);
  return !G_MU_ON_CURRENT_PAGE(number, kind);
}

bool G_CU_INACT_MU(int32_t& n) {
  int32_t kind = kCurve;
  return !G_MU_ON_CURRENT_PAGE(n, kind) || G_CU_INACT(n);
}

bool G_CI_INACT_MU(int32_t& n) {
  int32_t kind = kCircle;
  return !G_MU_ON_CURRENT_PAGE(n, kind) || G_CI_INACT(n);
}

bool G_PL_INACT_MU(int32_t& n) {
  int32_t kind = kPlane;
  return !G_MU_ON_CURRENT_PAGE(n, kind) || G_PL_INACT(n);
}

bool G_SY_INACT_MU(int32_t& mask, int32_t& n, int32_t& mode) {
  int32_t kind = kSymbol;
  return !G_MU_ON_CURRENT_PAGE(n, kind) || G_SY_INACT(mask, n, mode);
}
