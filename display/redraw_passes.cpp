// The passes of a walk: the fixed kind order, the draw-order walk and its
// mark-up variants, and the symbols met in draw order.
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "display/walkers.h"
#include "graphics/upcalls.h"
#include "runtime/int_stacks.h"

namespace {

// Draws the entities of one walk in painting order. XJWA0 goes kind by kind over the number ranges
// in XJCONT, while XJWA0_DO and the mark-up variants follow the draw-order list and hand single
// entries to draw_entry. Symbols from that list go through DRAW_SYM, which filters by layer, page
// and viewport. A block reference can start a nested walk that moves the same XJCONT ranges and
// REFSTACK.depth, so both must be back in place when it returns.
constexpr int32_t kHighlightsOnly = 1;

// The range of a kind: from its first number to walk to its highest.
int32_t first_of(int32_t kind) { return XJCONT.block_start[kind - 1]; }
// Kinds count from 1 and the arrays from 0, hence the - 1. Inside a block definition XJWA1 sets
// the starts just past XJLAST.highest; with 40 there and nothing added, the range is 41 to 40 and
// a loop over it does not run.
int32_t last_of(int32_t kind) { return XJCONT.highest[kind - 1]; }

void planes(int32_t& stop, int32_t thick, int32_t wipeout, int32_t highlight) {
  int32_t first = first_of(kPlane), last = last_of(kPlane);
  XJWPL(first, last, stop, thick, wipeout, highlight);
}

void over_range(void (*walker)(int32_t&, int32_t&, int32_t&), int32_t kind, int32_t& stop) {
  int32_t first = first_of(kind), last = last_of(kind);
  walker(first, last, stop);
}

bool markups_drawn() { return G_DRAWING_MARKUPS() != 0; }

// Leaving the fixed kind order, on every way out.
struct DepthLevel {
  DepthLevel() { ++REFSTACK.depth; }
  ~DepthLevel() {
    --REFSTACK.depth;
    // The depth after the decrement is the index of the name just left: leaving depth 1 clears
    // names[0]. Nesting may go deeper than the 64 names, so the index is tested first.
    if (REFSTACK.depth >= 0 && REFSTACK.depth < kRefStackDepth) REFSTACK.names[REFSTACK.depth].assign("");
  }
};

// A symbol met in draw order, with the draw-order counters that a nested
// walk of a block reference moves saved around it.
void symbol_in_order(int32_t& entry, int32_t n, int32_t& stop) {
  int32_t saved[3] = {entry, XJCONT.block_start[kDrawOrder - 1], XJCONT.highest[kDrawOrder - 1]};
  int32_t three = 3;
  ipush_n(saved, three);
  int32_t symbol = n, vpmode = 0;
  DRAW_SYM(symbol, vpmode, stop);
  // entry is the caller's own loop counter, and markup_pass reads the end of the range again on
  // each turn; without the restore the outer loop would go on from the nested walk's position.
  ipop_n(saved, three);
  entry = saved[0];
  XJCONT.block_start[kDrawOrder - 1] = saved[1];
  XJCONT.highest[kDrawOrder - 1] = saved[2];
}

// One entity of the draw-order list, of the kinds the pass takes.
enum PassKinds { kAllKinds, kPlanesOnly, kLinearOnly, kSymbolsOnly, kHighlightPlanes };

void draw_entry(int32_t& entry, PassKinds pass, int32_t& stop) {
  int32_t i = entry, n = 0, kind = 0;
  GET_DRAW_ORDER_ENT(i, n, kind);
  const bool linear = pass == kAllKinds || pass == kLinearOnly;
  if (kind == kLine && linear) {
    XJWLN(n, n, stop);
  } else if (kind == kCurve && linear) {
    XJWCU(n, n, stop);
  } else if (kind == kCircle && linear) {
    XJWCR(n, n, stop);
  } else if (kind == kSymbol && (pass == kAllKinds || pass == kSymbolsOnly)) {
    symbol_in_order(entry, n, stop);
  } else if (kind == kPlane && (pass == kAllKinds || pass == kPlanesOnly)) {
    // Wipe-outs are released here because the list puts them at their own place among the entities
    // they cover.
    int32_t thick = 0, wipeout = 1, highlight = 0;
    XJWPL(n, n, stop, thick, wipeout, highlight);
  } else if (kind == kPlane && pass == kHighlightPlanes) {
    int32_t thick = 0, wipeout = 0, highlight = kHighlightsOnly;
    XJWPL(n, n, stop, thick, wipeout, highlight);
  }
}

void markup_pass(PassKinds pass, int32_t& stop) {
  stop = 0;
  for (int32_t i = first_of(kDrawOrder); i <= last_of(kDrawOrder); ++i) draw_entry(i, pass, stop);
}

// The highlighter planes first, beneath everything.
void highlight_pass(int32_t& stop) {
  // The highlights are the mark-up layer's; a mark-up tool that has made it
  // the only active layer keeps it so after the redraw.
  const bool entered = INQ_MU_LAY_ACTIVE_ONLY() == 0;
  MARKUP_LAYER_ACTIVE_ONLY();
  // stop is not tested before the restore, so a user break cannot leave the mark-up layer as the
  // only active one.
  planes(stop, 0, 0, kHighlightsOnly);
  if (entered) RESTORE_ACTIVE_LAYERS();
}

}  // namespace

