/*
 * Answers inquiries about symbols, layers and picks, partly from settable fields and partly from
 * the symbol records and layer table a test has built. Picks form a queue that SYMSEL uses up, so
 * a test fills it in the order the code will ask.
 */
#include "display/fakes/display_services_fakes.h"
#include <algorithm>

#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "runtime/trace.h"

int32_t IQ_COLOUR() { return fake_display_services().highlight_colour; }
int32_t INQ_PLA_HAS_M_LABEL(int32_t&) { return fake_display_services().area_label; }

namespace {
// Symbol n is an active block reference on a layer that is on.
bool shown_reference(int32_t n) {
  int32_t number = n;
  // Loads the symbol into the shared XJTEXT record, replacing what the caller had there.
  GSTSTR(number);
  int32_t attr = XJTEXT.rec.word(symbol_word::kLayer);
  int32_t layer = IGETLAY(attr);
  return XJTEXT.rec.word(symbol_word::kCode) == kCodeInsert && INQ_LAYER_ON(layer) == 1;
}
}  // namespace

int32_t IHAS_REFSYMS(int32_t& message) {
  for (int32_t n = 1; n <= XJTEXT.highest; ++n)
    if (shown_reference(n)) return 1;
  if (message == 1) ++fake_display_services().no_blocks_messages;
  return 0;
}
// Returns 0 for a symbol that qualifies, 1 for one that does not or for an unknown kind, and -1
// when G_SY_INACT reports it.
int32_t KENTOT(int32_t& kind, int32_t& n) {
  if (kind == -5) return shown_reference(n) ? 0 : 1;
  if (kind != 5 && kind != 15 && kind != 75) return 1;
  int32_t mask = 15, mode = 0;
  if (G_SY_INACT(mask, n, mode)) return -1;
  const std::vector<int32_t>& outside = fake_display_services().symbols_outside;
  return std::find(outside.begin(), outside.end(), n) != outside.end() ? 1 : 0;
}
void SYMSEL(int32_t& symbol, double&, double&, double&, int32_t& result, int32_t&) {
  std::vector<int32_t>& picks = fake_display_services().picks;
  // An empty queue and a negative entry both give result 3, but only the negative entry is used up
  // and copied to symbol.
  if (picks.empty()) {
    result = 3;
    return;
  }
  symbol = picks.front();
  picks.erase(picks.begin());
  result = symbol < 0 ? 3 : 1;
}
void DWSYRF(int32_t& kinds, int32_t&, int32_t& count) {
  ++fake_display_services().pick_aid_calls;
  ctrace_printf("DWSYRF %d\n", kinds);
  count = 0;
}
