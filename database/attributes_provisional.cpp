// PROVISIONAL: least attribute reads (see attributes.h).
#include "database/attributes.h"

#include "database/entity_ids.h"
#include "database/entity_state.h"
#include "database/link_cells.h"

namespace {

// Each kind owns one run of kKindSpan head cells, so kind 1 starts at cell 0 and entity 7 of kind
// 2 has its head at kKindSpan + 7.
int32_t head_cell(int32_t kind, int32_t n) { return (kind - 1) * kKindSpan + n; }

bool owner_valid(int32_t kind, int32_t n) { return kind >= 1 && kind <= 7 && n >= 0 && n < kKindSpan; }

}  // namespace

int32_t IGETNGA(int32_t& kind, int32_t& n, int32_t& key, int32_t& mode, int32_t& notfound) {
  notfound = 1;
  if (!owner_valid(kind, n)) return 0;
  if (mode == 1 && G_INACTIV(n, kind)) return 0;
  int32_t cell = head_cell(kind, n);
  // The step bound ends the search of a chain that loops, which then reads as absent: 0 with
  // notfound still 1.
  for (int32_t steps = max_list_steps() + kKindSpan; steps > 0; --steps) {
    int32_t k = 0, is_int = 0, value = 0, aux = 0, next = 0;
    LGTLNG(cell, k, is_int, value, aux, next);
    // Tested before the key, so that a search for key 0 cannot match the zeroed end cell.
    if (next == 0) return 0;
    if (k == key) {
      notfound = 0;
      return value;
    }
    cell = next;
  }
  return 0;
}

void DELETE_NGAS(int32_t& kind, int32_t& n) {
  if (!owner_valid(kind, n)) return;
  // With next zero the head is itself the chain's end; the cells behind it keep their contents but
  // are no longer reached.
  int32_t cell = head_cell(kind, n), zero = 0;
  PUTLNG(cell, zero, zero, zero, zero);
}

bool G_INACTIV(int32_t& n, int32_t& kind) {
  switch (kind) {
    case kPoint: return G_PTINAC(n);
    case kLine: return G_LN_INACT(n);
    case kCurve: return G_CU_INACT(n);
    case kCircle: return G_CI_INACT(n);
    case kSymbol: {
      int32_t mask = 15, mode = 0;
      return G_SY_INACT(mask, n, mode);
    }
    case kPlane: return G_PL_INACT(n);
    default: return false;
  }
}
