// The symbol passes of a redraw: block references, then texts font by font
// (each stroke font loaded once per pass), and the walker of the explode
// command that takes both.
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/line_widths.h"
#include "database/local_axes.h"
#include "database/upcalls.h"
#include "display/block_explode.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "graphics/kernel.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "text/upcalls.h"

namespace {

bool is_text() { return IS_TEXT() == 1; }

// The window test of the symbol in the buffer: false when it lies outside
// the clip window; the entity-inside flag set when it lies wholly inside.
bool passes_window_test() {
  entity_inside_flag() = entity_inside_saved();
  if (XJHIDZ.hidden == 1 || inside_window_flag() != 0 || IN_REFSYM() != 0 || print_running() != 0) return true;
  double e[6];
  for (int32_t i = 0; i < 6; ++i) e[i] = XJTEXT.rec.dbl(symbol_word::kExtents + 2 * i);
  // Extents not worked out yet: the text drawer measures the text and tests it.
  if (e[0] < kUnsetBelow) return true;
  int32_t inside = 0;
  GCHEC3(e, inside);
  if (inside == 0) return false;
  if (inside < 0) entity_inside_flag() = 1;
  return true;
}

bool layer_on() {
  int32_t attr = XJTEXT.rec.word(symbol_word::kLayer);
  int32_t layer = IGETLAY(attr);
  return INQ_LAYER_ON(layer) == 1;
}

bool shown_text(int32_t n) {
  int32_t pen = XJTEXT.rec.word(symbol_word::kPen), attr = XJTEXT.rec.word(symbol_word::kLayer);
  int32_t layer = IGETLAY(attr);
  if (PENCHK(pen, layer)) return false;
  int32_t number = n, kind = kSymbol;
  return G_ON_CURRENT_PAGE(number, kind);
}

void start_pass(int32_t& stop) {
  if (IN_REFSYM() == 0) SYMFST();
  IROTL0();
  int32_t normal = 0;
  LINMOD(normal);
  stop = 0;
}

void end_pass() {
  if (IN_REFSYM() == 0) SYMFST();
  redraw_state.refs_done = 1;
}

// Loads symbol n; false when it is inactive or a raster image.
bool load_drawable(int32_t n) {
  int32_t number = n;
  GSTSTR(number);
  return XJTEXT.rec.word(symbol_word::kCode) > 0 && IS_BITMAP() != 1;
}

// The text passes: for each font, the texts of that font; with references,
// the block references and PDF pages in the first font pass as well.
void text_passes(int32_t first, int32_t last, int32_t& stop, bool with_references) {
  start_pass(stop);
  int32_t fonts = XJCONT.font_count;
  if (with_references && fonts < 1) fonts = 1;
  for (int32_t f = 1; f <= fonts; ++f) {
    for (int32_t n = first; n <= last; ++n) {
      if (!load_drawable(n)) continue;
      const bool text = is_text();
      if (!text && !with_references) continue;
      SAMXXX(stop);
      if (stop != 0) {
        end_pass();
        return;
      }
      if (text) {
        if (!shown_text(n) || symbol_font_number() != f) continue;
      } else if (f != 1 || redraw_state.refs_done != 0 || !layer_on()) {
        continue;
      }
      if (!passes_window_test()) continue;
      // The symbol is still in the buffer as loaded above: the tests since
      // read it, the layer, page and window, and write no symbol.
      int32_t number = n, zero = 0;
      draw_loaded_symbol(number, zero, stop);
      if (stop != 0) {
        end_pass();
        return;
      }
    }
  }
  end_pass();
}

}  // namespace

void DRAW_REFSYMS(int32_t& first, int32_t& last, int32_t& stop) {
  ctrace_printf("DRAW_REFSYMS %d %d\n", first, last);
  start_pass(stop);
  for (int32_t n = first; n <= last; ++n) {
    if (!load_drawable(n) || is_text()) continue;
    SAMXXX(stop);
    if (stop != 0) break;
    if (redraw_state.refs_done != 0 || !layer_on()) continue;
    int32_t number = n, kind = kSymbol;
    if (!G_ON_CURRENT_PAGE(number, kind)) continue;
    if (!passes_window_test()) continue;
    // The symbol is still in the buffer as loaded above: the tests since
    // read it and the layer, page and window, and write no symbol.
    int32_t zero = 0;
    draw_loaded_symbol(number, zero, stop);
    if (stop != 0) break;
  }
  end_pass();
}

void DRAW_TEXT_SYMS(int32_t& first, int32_t& last, int32_t& stop) {
  ctrace_printf("DRAW_TEXT_SYMS %d %d\n", first, last);
  text_passes(first, last, stop, false);
}

void XJWSY(int32_t& first, int32_t& last, int32_t& stop) { text_passes(first, last, stop, true); }
