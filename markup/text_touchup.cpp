// What the mark-up text tools take from the text touch-up: one text edited
// in the Edit Text dialog, and symbols picked and dragged to a new place.
#include "markup/text_touchup.h"

#include <algorithm>

#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/name_words.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "inquiry/pick_aids.h"
#include "markup/markup_state.h"
#include "markup/markup_text_blocks.h"
#include "markup/qa_inquiries.h"
#include "markup/upcalls.h"
#include "runtime/engine_messages.h"
#include "views/upcalls.h"
#include "views/zoom.h"
#include "database/entity_ids.h"

namespace {
constexpr int32_t kMoveTextOrBlock = 1187;
}  // namespace

// The symbol's record is edited in place in XJTEXT.rec and its text in XJTMPC.stx. Unless the
// dialog sets confirmed to 1, it returns with ok 0 before anything is erased or stored.
void SYMEDS_CORE(int32_t& symbol, int32_t& ok) {
  ok = 0;
  GSTSTR(symbol);
  CLR_STX256();
  int32_t length = 0;
  UNPACK_SYMSTR(length);
  FixedText<256> text, out;
  text.ref().assign(XJTMPC.stx.view().substr(0, size_t(std::clamp(length, 0, 256))));
  SymbolRecord& r = XJTEXT.rec;
  double size = r.dbl(symbol_word::kSize1), factor = r.dbl(symbol_word::kSize2);
  int32_t edited = 0, marks = 0, confirmed = 0;
  DB_EDITSYMBOL(text, out, edited, size, factor, confirmed, marks);
  if (confirmed != 1) return;
  ok = 1;
  // Erasing comes before the new text and sizes are written, while the stored symbol still matches
  // what was drawn. Loading it again afterwards makes the writes below land on this symbol's
  // record.
  int32_t erase = -1;
  XJDSY1(symbol, erase);
  GSTSTR(symbol);
  r.word(symbol_word::kTextCodes) = marks;
  r.set_dbl(symbol_word::kSize1, size);
  r.set_dbl(symbol_word::kSize2, factor);
  // The edited length is held to the 256 characters that out can supply.
  int32_t n = 256, m = std::clamp(edited, 0, 256);
  PUTSTR(XJTMPC.stx, n, out, m);
  PUTTEX1(m);
  PSTSTR(symbol);
  int32_t mode = 0, work = 0;
  XJWS1(symbol, mode, work);
}

void MOVE_SYM(int32_t& kinds, int32_t& mode, int32_t& cancel) {
  // Stays 1 on an early return or when no symbol reaches PLACE_SYM; one that does sets it to 0 for
  // good, even if later picks are passed over.
  cancel = 1;
  int32_t message = 1;
  if (IHAS_SYMS(kinds, message) == 0) return;
  int32_t prompt = kMoveTextOrBlock;
  C_PRNTZ(prompt);
  for (;;) {
    int32_t count = 0, symbol = 0, key = 0;
    double x = 0, y = 0, z = 0;
    // Markers are drawn inverting, so the same call after the pick removes them.
    DWSYRF(kinds, mode, count);
    SYMSEL(symbol, x, y, z, key, kinds);
    DWSYRF(kinds, mode, count);
    if (key == 4) break;
    if (key != 1 || symbol == 0) continue;
    int32_t kind = kSymbol;
    if (!G_MU_ON_CURRENT_PAGE(symbol, kind)) continue;
    int32_t spare = 0, prompt = 0;
    PLACE_SYM(symbol, key, spare, prompt);
    cancel = 0;
    int32_t repaint = 9;
    // With only the mark-up layer active, the layers are restored for the repaint and restricted
    // again before the next pick.
    if (INQ_MU_LAY_ACTIVE_ONLY() != 0) {
      RESTORE_ACTIVE_LAYERS();
      DRAW_BG_MAP_FG(repaint);
      MARKUP_LAYER_ACTIVE_ONLY();
    } else {
      DRAW_BG_MAP_FG(repaint);
    }
  }
}

void MOVE_BLOCK(int32_t& cancel) {
  int32_t kinds = kTextsAndReferences, mode = SKETCH.markup_text_move;
  MOVE_SYM(kinds, mode, cancel);
  if (cancel == 0) set_subdrawing_stale(1);
}

int32_t IGETTEX_2_STX256(int32_t& symbol) {
  GSTSTR(symbol);
  // Blanking first keeps the tail of a longer earlier text out of this one.
  XJTMPC.stx.ref().fill_blank();
  int32_t len = 0;
  UNPACK_SYMSTR(len);
  return std::clamp(len, 0, XJTMPC.stx.ref().size());
}
