/*
 * Gives the database tests a base symbol and a symbol string scripted in display_text_fake, with
 * the symbol's values read from its stored record.
 */
#include "database/fakes/display_fakes_text.h"

#include <algorithm>

#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"

DisplayTextFake display_text_fake;

// PLAVER is the fake of display_fakes_plane_vertices.h.

void GET_BASE_PDF(int32_t& n, int32_t& value, int32_t& orientation) {
  // The incoming n is ignored; on 0, value and orientation stay untouched.
  n = display_text_fake.base_pdf;
  if (n < 1) {
    n = 0;
    return;
  }
  GSTSTR(n);
  value = XJTEXT.rec.word(symbol_word::kRotation);
  // Equal sizes give 1.
  orientation = XJTEXT.rec.dbl(symbol_word::kSize1) > XJTEXT.rec.dbl(symbol_word::kSize2) ? 2 : 1;
}

void UNPACK_SYMSTR(int32_t& len) {
  XJTMPC.stx.assign(display_text_fake.symbol_string);
  // The reported length stops at 256, so a 300-character string reports 256.
  len = static_cast<int32_t>(std::min<size_t>(display_text_fake.symbol_string.size(), 256));
}
