#include "database/link_cells.h"

#include "database/link_cell_reads.h"

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/record_stores.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "database/attributes.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"

namespace {

constexpr int32_t kNgaFamilies = 7;

// Family and index of a cell number; family 0 when it has no store.
int32_t split_cell(int32_t cell, int32_t families, int32_t& index) {
  if (cell < 1) return 0;
  int32_t code = cell;
  int32_t family = IEN_TYPE(code, index);
  return family <= families ? family : 0;
}

// The users of point p in list order, each with its state test (true = absent);
// visit returns false to stop the walk.
template <class Visit>
void walk_users(int32_t p, Visit visit) {
  int32_t cell = p, value = 0, next = 0;
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) return;
    if (!visit(value)) return;
    cell = next;
  }
}

bool user_absent(int32_t id) {
  int32_t n = 0;
  switch (entity_kind_of_id(id, n)) {
    case kCurve: return G_CU_INACT(n);
    case kCircle: return G_CI_INACT(n);
    case kSymbol: {
      int32_t mask = 15, mode = 1;
      return G_SY_INACT(mask, n, mode);
    }
    case kPlane: return G_PL_INACT(n);
    default: return G_LN_INACT(n);
  }
}

// Whether the user id is a circle defined by point p: its centre, or its
// fourth point where that differs from its start.
bool circle_defined_by(int32_t id, int32_t p) {
  int32_t n = 0;
  if (entity_kind_of_id(id, n) != kCircle) return false;
  GSTCIR(n);
  const CircleRecord& c = XJCIRC.rec;
  int32_t centre = c.word(circle_word::kCentre);
  int32_t fourth = c.word(circle_word::kFourth);
  return (centre < 0 ? -centre : centre) == p || (fourth == p && fourth != c.word(circle_word::kStart));
}

void point_use(int32_t p, int32_t& result, bool circle_defines) {
  result = 0;
  if (p < 1) return;
  bool first = true;
  walk_users(p, [&](int32_t id) {
    if (first && circle_defines && circle_defined_by(id, p)) {
      result = 1;
      return false;
    }
    first = false;
    result |= user_absent(id) ? 1 : 2;
    return result != 3;
  });
}

}  // namespace

int32_t max_list_steps() {
  int32_t spare = XJNEXT.next_cell - kFirstSpareCell;
  return (spare > 0 ? spare : 0) + 2;
}

void refuse_link_cell(int32_t cell) { ctrace_printf("LPTPCK: cell %d refused\n", cell); }

void LGTLNG(int32_t& cell, int32_t& key, int32_t& is_int, int32_t& value, int32_t& aux, int32_t& next) {
  int32_t words[4] = {0, 0, 0, 0};
  int32_t index = 0;
  int32_t kind = split_cell(cell, kNgaFamilies, index);
  if (kind != 0) checked_record_get(store_word::kNgaCells1 + kind - 1, index, kKindSpan - 1, words, sizeof words);
  is_int = words[0] > 10000 ? 1 : 0;
  key = is_int ? words[0] - 10000 : words[0];
  value = words[1];
  aux = words[2];
  next = words[3];
}

void PUTLNG(int32_t& cell, int32_t& key, int32_t& value, int32_t& aux, int32_t& next) {
  int32_t index = 0;
  int32_t kind = split_cell(cell, kNgaFamilies, index);
  if (kind == 0) {
    ctrace_printf("PUTLNG: cell %d refused\n", cell);
    return;
  }
  int32_t words[4] = {key, value, aux, next};
  checked_record_put(store_word::kNgaCells1 + kind - 1, index, kKindSpan - 1, words);
}

void LPTSTO(int32_t& value, int32_t& cell) {
  int32_t old_value = 0, next = 0;
  LPTBRK(cell, old_value, next);
  store_in_read_cell(value, cell, next);
}

