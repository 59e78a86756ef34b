// The QA links after a read and before a write: every number text and leader
// of a QA symbol on the mark-up layer ends up owned by its symbol's present
// entity number ("ID_OWNER"). Drawings written by this program carry the
// symbol's old number as "ID_ENT"; older ones linked numbers by an equal
// "QA_NUM" value (generation 1) or by the symbol's insertion point, and
// marked leaders with "QA_LEADER" and "QA_OWNER" (generation 0).
#include "markup/qa_link_updates.h"

#include <algorithm>
#include <cmath>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "geometry/plane_geometry.h"
#include "import/upcalls.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_placing.h"

namespace {

constexpr int32_t kLinkNumberPosition = 2, kLinkOldLeaderPosition = 3, kLinkOldOwnerPosition = 4;
constexpr int32_t kLinkIdEntPosition = 5, kLinkOwnerPosition = 6;
constexpr int32_t kTextsMask = 1, kReferencesMask = 2;
constexpr double kSamePointTolerance = 0.00001;
// An old leader belongs to a symbol when one of its vertices lies closer
// than 1.1 symbol sizes (the single-precision factor) to its insertion point.
constexpr double kOldLeaderReach = double(1.1f);
constexpr double kFarAway = 1e20;
constexpr int32_t kMostLeaderCells = 5;

bool shown_text(int32_t n) {
  int32_t mask = kTextsMask, entity = n, unused = 0;
  return !G_SY_INACT(mask, entity, unused);
}

bool shown_qa_symbol(int32_t n) {
  int32_t mask = kReferencesMask, entity = n, unused = 0;
  return !G_SY_INACT(mask, entity, unused) && IS_QASYM(entity) == 1;
}

// The value of QA position `position` on entity n read as a number, whether
// it was stored as an integer or, as extended data reads it back, as a text;
// 0 when absent.
int32_t number_at(int32_t kind, int32_t n, int32_t position) {
  int32_t key = qa_position_key(position);
  if (key <= 0) return 0;
  int32_t k = kind, entity = n;
  return IGETNGA0(k, entity, key);
}

bool has_position(int32_t kind, int32_t n, int32_t position) {
  int32_t key = qa_position_key(position);
  if (key <= 0) return false;
  int32_t k = kind, entity = n, mode = 0, not_found = 0;
  IGETNGA(k, entity, key, mode, not_found);
  return not_found == 0;
}

void remove_position(int32_t kind, int32_t n, int32_t position) {
  int32_t key = qa_position_key(position);
  if (key <= 0) return;
  int32_t k = kind, entity = n;
  DELETE_NGA(k, entity, key);
}

void set_owner(int32_t kind, int32_t n, int32_t owner) {
  int32_t k = kind, entity = n, o = owner;
  STO_NGA_OWNER(entity, k, o);
}

// An owner link to its symbol's present number; without a pair the old value
// stays (stored as a number).
void remap_owner(int32_t kind, int32_t n) {
  int32_t old = number_at(kind, n, kLinkOwnerPosition);
  if (old <= 0) return;
  const int32_t mapped = find_id_pair(old);
  set_owner(kind, n, mapped > 0 ? mapped : old);
}

void insertion_of(int32_t n, double& x, double& y) {
  int32_t entity = n;
  GSTSTR(entity);
  x = XJTEXT.rec.dbl(symbol_word::kInsertion);
  y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2);
}

}  // namespace

void UPDATE_QA_SYMS() {
  if (INQ_HAS_QA_SYMS() == 0) return;
  const int32_t generation = get_qa_attrib_version();
  const bool entered = INQ_MU_LAY_ACTIVE_ONLY() == 0;
  if (entered) MARKUP_LAYER_ACTIVE_ONLY();
  if (generation > 1) {
    UPDATE_QA_SYMS1();
  } else {
    UPDATE_QA_SYMS0();
    UPDATE_QA_PLAS0();
  }
  if (entered) RESTORE_ACTIVE_LAYERS();
}

void UPDATE_QA_SYMS1() {
  int32_t count = 0;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    if (!shown_qa_symbol(n)) continue;
    int32_t old = number_at(kSymbol, n, kLinkIdEntPosition), now = n;
    if (old > 0) add_id_pair(count, old, now);
    remove_position(kSymbol, n, kLinkIdEntPosition);
  }
  if (count > 0) {
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n)
      if (shown_text(n)) remap_owner(kSymbol, n);
    for (int32_t n = 1; n <= XJCONT.highest[kPlane - 1]; ++n) {
      int32_t plane = n;
      if (!G_PL_INACT(plane)) remap_owner(kPlane, n);
    }
  }
  free_id_pairs();
}

