// Filled planes. 100,000 solid-filled quadrilaterals of 4 to 19 drawing units
// over a 1600 x 1000 view (one pixel per unit), eight pens in runs of 100, a
// tenth of them with one bulge-arc edge; each iteration is one walk of the
// plane walker over all of them (the walk of the redraw's plane pass): the
// record, the boundary turned into the pixel polygon and the device fill.
#include <benchmark/benchmark.h>

#include "bench/bench_drawing.h"
#include "bench/bench_view.h"
#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "display/bulge_words.h"
#include "display/redraw.h"
#include "text/line_state.h"
#include "text/line_types.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int32_t kPlanes = 100000;

void add_plane(const int32_t* words, int32_t count, int32_t pen) {
  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  GSTPLA(n);
  XJPLAN.rec.word(plane_word::kPen) = pen << 16;
  XJPLAN.rec.word(plane_word::kLayer) = 1;
  XJPLAN.rec.word(plane_word::kFill) = 1;
  set_unset_extents(XJPLAN.rec, plane_word::kExtents);
  PSTPLA(n);
  int32_t cell = NSHIFT.plane_base + n;
  for (int32_t i = 0; i < count; ++i) {
    int32_t w = words[i];
    LPTSTO(w, cell);
  }
  int32_t end = 0;
  LPTSTO(end, cell);
}

void build_drawing() {
  static bool built = false;
  if (built) return;
  built = true;
  start_bench_drawing();
  reset_pen_map();
  uint32_t r = 4711;
  auto next = [&r] { return r = r * 1664525u + 1013904223u; };
  auto coordinate = [&next](int32_t range) { return static_cast<double>((next() >> 8) % (range - 40) + 20); };
  int32_t mode = 1, bulge_word = 0;
  double bulge = 0.4;
  CONV_BULGE(mode, bulge, bulge_word);
  for (int32_t i = 1; i <= kPlanes; ++i) {
    const double x = coordinate(kWidth), y = coordinate(kHeight);
    const double w = 4 + (next() >> 28), h = 4 + (next() >> 28);
    const int32_t a = add_point(x, y), b = add_point(x + w, y), c = add_point(x + w * 0.8, y + h),
                  d = add_point(x + w * 0.1, y + h);
    const int32_t pen = 1 + (i / 100) % 8;
    if (i % 10 == 0) {
      const int32_t words[] = {a, b, -c, bulge_word, d};
      add_plane(words, 5, pen);
    } else {
      const int32_t words[] = {a, b, c, d};
      add_plane(words, 4, pen);
    }
  }
  set_extents_over_view(kWidth, kHeight);
}

void BM_FilledPlanes(benchmark::State& state) {
  open_bench_view(kWidth, kHeight);
  build_drawing();
  for (auto _ : state) {
    int32_t first = 1, last = kPlanes, stop = 0, tag = 0, wipeout = 0, highlight = 0;
    XJWPL(first, last, stop, tag, wipeout, highlight);
    benchmark::DoNotOptimize(stop);
  }
  state.SetItemsProcessed(state.iterations() * kPlanes);
}
BENCHMARK(BM_FilledPlanes)->Unit(benchmark::kMillisecond);

}  // namespace
