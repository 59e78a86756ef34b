// Find Text's scan: every symbol of a drawing of many texts tested against the
// search window and, when it is a shown text, compared with the search string
// in the frame, over the whole drawing and over the view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/find_text.h"
#include "bench/bench_drawing.h"
#include "bench/bench_view.h"
#include "database/entity_records.h"
#include "views/text_search.h"

namespace {

constexpr int32_t kTexts = 50000;

// Texts of 20 characters spread over a 1000 x 1000 drawing, one in a hundred
// holding the word searched for; every tenth symbol a block reference.
void build_texts() {
  start_bench_drawing();
  for (int32_t i = 1; i <= kTexts; ++i) {
    int32_t ierr = 0, n = 0;
    SYMINC(ierr, n);
    GSTSTR(n);
    SymbolRecord& r = XJTEXT.rec;
    r.word(symbol_word::kCode) = i % 10 == 0 ? kCodeInsert : 1 << 16;
    r.word(symbol_word::kLayer) = 1;
    r.set_dbl(symbol_word::kSize1, 2.0);
    const double x = (i * 37) % 1000, y = (i * 91) % 1000;
    r.set_dbl(symbol_word::kInsertion, x);
    r.set_dbl(symbol_word::kInsertion + 2, y);
    const double extents[6] = {x + 30, x, y + 2, y, 0, 0};
    for (int32_t k = 0; k < 6; ++k) r.set_dbl(symbol_word::kExtents + 2 * k, extents[k]);
    std::string text = i % 100 == 1 ? "GATE VALVE " : "PIPE SUPPORT ";
    text += std::to_string(i);
    text.resize(20, ' ');
    XJTMPC.stx.ref().assign(text);
    int32_t len = 20;
    PUTTEX1(len);
    PSTSTR(n);
  }
  XJCONT.extents[0] = 1030, XJCONT.extents[1] = 0, XJCONT.extents[2] = 1002, XJCONT.extents[3] = 0;
}

void scan(benchmark::State& state, int32_t screen_only) {
  open_bench_view(800, 600);
  build_texts();
  find_text = FindTextState{};
  find_text.search = "valve";
  int32_t count = 0;
  for (auto _ : state) {
    int32_t screen = screen_only, from_end = 0, was_active = 0;
    INIT_TEXT_SEARCH(screen, from_end, was_active);
    DO_SEARCH_DRAWING(count);
    benchmark::DoNotOptimize(count);
  }
  state.counters["matches"] = count;
  state.SetItemsProcessed(state.iterations() * kTexts);
  free_text_store();
  end_empty_database();
}

void BM_FindTextWholeDrawing(benchmark::State& state) { scan(state, 0); }
BENCHMARK(BM_FindTextWholeDrawing)->Unit(benchmark::kMillisecond);

void BM_FindTextScreenOnly(benchmark::State& state) { scan(state, 1); }
BENCHMARK(BM_FindTextScreenOnly)->Unit(benchmark::kMillisecond);

}  // namespace
