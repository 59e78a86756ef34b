// The strings of symbols, as the display reads them from the drawing database.
#include <cstdint>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/raster_symbols.h"
#include "runtime/string_slots.h"

// Takes the text page and reference from the symbol record already in XJTEXT, looks up the
// string's length and offset, and has GETTEX fetch it.
void UNPACK_SYMSTR(int32_t& len) {
  int32_t page = XJTEXT.rec.word(symbol_word::kTextPage), ref = XJTEXT.rec.word(symbol_word::kTextRef);
  UNPACK_SYMSTR0(page, ref, len);
}

void UNPACK_SYMSTR0(int32_t& page, int32_t& ref, int32_t& len) {
  int32_t offset = 0;
  UPLPST(ref, len, offset);
  // Blanked before the early return, so an empty string leaves no earlier text behind.
  XJTMPC.stx.ref().fill_blank();
  if (len < 1 || page < 1) {
    len = 0;
    return;
  }
  GETTEX(len, page, offset);
}
