// Markup > Delete (and QA > Delete QA Symbol): picked mark-ups are deleted
// for good one after another, each with what hangs on it: the back links of
// a measurement's plane, boundary curve and label, and a QA symbol's number
// text and leader. Markup > Delete All deletes everything on the mark-up
// layer and forgets the drawing's QA numbering and measurement settings.
// Every deletion erases first (the screen follows at once), then removes.
#include "markup/markup_deletes.h"

#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_ids.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/attributes.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "documents/editions.h"
#include "documents/upcalls.h"
#include "import/upcalls.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "markup/markup_state.h"
#include "markup/markup_tools.h"
#include "markup/menu_state_queries.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_moves.h"
#include "markup/symbol_draw.h"
#include "runtime/engine_messages.h"
#include "views/toggle_settings.h"
#include "views/upcalls.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kNoMarkupEntities = 1139;  // "No markup entities in this drawing"
constexpr int32_t kRepaintFromBackground = 9;

// Planes are erased with mode -1, which also takes back their labels' cut.
void erase_and_remove_plane(int32_t n) {
  if (n <= 0) return;
  int32_t erase = -1, remove = 2;
  PLADL1(n, erase);
  PLADL1(n, remove);
}

void erase_and_remove(int32_t kind, int32_t n) {
  int32_t erase = 1, remove = 2;
  switch (kind) {
    case kLine: GDELLN(n, erase); GDELLN(n, remove); break;
    case kCurve: CURDL1(n, erase); CURDL1(n, remove); break;
    case kCircle: CIRDL1(n, erase); CIRDL1(n, remove); break;
    case kSymbol: delete_symbol(n); break;
    case kPlane: erase_and_remove_plane(n); break;
    default: break;
  }
}

// The back link of the partner that attribute `key` of entity n names.
int32_t unlink_partner(int32_t n, int32_t kind, int32_t partner_kind, int32_t key, int32_t back_key) {
  int32_t entity = n, k = kind, k2 = partner_kind, key1 = key, key2 = back_key, partner = 0;
  DEL_ASSOC_NGA(entity, k, k2, key1, key2, partner);
  return partner;
}

// Whether symbol owner is a QA symbol in the drawing whose number is text:
// the owner field of a number text is an entity number, which may name
// anything once it is stale, and only the number's own symbol goes with it.
bool owns_number(int32_t owner, int32_t text) {
  if (owner < 1 || owner > XJCONT.highest[kSymbol - 1]) return false;
  int32_t s = owner, kind = kSymbol;
  if (G_INACTIV(s, kind)) return false;
  return IS_QASYM(s) == 1 && INQ_QA_NUM(s) == text;
}

// Deletes one picked mark-up with what hangs on it.
void delete_picked(int32_t kind, int32_t n) {
  const MeasureComBlock& m = MEASURE_COM;
  switch (kind) {
    case kPlane:
      unlink_partner(n, kPlane, kCurve, m.key_boundary, m.key_area);
      unlink_partner(n, kPlane, kSymbol, m.key_label, m.key_area);
      erase_and_remove_plane(n);
      break;
    case kCurve:
      unlink_partner(n, kCurve, kPlane, m.key_area, m.key_boundary);
      unlink_partner(n, kCurve, kSymbol, m.key_label, m.key_boundary);
      // A measured path's label no longer names the deleted curve.
      unlink_partner(n, kCurve, kSymbol, m.key_label, m.key_leng);
      erase_and_remove(kCurve, n);
      break;
    case kLine:
    case kCircle: erase_and_remove(kind, n); break;
    case kSymbol: {
      int32_t symbol = n, owner = 0;
      if (IS_QASYM(symbol) == 1) {
        if (is_tosvela_edition() == 0) {
          DEL_QA_LEADER(symbol);
          DEL_QA_NUM(symbol);
        }
      } else if (INQ_IS_QA_NUM(symbol, owner) == 1 && owns_number(owner, n)) {
        // A number text picked by its insertion point takes its symbol along.
        DEL_QA_NUM_OWNER(owner);
      }
      unlink_partner(n, kSymbol, kCurve, m.key_boundary, m.key_label);
      // A measured path's curve no longer names its deleted label.
      unlink_partner(n, kSymbol, kCurve, m.key_leng, m.key_label);
      const int32_t plane = unlink_partner(n, kSymbol, kPlane, m.key_area, m.key_label);
      delete_symbol(n);
      if (plane > 0) {
        // The area's hatch closes over the label's place.
        int32_t first = plane, last = plane, none = 0, thick = 0, wipeout = 0, highlight = 0;
        XJWPL(first, last, none, thick, wipeout, highlight);
      }
      break;
    }
    default: break;
  }
}

}  // namespace

