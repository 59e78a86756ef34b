// The hyperlink entity lists of the drawing, kept in the database's integer
// lists so that they are saved and cleared with it.
#include "import/import_steps.h"

#include "database/entity_ids.h"
#include "database/record_stores.h"
#include "database/upcalls.h"
#include "files/upcalls.h"
#include "runtime/engine_trace.h"
#include "runtime/trace.h"

namespace {

// Positions run 0..kLastPosition: room for every entity of every kind.
constexpr int32_t kLastPosition = 6 * kMaxPerKind;

int32_t count = 0;

int32_t entity_code(int32_t kind, int32_t n) {
  // A point goes in as the "other" kind so that its code stays apart from a
  // line's.
  int32_t k = kind == kPoint ? 7 : kind;
  return IGET_DBASE_ID(k, n);
}

// An empty entry (code 0) gives kind 0 and number 0.
void decode(int32_t code, int32_t& kind, int32_t& n) {
  kind = n = 0;
  if (code <= 0) return;
  kind = IEN_TYPE(code, n);
  if (kind == 1) kind = kLine;
  else if (kind == 7) kind = kPoint;
}

}  // namespace

int32_t hyperlink_count() { return count; }
void reset_hyperlink_count() { count = 0; }

void STORE_HYPER_ENT(int32_t& kind, int32_t& n) {
  if (count > kLastPosition) {
    ctrace_printf("STORE_HYPER_ENT: list full, entity %d of kind %d not listed\n", n, kind);
    return;
  }
  checked_ilist_put(store_word::kHyperList1, count, kLastPosition, entity_code(kind, n));
  ++count;
}

void STORE_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n) {
  checked_ilist_put(store_word::kHyperList2, i, kLastPosition, entity_code(kind, n));
}

void GET_HYPER_ENT(int32_t& i, int32_t& kind, int32_t& n) {
  decode(checked_ilist_get(store_word::kHyperList1, i, kLastPosition), kind, n);
}

void GET_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n) {
  decode(checked_ilist_get(store_word::kHyperList2, i, kLastPosition), kind, n);
}

void TRACE_HYPERLINK_ENTS() {
  FixedText<24> title("TRACE_HYPERLINK_ENTS"), total("NENTS_W_HYPERLINKS="), entry("I,IENTYP,IENT=");
  WRT_S(title);
  WRT_SI(total, count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = 0, n = 0, position = i;
    GET_HYPER_ENT(position, kind, n);
    WRT_SIII(entry, position, kind, n);
  }
}
