// Clearing the symbol buffer before a new symbol is built.
#include "database/entity_records.h"
#include "database/upcalls.h"

void CLEAR_SYM_VARS() {
  SymbolRecord& r = XJTEXT.rec;
  for (int32_t w = symbol_word::kLayer + 1; w < symbol_word::kExtents; ++w) r.word(w) = 0;
  r.set_dbl(symbol_word::kSize1, 1.0);
  r.set_dbl(symbol_word::kSize2, 1.0);
  set_unset_extents(r, symbol_word::kExtents);
}
