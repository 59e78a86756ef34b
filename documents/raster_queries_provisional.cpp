// PROVISIONAL: documents/ stand-in: the document kinds replace it.
// The raster inquiries of the views read the symbols as they are: a single
// raster image is the drawing's only symbol; the base image of a raster
// document is its first active raster-image symbol, page 1; the value-entry
// dialog is not built yet and answers as cancelled; the base image is taken
// from its symbol with its slot and file path.
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "graphics/upcalls.h"
#include "runtime/trace.h"
#include "views/upcalls.h"
#include "display/raster_symbols.h"
#include "display/upcalls.h"
#include "runtime/string_slots.h"

namespace {

int32_t first_symbol_is_image() {
  int32_t first = 1;
  GSTSTR(first);
  const int32_t code = XJTEXT.rec.word(symbol_word::kCode);
  return code == kCodeImage || code == -kCodeImage ? 1 : 0;
}

}  // namespace

void INQ_IS_RASTER_DRAWING(int32_t& flag) {
  flag = XJCONT.highest[kSymbol - 1] == 1 ? first_symbol_is_image() : 0;
}

int32_t IS_SINGLE_BITMAP() {
  if (XJCONT.highest[kSymbol - 1] != 1) return 0;
  return first_symbol_is_image();
}

void GET_BASE_BITMAP(int32_t& symbol, int32_t& page) {
  symbol = 0;
  page = 1;
  if (INQ_HAS_BASE_BITMAP() == 0) return;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t s = n;
    GSTSTR(s);
    if (XJTEXT.rec.word(symbol_word::kCode) == kCodeImage) {
      symbol = n;
      return;
    }
  }
}

void enter_value_dialog(int32_t& prompt, double& value, double&, double&, int32_t& cancel) {
  ctrace_printf("enter_value_dialog %d: %g (not available yet)\n", prompt, value);
  cancel = 1;
}

void GET_BM_NAME_AND_HANDLE(int32_t& n, int32_t& slot) {
  int32_t symbol = n;
  GSTSTR(symbol);
  slot = XJTEXT.rec.word(symbol_word::kPoint1);
  XJTEXT.rec.word(symbol_word::kPoint1) = 0;
  PSTSTR(symbol);
  int32_t ierr = 0;
  FixedText<256> path;
  GET_BITMAP_PATHNAME(n, path, ierr);
  int32_t one = 1;
  if (ierr < 1) ASSIGN_C_STRING(one, path);
}