void DEL_ASSOC_NGA(int32_t& n, int32_t& kind, int32_t& kind2, int32_t& key, int32_t& key2, int32_t& iassoc) {
  iassoc = key > 0 ? IGET_NGAVAL(kind, n, key) : 0;
  if (iassoc != 0 && key2 > 0) DELETE_NGA(kind2, iassoc, key2);
}

void DEL_QA_LEADER(int32_t& isym) { erase_and_remove_plane(shown_qa_leader(isym)); }

void DEL_QA_NUM(int32_t& isym) { delete_symbol(INQ_QA_NUM(isym)); }

void DEL_QA_NUM_OWNER(int32_t& isym) {
  delete_symbol(isym);
  DEL_QA_LEADER(isym);
}

void DEL_MARKUP_ENT(int32_t& indicator) {
  indicator = 1;
  MARKUP_LAYER_ACTIVE_ONLY();
  int32_t whole_drawing = 0;
  SET_WHOLDR(whole_drawing);
  int32_t key = 1;
  for (;;) {
    int32_t leave_qa_numbers = 1, kind = 0, n = 0;
    double x = 0, y = 0, z = 0;
    SENTI1(key, leave_qa_numbers, kind, n, x, y, z);
    if (key > 2) break;
    if (n <= 0 || !G_MU_ON_CURRENT_PAGE(n, kind)) continue;
    delete_picked(kind, n);
    RESTORE_ACTIVE_LAYERS();
    int32_t repaint = kRepaintFromBackground;
    DRAW_BG_MAP_FG(repaint);
    MARKUP_LAYER_ACTIVE_ONLY();
    indicator = 0;
  }
  RESTORE_ACTIVE_LAYERS();
}

void DEL_MARKUP_ENTS(int32_t& nothing_added) {
  nothing_added = 1;
  if (IHAS_MARKUP_ENTS() == 1) {
    DEL_MARKUP_ENT(nothing_added);
  } else {
    int32_t one = 1, message = kNoMarkupEntities, bell = 1;
    C_MSG(one, message, bell);
  }
  DXFIN_DEL_PTS();
}

// Without a mark-up layer no layer is switched off, so nothing is deleted:
// the walk would otherwise take every entity of the drawing.
void DELETE_MARKUPS() {
  MARKUP_LAYER_ACTIVE_ONLY();
  if (INQ_MU_LAY_ACTIVE_ONLY() == 1) {
    int32_t erase = 1, remove = 2, every_kind = 15, unused = 0;
    for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n)
      if (!G_PL_INACT(n)) erase_and_remove_plane(n);
    for (int32_t n = 1; n <= XJCONT.highest[kLine - 1]; ++n)
      if (!G_LN_INACT(n)) {
        GDELLN(n, erase);
        GDELLN(n, remove);
      }
    for (int32_t n = 1; n <= XJCONT.highest[kCurve - 1]; ++n)
      if (!G_CU_INACT(n)) erase_and_remove(kCurve, n);
    for (int32_t n = 1; n <= XJCONT.highest[kCircle - 1]; ++n)
      if (!G_CI_INACT(n)) erase_and_remove(kCircle, n);
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n)
      if (!G_SY_INACT(every_kind, n, unused)) delete_symbol(n);
    XJDPT_WO_NGAS0();
  }
  RESTORE_ACTIVE_LAYERS();
  int32_t repaint = kRepaintFromBackground;
  DRAW_BG_MAP_FG(repaint);
  int32_t current = -1;
  FLAG_MARKUP_EDITS_SAVED(current);
  FLAG_MARKUPS_ICUR_SAVED();
  reset_markup_qa_state();
  clear_measure_settings_flag();
  MEASURE_COM.has_measurements = 0;
  set_subdrawing_stale(1);
  update_menu_states();
}
