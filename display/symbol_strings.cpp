// The strings of symbols, as the display reads them from the drawing database.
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
