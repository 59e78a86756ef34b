// QA > Move Single QA Symbol: a picked QA symbol, its number text and its
// leader are hidden and a new symbol is placed with the old size, number
// text and attributes (its point written anew); when the placing is given
// up the old ones come back as they were, else they are deleted for good.
#include <cstdlib>

#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/editions.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attributes.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_moves.h"
#include "markup/qa_numbering.h"
#include "markup/qa_placing.h"
#include "markup/qa_tags.h"
#include "markup/symbol_draw.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "views/upcalls.h"
#include "views/zoom.h"
#include "database/entity_ids.h"

namespace {

// Moves QA symbols one after another: the picked symbol, its number and its leader are erased on
// screen and made inactive by changing one word of their records, then ADD_QA_SYM places a new
// symbol with the old size. The number text passes through string slot 1 into the numbering state
// and the attributes into their own save area, so both are filled before the placing. A given-up
// placing changes the same words back; a finished one deletes the old entities. The loop runs
// until the picking returns a key above 2.
constexpr int32_t kSymbolWords = 61;

// The records of the symbol and its number as they were before the move.
int32_t saved_symbols[2][kSymbolWords] = {};

// Its own inverse, so storing and restoring a plane are the same call and a second store would
// bring the plane back. A status of 3 becomes -3 and then 3 again; 0 has no negative, so
// kInactiveZeroStatus stands for it meanwhile. A plane number of 0 or less is ignored, which lets
// callers pass a missing leader.
void toggle_plane(int32_t n) {
  if (n <= 0) return;
  GSTPLA(n);
  int32_t& status = XJPLAN.rec.word(plane_word::kPen);
  if (status == 0)
    status = kInactiveZeroStatus;
  else if (status == kInactiveZeroStatus)
    status = 0;
  else
    status = -status;
  PSTPLA(n);
}

void markers(int32_t& count) {
  int32_t kinds = kReferences, mode = kQaSymbolPicking;
  DWSYRF(kinds, mode, count);
}

}  // namespace

void DRAW_SYM_INVIS(int32_t& symbol) {
  int32_t erase = 1, normal = 0, mode = 0, work = 0;
  LINMOD(erase);
  XJWS1(symbol, mode, work);
  LINMOD(normal);
}

void DRAW_PLA_INVIS(int32_t& plane) {
  if (plane <= 0) return;
  int32_t erase = 1, normal = 0, zero = 0, work = 0;
  XJWP1(plane, erase, zero, work, zero);
  LINMOD(normal);
}

void STORE_SYM0(int32_t& symbol, int32_t& slot) {
  if (symbol <= 0) return;
  GSTSTR(symbol);
  const int32_t s = slot == 2 ? 1 : 0;
  for (int32_t w = 1; w <= kSymbolWords; ++w) saved_symbols[s][w - 1] = XJTEXT.rec.word(w);
  XJTEXT.rec.word(symbol_word::kCode) = -XJTEXT.rec.word(symbol_word::kCode);
  PSTSTR(symbol);
}

void RESTORE_SYM(int32_t& symbol, int32_t&) {
  if (symbol <= 0) return;
  GSTSTR(symbol);
  // Flips the sign in the record as it stands now, so each call must answer exactly one STORE_SYM0
  // of the same symbol.
  XJTEXT.rec.word(symbol_word::kCode) = -XJTEXT.rec.word(symbol_word::kCode);
  PSTSTR(symbol);
}

void STORE_PLA(int32_t& plane) { toggle_plane(plane); }
void RESTORE_PLA(int32_t& plane) { toggle_plane(plane); }

int32_t shown_qa_leader(int32_t symbol) {
  for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n) {
    int32_t plane = n, owner = 0;
    // Inactive planes are passed over, so a leader already hidden by STORE_PLA is not found; look
    // it up before hiding it.
    if (G_PL_INACT(plane)) continue;
    if (INQ_IS_QA_LEADER(plane, owner) == 1 && owner == symbol) return n;
  }
  return 0;
}

