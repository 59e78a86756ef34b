// PROVISIONAL: dxfwrite/ stand-in: the text and symbol export with the block
// definitions and text styles (the issue of mark-up texts, QA symbols and
// mark-up blocks in the edit file) replaces this file. Until then a symbol
// that would have to be written is traced and fails the save, so that no
// save drops mark-ups unnoticed; the style and block steps write nothing.
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/kind_writers.h"
#include "runtime/trace.h"

void DXFOUT_SYMBOLS() {
  int32_t kind = 5, first = 0, last = 0;
  DXFOUT_RANGE(kind, first, last);
  for (int32_t n = first; n <= last; ++n) {
    int32_t number = n, every = 15, mode = 0;
    if (G_SY_INACT(every, number, mode)) continue;
    GSTSTR(number);
    if (entity_passes_filters(XJTEXT.rec.word(symbol_word::kPen), XJTEXT.rec.word(symbol_word::kLayer)) == 0)
      continue;
    ctrace_printf("DXFOUT_SYMBOLS: symbol %d not written yet\n", n);
    fail_export("a symbol cannot be written yet");
    return;
  }
}

void OUTPUT_FONTS() {}
void DXFOUT_REF_DRAWINGS() {}
