// Hatching. One plane of 10,000 triangular loops on a 100 x 100 grid over a
// 1920 x 1080 view (one pixel per drawing unit): about 40,000 boundary
// points, as the drawing import writes a multi-loop hatch boundary, hatched
// with a crossed pattern (2 units apart at 30 degrees, crossed at 60
// degrees). Each iteration draws the plane once: the boundary collected
// into the point buffer, then both families cut at it and drawn.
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
#include "database/upcalls.h"
#include "text/line_state.h"
#include "text/line_types.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int32_t kGrid = 100;
constexpr int32_t kCrossedPattern = 41;  // pattern 1 crossed 30 degrees further

int32_t plane = 0;

void build_drawing() {
  if (plane != 0) return;
  start_bench_drawing();
  reset_pen_map();
  int32_t ierr = 0;
  PLAINC(ierr, plane);
  GSTPLA(plane);
  XJPLAN.rec.word(plane_word::kPen) = 5 << 16;
  XJPLAN.rec.word(plane_word::kLayer) = 1;
  XJPLAN.rec.word(plane_word::kFill) = kCrossedPattern << 16;
  set_unset_extents(XJPLAN.rec, plane_word::kExtents);
  PSTPLA(plane);
  // The first loop, then each further loop opened by its first vertex with
  // an invisible edge, and the first vertex once more at the end.
  int32_t cell = NSHIFT.plane_base + plane, first = 0, separator = -32000;
  const double w = (kWidth - 40.0) / kGrid, h = (kHeight - 40.0) / kGrid;
  for (int32_t i = 0; i < kGrid; ++i) {
    for (int32_t j = 0; j < kGrid; ++j) {
      const double x = 20 + i * w, y = 20 + j * h;
      int32_t a = add_point(x, y), b = add_point(x + 0.8 * w, y), c = add_point(x + 0.4 * w, y + 0.85 * h);
      if (first == 0) {
        first = a;
        LPTSTO(a, cell);
      } else {
        int32_t open = -a;
        LPTSTO(open, cell);
        LPTSTO(separator, cell);
      }
      LPTSTO(b, cell);
      LPTSTO(c, cell);
      LPTSTO(a, cell);
    }
  }
  int32_t close = -first, end = 0;
  LPTSTO(close, cell);
  LPTSTO(separator, cell);
  LPTSTO(end, cell);
  set_extents_over_view(kWidth, kHeight);
}

void BM_HatchManyLoops(benchmark::State& state) {
  open_bench_view(kWidth, kHeight);
  build_drawing();
  for (auto _ : state) {
    int32_t n = plane, raster = 0, colour = 0, stop = 0, fill_mode = 0;
    XJWP1(n, raster, colour, stop, fill_mode);
  }
}
BENCHMARK(BM_HatchManyLoops)->Unit(benchmark::kMillisecond);

}  // namespace