int32_t ID_QASYM_LEADER(int32_t& symbol) {
  // The layer modes are switched and put back here only when the caller has not switched them
  // already. MOVE_QA_SYM has, and needs them to stay that way for its next pick.
  const bool entered = INQ_MU_LAY_ACTIVE_ONLY() == 0;
  if (entered) MARKUP_LAYER_ACTIVE_ONLY();
  const int32_t leader = shown_qa_leader(symbol);
  if (entered) RESTORE_ACTIVE_LAYERS();
  return leader;
}

void MOVE_QA_SYM(int32_t&) {
  ctrace_printf("MOVE_QA_SYM\n");
  if (INQ_HAS_QA_SYMS() == 0) return;
  MARKUP_LAYER_ACTIVE_ONLY();
  int32_t on = 1, off = 0;
  bool last_cancelled = false;
  for (;;) {
    SET_NO_STOP(on);
    SKETCH.text_mode = kQaSymbolPicking;
    int32_t count = 0;
    markers(count);
    int32_t symbol = 0, key = 0;
    for (;;) {
      double x = 0, y = 0, z = 0;
      int32_t kinds = kReferences;
      SYMSEL(symbol, x, y, z, key, kinds);
      // A pick that is not a QA symbol is asked for again; a key above 2 ends the picking whatever
      // was picked.
      if (key > 2 || (symbol > 0 && IS_QASYM(symbol) == 1)) break;
    }
    markers(count);
    SKETCH.text_mode = 0;
    if (key > 2) {
      RESTORE_ACTIVE_LAYERS();
      int32_t whole = 2, exists = 0;
      save_background(whole, exists);
      if (last_cancelled) DRAW_MARKUPS();
      SET_NO_STOP(off);
      return;
    }
    double sx = 0, sy = 0, sz = 0;
    // The size is read and the symbol erased before STORE_SYM0 changes the sign of its code.
    INQ_REFSYM_SIZE(symbol, sx, sy, sz);
    DRAW_SYM_INVIS(symbol);
    int32_t first = 1, second = 2, kind = kSymbol;
    STORE_SYM0(symbol, first);
    // Only this symbol's attributes go over: nothing kept from an earlier move.
    if (INQ_QA_HAS_USER_ATTRIBS(symbol) == 1)
      STORE_ATTRIBS(kind, symbol);
    else
      clear_saved_attributes();
    int32_t number = INQ_QA_NUM(symbol);
    if (number > 0) {
      DRAW_SYM_INVIS(number);
      STORE_SYM0(number, second);
      GET_QANUM_STRING(number);
    } else {
      // Without a number, slot 1 is emptied, or keep_moved_qa_text would keep whatever text was
      // last put there.
      put_cstring(1, "");
    }
    keep_moved_qa_text();
    int32_t leader = 0;
    if (is_tosvela_edition() == 0) {
      // In the other edition leader stays 0, and the later leader steps then do nothing.
      leader = ID_QASYM_LEADER(symbol);
      DRAW_PLA_INVIS(leader);
      STORE_PLA(leader);
    }
    int32_t mode = 1, cancelled = 0;
    ADD_QA_SYM(mode, sy, cancelled);
    last_cancelled = cancelled == 1;
    if (last_cancelled) {
      RESTORE_PLA(leader);
      RESTORE_SYM(symbol, first);
      RESTORE_SYM(number, second);
      DRAW_MARKUPS();
    } else {
      delete_symbol(symbol);
      delete_symbol(number);
      if (leader > 0) {
        int32_t remove = 2;
        PLADL1(leader, remove);
      }
      int32_t redraw = 9;
      DRAW_BG_MAP_FG(redraw);
    }
    // With flag 0 the size argument is not read; the saved size becomes the last size again.
    int32_t put_back = 0;
    double unused = 0;
    override_qa_symbol_size(put_back, unused);
    touch_qa_time();
  }
}