void UPDATE_QA_SYMS0() {
  const int32_t generation = get_qa_attrib_version();
  const int32_t highest = XJCONT.highest[kSymbol - 1];
  for (int32_t s = 1; s <= highest; ++s) {
    if (!shown_qa_symbol(s)) continue;
    if (generation == 1) {
      // A symbol without a number value pairs with nothing: every text
      // without one would read as equal to it.
      if (!has_position(kSymbol, s, kLinkNumberPosition)) continue;
      const int32_t value = number_at(kSymbol, s, kLinkNumberPosition);
      for (int32_t t = 1; t <= highest; ++t) {
        if (t == s || !shown_text(t) || !has_position(kSymbol, t, kLinkNumberPosition)) continue;
        if (number_at(kSymbol, t, kLinkNumberPosition) != value) continue;
        remove_position(kSymbol, t, kLinkNumberPosition);
        set_owner(kSymbol, t, s);
        remove_position(kSymbol, s, kLinkNumberPosition);
        remove_position(kSymbol, s, kLinkIdEntPosition);
      }
      continue;
    }
    double x = 0, y = 0;
    insertion_of(s, x, y);
    for (int32_t t = 1; t <= highest; ++t) {
      if (t == s || !shown_text(t)) continue;
      double tx = 0, ty = 0;
      insertion_of(t, tx, ty);
      if (std::fabs(tx - x) < kSamePointTolerance && std::fabs(ty - y) < kSamePointTolerance) {
        set_owner(kSymbol, t, s);
        int32_t number = kLinkNumberPosition;
        ADD_QA_NGA_TO_NGAS_LIST(number);
        break;
      }
    }
  }
}

void UPDATE_QA_PLAS0() {
  for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
    if (!shown_qa_symbol(s)) continue;
    double x = 0, y = 0, sx = 0, sy = 0, sz = 0;
    insertion_of(s, x, y);
    int32_t symbol = s;
    INQ_REFSYM_SIZE(symbol, sx, sy, sz);
    double best = kFarAway;
    for (int32_t p = 1; p <= XJCONT.highest[kPlane - 1]; ++p) {
      int32_t plane = p, owner = 0;
      if (G_PL_INACT(plane) || INQ_IS_QA_LEADER(plane, owner) == 1) continue;
      if (INQ_IS_OLD_QA_LEADER(plane) == 1) {
        double distance = kFarAway;
        GET_CLOSEST_LEADER_VERT(plane, x, y, distance);
        best = std::min(best, distance);
      }
      if (kOldLeaderReach * sy > best) {
        remove_position(kPlane, p, kLinkOldLeaderPosition);
        remove_position(kPlane, p, kLinkOldOwnerPosition);
        set_owner(kPlane, p, s);
        break;
      }
    }
  }
}

void GET_CLOSEST_LEADER_VERT(int32_t& plane, double& x, double& y, double& distance) {
  distance = kFarAway;
  int32_t cell = NSHIFT.plane_base + plane;
  for (int32_t cells = 1;; ++cells) {
    if (cells > kMostLeaderCells) {  // a sixth cell: too long for a leader
      distance = kFarAway;
      return;
    }
    int32_t value = 0, next = 0;
    LPTBRK(cell, value, next);
    if (value == 0) return;
    if (value > 0) {
      double xyz[3] = {};
      GETXYZ(value, xyz);
      distance = std::min(distance, PTDIS(xyz[0], xyz[1], x, y));
    }
    cell = next;
  }
}

int32_t INQ_IS_OLD_QA_LEADER(int32_t& plane) {
  int32_t kind = kPlane, count = 0;
  int32_t keys[kNgaMaxListedKeys] = {};
  INQNGT(kind, plane, keys, count);
  const FixedText<kNgaNameSize> wanted("QA_LEADER");
  for (int32_t i = 0; i < std::min(count, kNgaMaxListedKeys); ++i)
    if (keys[i] >= 1 && keys[i] <= kNgaNameCount && XJNGNM.name(keys[i]).view() == wanted.view()) return 1;
  return 0;
}
