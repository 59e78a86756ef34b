// The shared candidate list of the pickers and the offer of its entries.
#include "inquiry/pick_candidates.h"

#include <utility>

#include "database/entity_ids.h"
#include "inquiry/entity_pick.h"
#include "inquiry/point_snap.h"
#include "runtime/engine_messages.h"

// Keeps the pickers' candidates in the shared list XJDUMY.candidates and shows their messages. A
// picker appends numbers while holding the count itself, may swap the best to the front, and then
// has them offered in list order. The list stores no kind, so the caller names it when offering.
bool add_candidate(int32_t n, int32_t& count) {
  if (count >= kPickRoom) {
    int32_t id = kListFullMessage, room = kPickRoom;
    CERRV(id, room);
    return false;
  }
  XJDUMY.candidates[count] = n;
  ++count;
  return true;
}

void candidate_to_front(int32_t i) {
  // Position 1 is already in front, and positions outside the list are ignored.
  if (i > 1 && i <= kPickRoom) std::swap(XJDUMY.candidates[0], XJDUMY.candidates[i - 1]);
}

int32_t offer_candidates(int32_t kind, int32_t count, int32_t& key, int32_t& cancel) {
  for (int32_t i = 0; i < count && i < kPickRoom; ++i) {
    int32_t k = kind, n = XJDUMY.candidates[i];
    int32_t id[1] = {IGET_DBASE_ID(k, n)};
    int32_t dim = 1, one = 1;
    FLASH_ENT(id, dim, one, one, key);
    if (key == 1) return n;
    if (key > 2) {
      cancel = 1;
      return 0;
    }
  }
  return 0;
}

void show_count(int32_t message, int32_t count) {
  int32_t id = message, value = count;
  C_PRT1I(id, value);
}

void show_message(int32_t message) {
  int32_t id = message;
  C_PRNTZ(id);
}

void show_error(int32_t message) {
  int32_t id = message;
  CERRZ(id);
}