void store_in_read_cell(int32_t value, int32_t& cell, int32_t next) {
  if (next == 0) {
    if (XJNEXT.next_cell < 1 || XJNEXT.next_cell > kLastCell) {
      ctrace_printf("LPTSTO: no link cell left (counter %d); value %d not stored\n", XJNEXT.next_cell, value);
      return;
    }
    next = XJNEXT.next_cell;
    XJNEXT.next_cell += 1;
  }
  LPTPCK(cell, value, next);
  cell = next;
}

void POINTR(int32_t& head, int32_t* list, int32_t& max, int32_t& mode, int32_t& n) {
  if (n < 0) return;  // no place before the list's start
  int32_t cell = head, value = 0, next = 0;
  for (int32_t steps = max_list_steps(); steps > 0; --steps) {
    LPTBRK(cell, value, next);
    if (value == 0) return;
    bool take = mode == 0 || (value >= kPlaneIdBase && value < kKind7IdBase);
    if (take) {
      if (n >= max) {
        int32_t id = 1040;
        CERRV(id, max);
        return;
      }
      list[n] = mode == 0 ? value : value - kPlaneIdBase;
      n += 1;
    }
    cell = next;
  }
}

void LPTDEL(int32_t& p) {
  double xyz[3];
  GETXYZ(p, xyz);
  xyz[0] = -1e19;
  PUTXYZ(p, xyz);
  PTSDEC();
  int32_t kind = kPoint;
  DELETE_NGAS(kind, p);
  int32_t value = 0, next = 0;
  LPTBRK(p, value, next);
  int32_t deleted = kDeletedPointHead;
  LPTPCK(p, deleted, next);
}

void LCONDENSE_PTR_LINKS_LIST(int32_t& n, int32_t* points, int32_t& id) {
  if (qa_list_building_mode() != 0) {
    for (int32_t i = 0; i < n; ++i) {
      int32_t p = points[i];
      if (p <= 0) continue;
      int32_t v = NEWPT(p) + 1000;
      PNEWPT(p, v);
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = points[i];
    if (p <= 0 || G_PTINAC(p)) continue;
    // Find the cell holding the id.
    int32_t cell = p, value = 0, next = 0;
    int32_t steps = max_list_steps();
    for (;;) {
      LPTBRK(cell, value, next);
      if (value == 0 || value == id || --steps <= 0) break;
      cell = next;
    }
    if (value != id) continue;
    // Shift every following value one cell back; each cell keeps its link.
    int32_t zero = 0;
    for (; steps > 0; --steps) {
      int32_t following = 0, after = 0;
      LPTBRK(next, following, after);
      if (following == 0) {
        LPTPCK(next, zero, zero);
        LPTPCK(cell, zero, zero);
        break;
      }
      LPTPCK(cell, following, next);
      cell = next;
      next = after;
    }
  }
}

void CKPTLK(int32_t& p, int32_t& result) { point_use(p, result, false); }

void CKPTLK_1(int32_t& p, int32_t& result) { point_use(p, result, true); }

bool point_counts_in_extents(int32_t p, LastUserTest* last) {
  if (p < 1 || p > XJLIMT.limit[kPoint - 1]) return false;
  int32_t value = 0, next = 0;
  read_link_cell(p, value, next);
  if (value < 0) return false;  // deleted
  int32_t steps = -1;  // counted when the list goes on past its first user
  // The users as CKPTLK_1 walks them, up to the first present one: from
  // there on its result has the present users' bit whatever follows.
  bool absent_seen = false;
  for (bool first = true;; first = false) {
    if (value == 0) return !absent_seen;
    if (first && circle_defined_by(value, p)) {
      // The circle was loaded for the look at its points: a user tested
      // next is tested again, whatever it is.
      if (last) last->id = 0;
      return false;
    }
    bool absent = false;
    if (last && last->id == value) {
      absent = last->absent;
    } else {
      absent = user_absent(value);
      if (last) *last = LastUserTest{value, absent};
    }
    if (!absent) return true;
    absent_seen = true;
    if (steps < 0) steps = max_list_steps();
    if (--steps <= 0) return false;
    const int32_t cell = next;
    read_link_cell(cell, value, next);
  }
}
