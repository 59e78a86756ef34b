// The strings of symbols and the drawing's base PDF page, as the display reads
// them from the drawing database.
#include <cstdint>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "runtime/string_slots.h"

void UNPACK_SYMSTR(TextRef buffer) {
  int32_t len = 0, off = 0;
  int32_t page = XJTEXT.rec.word(symbol_word::kTextPage);
  UPLPST(XJTEXT.rec.word(symbol_word::kTextRef), len, off);
  buffer.fill_blank();
  if (len < 1 || page < 1) return;
  FixedText<256> saved = XJTMPC.stx;
  GETTEX(len, page, off);
  buffer.assign(XJTMPC.stx.view().substr(0, static_cast<size_t>(len)));
  XJTMPC.stx = saved;
}

void GET_BASE_PDF(int32_t& n, int32_t& value, int32_t& orientation) {
  n = 0;
  int32_t first = XJCONT.block_start[kSymbol - 1] > 0 ? XJCONT.block_start[kSymbol - 1] : 1;
  for (int32_t i = first; i <= XJCONT.highest[kSymbol - 1]; ++i) {
    GSTSTR(i);
    if (XJTEXT.rec.word(symbol_word::kCode) != kCodePdfPage) continue;
    n = i;
    break;
  }
  if (n == 0) return;
  const SymbolRecord& r = XJTEXT.rec;
  FixedText<256> path;
  UNPACK_SYMSTR(path);
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, path);
  value = r.word(symbol_word::kRotation);
  orientation = r.dbl(symbol_word::kSize1) > r.dbl(symbol_word::kSize2) ? 2 : 1;
}