void XJWA0(int32_t& stop) {
  stop = 0;
  DepthLevel level;
  const bool markups = markups_drawn();
  if (!markups) highlight_pass(stop);
  if (INQ_HAS_BASE_PDF() != 0) over_range(DRAW_PDFS, kSymbol, stop);
  over_range(DRAW_BITMAPS, kSymbol, stop);
  const bool thick_lines = redraw_state.thick_line_key > 0;
  // With a thick-line key the planes are walked twice, with selector -1 here and 1 after the
  // curves; without one, selector 0 makes this walk do for both.
  planes(stop, thick_lines ? -1 : 0, 0, 0);
  // Mark-up lines, circles and curves go before the block references; in an ordinary drawing they
  // follow them.
  if (markups) {
    over_range(XJWLN, kLine, stop);
    over_range(XJWCR, kCircle, stop);
    over_range(XJWCU, kCurve, stop);
  }
  if (stop != 0) return;
  UPD_PROGRESS(20);
  over_range(DRAW_REFSYMS, kSymbol, stop);
  if (!markups) {
    over_range(XJWLN, kLine, stop);
    over_range(XJWCR, kCircle, stop);
    UPD_PROGRESS(40);
    over_range(XJWCU, kCurve, stop);
  }
  if (stop != 0) return;
  UPD_PROGRESS(60);
  if (thick_lines) planes(stop, 1, 0, 0);
  UPD_PROGRESS(80);
  over_range(DRAW_TEXT_SYMS, kSymbol, stop);
  if (stop != 0) return;
  UPD_PROGRESS(95);
  if (redraw_state.has_wipeouts != 0 && !markups) {
    planes(stop, 0, 1, 0);
    if (stop != 0) return;
  }
  UPD_PROGRESS(100);
}

void XJWA0_DO(int32_t& stop) {
  stop = 0;
  // XJWAL raises the depth before calling, so 1 means the drawing itself and more means a block
  // inside it. The PDF page, the viewports and the progress steps belong to the drawing alone.
  const bool top = REFSTACK.depth == 1;
  if (!markups_drawn()) highlight_pass(stop);
  if (top && INQ_HAS_BASE_PDF() != 0) over_range(DRAW_PDFS, kSymbol, stop);
  if (top) DRAW_VIEWPORTS();
  const int32_t first = first_of(kDrawOrder);
  const int32_t n = last_of(kDrawOrder) - first + 1;
  int32_t shown = 0;
  int32_t i = first;
  for (int32_t k = 1; k <= n; ++k, ++i) {
    draw_entry(i, kAllKinds, stop);
    if (top) {
      // The 64-bit product keeps long lists from overflowing. With 250 entries the third gives 300
      // / 250 = 1, the first step shown. An empty list never enters the loop, so n is not zero
      // here.
      const int32_t q = static_cast<int32_t>(static_cast<int64_t>(i - first + 1) * 100 / n);
      if (q > shown) {
        UPD_PROGRESS(q);
        shown = q;
      }
    }
  }
  UPD_PROGRESS(100);
}

void XJWA0_DO_MU_PLA(int32_t& stop) { markup_pass(kPlanesOnly, stop); }
void XJWA0_DO_MU_LINES(int32_t& stop) { markup_pass(kLinearOnly, stop); }
void XJWA0_DO_MU_REFS(int32_t& stop) { markup_pass(kSymbolsOnly, stop); }
void XJWA0_DO_MU_TEXT(int32_t& stop) { markup_pass(kSymbolsOnly, stop); }
void XJWA0_DO_MU_HILITES(int32_t& stop) { markup_pass(kHighlightPlanes, stop); }

void DRAW_SYM(int32_t& n, int32_t& vpmode, int32_t& stop) {
  GSTSTR(n);
  const SymbolRecord& rec = XJTEXT.rec;
  const int32_t code = rec.word(symbol_word::kCode);
  if (code <= 0) return;
  int32_t attr = rec.word(symbol_word::kLayer);
  int32_t layer = IGETLAY(attr);
  if (INQ_LAYER_ON(layer) != 1) return;
  int32_t kind = kSymbol;
  if (code == kCodeInsert) {
    if (!G_ON_CURRENT_PAGE(n, kind)) return;
    // A viewport's reference is left to DRAW_VIEWPORTS, which passes vpmode 1; the draw-order walk
    // passes 0 and skips it, so it is not drawn a second time.
    if (vpmode == 0 && is_viewport(rec.word(symbol_word::kClipCurve))) return;
  } else if (code != kCodeImage && code != kCodePdfPage) {
    if (!G_ON_CURRENT_PAGE(n, kind)) return;
  }
  int32_t zero = 0;
  XJWS1(n, zero, stop);
}

void DRAW_VIEWPORTS() {
  for (int32_t i = first_of(kSymbol); i <= last_of(kSymbol); ++i) {
    int32_t n = i;
    GSTSTR(n);
    int32_t attr = XJTEXT.rec.word(symbol_word::kLayer);
    if (G_LAYER_OFF(attr)) continue;
    if (!is_viewport(XJTEXT.rec.word(symbol_word::kClipCurve))) continue;
    // own_stop stays local: a break inside one viewport neither ends this loop nor reaches
    // XJWA0_DO.
    int32_t vpmode = 1, own_stop = 0;
    DRAW_SYM(n, vpmode, own_stop);
  }
}
