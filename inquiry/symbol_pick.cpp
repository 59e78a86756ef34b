// Picking a symbol (text, block reference, raster image, PDF page) under the
// cursor: its extents widened by four pixels hold the cursor, and a text's
// own outline too; the smallest on the screen is offered first.
#include <cmath>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/upcalls.h"
#include "display/symbols.h"
#include "geometry/pick_tests.h"
#include "geometry/point_transforms.h"
#include "graphics/input_events.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "inquiry/entity_pick.h"
#include "inquiry/pick_candidates.h"
#include "inquiry/point_snap.h"
#include "inquiry/upcalls.h"
#include "runtime/pixel_size.h"
#include "text/line_pipeline.h"
#include "views/view_state.h"
#include "views/zoom.h"

namespace {

constexpr int32_t kSymbolsFound = 1119;      // "Number of Symbols found:-"
constexpr int32_t kSymbolNotFound = 1036;    // "Symbol not found"
constexpr int32_t kImageNotFound = 1037;     // "Bitmap/PDF not found"
constexpr int32_t kSelectSymbol = 1033;      // "Select Text or Symbol by locating it with the cursor"
constexpr int32_t kSelectImage = 1127;       // "Select Bitmap or PDF document"
constexpr int32_t kImageKinds = 4 | 8, kTextAndReferenceKinds = 1 | 2;
constexpr int32_t kCountSymbols = 99, kCountLeavingQaNumbers = 100, kPickLeavingQaNumbers = 1000;

// A pick of raster images or PDF pages only (not the generic pick of every
// kind): the smallest under the cursor is taken without confirmation.
bool image_pick(int32_t kinds) { return (kinds & kImageKinds) != 0 && (kinds & kTextAndReferenceKinds) == 0; }

bool counting(int32_t mode) { return mode == kCountSymbols || mode == kCountLeavingQaNumbers; }
bool leaves_qa_numbers(int32_t mode) { return mode == kCountLeavingQaNumbers || mode == kPickLeavingQaNumbers; }

void selecting_symbols(int32_t on) {
  int32_t flag = on;
  set_selecting(flag);
}

// Whether symbol s takes part: active, of a kind asked for, its layer on and,
// in a document of several pages, on the current page (the base image or
// PDF page always takes part).
bool takes_part(int32_t s, int32_t kinds, int32_t base, int32_t pages) {
  int32_t n = s, mask = kinds, mode = 0;
  GSTSTR(n);
  if (XJTEXT.rec.word(symbol_word::kCode) <= 0) return false;
  const bool out = pages >= 2 && s != base ? G_SY_INACT_MU(mask, n, mode) : G_SY_INACT(mask, n, mode);
  GSTSTR(n);
  return !out;
}

// The text in the buffer laid out as its box: whether the cursor lies in its
// four corners widened by four pixels. A text whose font cannot be had
// passes on its extents alone.
bool cursor_on_text(int32_t s, double sx, double sy) {
  XjDmodBlock& d = XJDMOD;
  const XjDmodBlock kept = d;
  d.pick_measure = 1;
  d.text_boxes = 1;
  d.sym_mode = 0;
  int32_t n = s, stop = 0, status = 0;
  XJWS1_XJSYM(n, stop, status);
  d = kept;
  int32_t resume = 0;
  SUSPEND_TTF(resume);
  if (status != 0) return true;
  double corners[8];
  for (int32_t i = 0; i < 4; ++i) {
    corners[2 * i] = XJSYBX.x[i];
    corners[2 * i + 1] = XJSYBX.y[i];
  }
  int32_t crossings = 0;
  return PTINB2(corners, sx, sy, crossings) == 1;
}

double screen_area(double* box) {
  double screen[6];
  SCRMAX(box, screen);
  return std::fabs(screen[0] - screen[1]) * std::fabs(screen[2] - screen[3]);
}

}  // namespace

void SYMSL1(int32_t& symbol, double& x, double& y, double& z, int32_t& kinds, int32_t& mode, int32_t& total,
            int32_t& cancel) {
  cancel = 0;
  symbol = 0;
  double sx = 0.0, sy = 0.0;
  SCRPTY(x, y, z, sx, sy);
  double px = 0.0, py = 0.0;
  GET_PIXEL_SIZE(px, py);
  const double margin = 4.0 * px;
  const int32_t base = ID_BASE_PDF_OR_IMAGE(), pages = markup_page_count();
  double best_area = static_cast<double>(1e18f);
  int32_t best = 1, count = 0;
  for (int32_t s = 1; s <= XJCONT.highest[kSymbol - 1]; ++s) {
    if (!takes_part(s, kinds, base, pages)) continue;
    const SymbolRecord& r = XJTEXT.rec;
    double box[6] = {r.dbl(symbol_word::kExtents) + margin,     r.dbl(symbol_word::kExtents + 2) - margin,
                     r.dbl(symbol_word::kExtents + 4) + margin, r.dbl(symbol_word::kExtents + 6) - margin,
                     0.0,                                       0.0};
    const int32_t under = ICKSCR(box, sx, sy);
    if (under == 1) continue;
    if (under == -1) {
      // No extents: its insertion point within the tolerance picks it at once.
      int32_t n = s;
      double ix = 0.0, iy = 0.0, iz = 0.0;
      SYMREF(n, ix, iy, iz);
      SCRPTZ(ix, iy, iz);
      if (std::hypot(ix - sx, iy - sy) > XJTOLE.T1) continue;
      symbol = counting(mode) ? 1 : s;
      return;
    }
    if (IS_TEXT() == 1) {
      int32_t n = s, owner = 0;
      if (leaves_qa_numbers(mode) && INQ_IS_QA_NUM(n, owner) == 1) continue;
      GSTSTR(n);
      if (!cursor_on_text(s, sx, sy)) continue;
    }
    symbol = s;
    const int32_t i = count;
    if (!add_candidate(s, count)) break;
    const double area = screen_area(box);
    if (i == 0 || area < best_area) {
      best_area = area;
      best = i + 1;
    }
  }
  if (counting(mode)) {
    symbol = count;
    return;
  }
  if (count == 0) {
    if (total < 1) show_error(image_pick(kinds) ? kImageNotFound : kSymbolNotFound);
    symbol = 0;
    return;
  }
  if (count == 1 && total < 2) return;
  candidate_to_front(best);
  if (image_pick(kinds)) {
    symbol = XJDUMY.candidates[0];
    return;
  }
  if (count > 1) show_count(kSymbolsFound, count);
  symbol = 0;
  selecting_symbols(1);
  int32_t key = 0;
  symbol = offer_candidates(kSymbol, count, key, cancel);
  if (symbol == 0 && cancel == 0) show_message(kNoSelectionMessage);
  int32_t view = 1;
  SELVP(view);
  selecting_symbols(0);
}

void SYMSEL(int32_t& symbol, double& x, double& y, double& z, int32_t& key, int32_t& kinds) {
  for (;;) {
    symbol = 0;
    show_message(image_pick(kinds) ? kSelectImage : kSelectSymbol);
    int32_t view = 1;
    SELVP(view);
    VGTPOI(x, y, z, key);
    if (key != 1) return;
    int32_t mode = 0, total = 0, cancel = 0;
    SYMSL1(symbol, x, y, z, kinds, mode, total, cancel);
    if (symbol != 0) return;
  }
}
