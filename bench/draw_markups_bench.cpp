// The mark-ups drawn over the picture, as every mark-up tool ends: a
// generated DXF of 100,000 mixed entities (lines, polylines, circles, arcs,
// texts and references to a few blocks) opened as a document in a view of
// 1280 x 800 pixels, with 1,000 mark-ups on the mark-up layer spread over it:
// 450 boxes and 450 lines (each a mark-up block of wide planes in its own
// block file) and 100 one-line text blocks with a blank background and a
// border. Each iteration is one DRAW_MARKUPS: every other layer switched off,
// the walk over all entities (only the mark-up references drawn, through the
// block display) and the layers put back. For comparison, a full redraw of
// the same view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "inquiry/measure_settings.h"
#include "graphics/upcalls.h"
#include "inquiry/upcalls.h"
#include "markup/markup_state.h"
#include "runtime/upcalls.h"
#include "views/toggle_settings.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_document.h"
#include "bench/mixed_drawing.h"

namespace {
using namespace bench_mixed;

constexpr int32_t kBoxes = 450, kLines = 450, kTexts = 100;
constexpr int32_t kMarkups = kBoxes + kLines + kTexts;

// One mark-up of the sketch tools: a box by two corners or a line.
void add_sketch(double x1, double y1, double x2, double y2, bool box) {
  int32_t text = 0, closed = box ? 1 : 0, dimension = 0;
  markup_poly_start(x1, y1, text, closed, dimension);
  if (box) {
    double xs[4] = {x1, x2, x2, x1}, ys[4] = {y2, y2, y1, y1};
    for (int k = 0; k < 4; ++k) markup_poly_add_point(xs[k], ys[k]);
  } else {
    markup_poly_add_point(x2, y2);
  }
  SKETCH.two_point = box ? 0 : 1;
  int32_t plane = 0;
  ADD_MARKUP_POLY(plane);
  SKETCH.two_point = 0;
}

// A one-line text block centred at (x, y), put there without asking.
void add_text(double x, double y, int32_t i) {
  clear_staged_text();
  set_staged_text_points(0, 0, 0, 0, 0, 0);
  set_staged_text_size(0.8, 1.0);
  set_staged_text_justify(4, 0);
  set_staged_text_string(("Note " + std::to_string(i)).c_str());
  int32_t status = 0, symbol = 0, kind = 1, centred = 1, key = 0;
  double angle = 0;
  ADD_MARKUP_TEXT_BLOCK(status, symbol, kind, centred, x, y, angle, key);
}

// The drawing opened once per process, its mark-ups added.
class MarkedDrawing {
 public:
  MarkedDrawing() {
    if (status_ != 0) return;
    remove_temp_folder();  // the block files' folder, as the engine start makes it
    measure_settings.blank_dim = measure_settings.border_dim = 1;
    // A grid of 40 x 25 cells over the drawing's 1000 x 62.5 units.
    for (int32_t i = 0; i < kMarkups; ++i) {
      const double x = 2.0 + 25.0 * (i % 40), y = 1.0 + 2.5 * (i / 40);
      if (i % 10 == 9)
        add_text(x + 6.0, y + 1.0, i);
      else
        add_sketch(x, y, x + 12.0 + i % 7, y + 1.5, i % 2 == 0);
    }
  }
  MarkedDrawing(const MarkedDrawing&) = delete;
  MarkedDrawing& operator=(const MarkedDrawing&) = delete;
  // Empty when the drawing opened whole with every mark-up, else what went wrong.
  std::string fault() const {
    if (status_ != 0) return "open status " + std::to_string(status_);
    if (XJCONT.highest[kLine - 1] < 4 * kEntities / 10) return "lines read " + std::to_string(XJCONT.highest[kLine - 1]);
    const int32_t layer = IDX_MU_LAYER();
    int32_t references = 0;
    for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
      int32_t s = n;
      GSTSTR(s);
      const SymbolRecord& r = XJTEXT.rec;
      int32_t word = r.word(symbol_word::kLayer);
      if (r.word(symbol_word::kCode) == 998 && IGETLAY(word) == layer) ++references;
    }
    return references == kMarkups ? "" : "mark-ups made " + std::to_string(references);
  }

 private:
  BenchDocument doc_{1280, 800};
  int32_t status_ = doc_.open(write_drawing(doc_.file("drawings/mixed.dxf")));
};

MarkedDrawing& drawing() {
  static MarkedDrawing marked;
  return marked;
}

void BM_DrawMarkups(benchmark::State& state) {
  const std::string fault = drawing().fault();
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) DRAW_MARKUPS();
  state.SetItemsProcessed(state.iterations() * kMarkups);
}
BENCHMARK(BM_DrawMarkups)->Unit(benchmark::kMillisecond);

// For comparison: one full redraw of the same view, mark-ups included.
void BM_RedrawWithMarkups(benchmark::State& state) {
  const std::string fault = drawing().fault();
  if (!fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) {
    int32_t mode = 0;
    XJWAL_P(mode);
  }
  state.SetItemsProcessed(state.iterations() * (kEntities + kMarkups));
}
BENCHMARK(BM_RedrawWithMarkups)->Unit(benchmark::kMillisecond);

}  // namespace
