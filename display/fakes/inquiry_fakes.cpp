#include "display/fakes/display_services_fakes.h"
#include "database/entity_records.h"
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
int32_t KENTOT(int32_t& kind, int32_t& n) { return kind == -5 && shown_reference(n) ? 0 : 1; }
void SYMSEL(int32_t& symbol, double&, double&, double&, int32_t& result, int32_t&) {
  std::vector<int32_t>& picks = fake_display_services().picks;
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
