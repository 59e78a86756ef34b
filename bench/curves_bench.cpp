// Curves of a large drawing: 100,000 polylines of six vertices (every third
// with a bulge arc), 10,000 fitted curves and 10,000 cubic B-splines, walked
// by the curve walker into the view image (1600 x 1000 pixels, one pixel per
// drawing unit, the whole drawing inside the view). Beside it the output
// stage alone: a polyline of 40,000 entries with arcs, a fitted curve of
// 10,000 points and a B-spline of 300 control points traced from the entry
// buffer.
#include <benchmark/benchmark.h>

#include "bench/bench_drawing.h"
#include "bench/bench_view.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/link_cells.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "display/bulge_words.h"
#include "display/curves.h"
#include "graphics/kernel.h"
#include "text/line_state.h"
#include "text/line_types.h"

namespace {

constexpr int32_t kWidth = 1600;
constexpr int32_t kHeight = 1000;
constexpr int32_t kPolylines = 100000;
constexpr int32_t kFitted = 10000;
constexpr int32_t kSplines = 10000;

void open_view() {
  static bool opened = false;
  if (opened) return;
  opened = true;
  open_bench_view(kWidth, kHeight);
  XJCLPX.IDWGIN = 1;
}

struct Random {
  uint32_t r = 12345;
  uint32_t next() { return r = r * 1664525u + 1013904223u; }
  double coordinate(int32_t range) { return static_cast<double>((next() >> 8) % (range - 80) + 40); }
  double step() { return static_cast<double>(static_cast<int32_t>(next() >> 28) - 8); }
};

void add_curve(int32_t type, const std::vector<int32_t>& words, int32_t pen) {
  int32_t n = 0, ierr = 0;
  CURINC(ierr, n);
  GSTCUR(n);
  XJCURV.rec.word(curve_word::kPen) = pen << 16;
  XJCURV.rec.word(curve_word::kLayer) = 1;
  XJCURV.rec.word(curve_word::kType) = type;
  set_unset_extents(XJCURV.rec, curve_word::kExtents);
  PSTCUR(n);
  int32_t cell = NSHIFT.curve_base + n;
  for (int32_t w : words) LPTSTO(w, cell);
}

// Vertices of a wandering run of count points near a random place.
std::vector<int32_t> run(Random& r, int32_t count, double spread) {
  double x = r.coordinate(kWidth), y = r.coordinate(kHeight);
  std::vector<int32_t> words;
  for (int32_t i = 0; i < count; ++i) {
    words.push_back(add_point(x, y));
    x += spread * r.step() + spread * 9.0;
    y += spread * r.step();
  }
  return words;
}

void build_drawing() {
  static bool built = false;
  if (built) return;
  built = true;
  start_bench_drawing();
  Random r;
  for (int32_t i = 0; i < kPolylines; ++i) {
    std::vector<int32_t> words = run(r, 6, 0.4);
    if (i % 3 == 0) {
      // The third segment an arc of bulge 0.6.
      int32_t end = words[3];
      words[3] = 60000000 + end;
      words.insert(words.begin() + 4, kBulgeOffset + 6000000);
    }
    add_curve(6, words, 1 + i % 8);
  }
  for (int32_t i = 0; i < kFitted; ++i) add_curve(-2, run(r, 8, 1.0), 3);
  for (int32_t i = 0; i < kSplines; ++i) add_curve(34, run(r, 8, 2.0), 4);
  set_extents_over_view(kWidth, kHeight);
  // One walk builds every curve's extents.
  int32_t first = 1, last = kPolylines + kFitted + kSplines, stop = 0;
  XJWCU(first, last, stop);
}

void BM_CurveWalk(benchmark::State& state) {
  open_view();
  build_drawing();
  int32_t first = 1, last = kPolylines + kFitted + kSplines;
  for (auto _ : state) {
    int32_t stop = 0;
    XJWCU(first, last, stop);
  }
  state.SetItemsProcessed(state.iterations() * last);
}
BENCHMARK(BM_CurveWalk)->Unit(benchmark::kMillisecond);

// Entries 1..count of a zigzag polyline with a half-circle arc after every
// fourth point.
int32_t fill_polyline(int32_t count) {
  int32_t i = 0;
  double x = 40.0;
  while (i + 4 <= count) {
    const double y = (i / 4) % 2 == 0 ? 300.0 : 320.0;
    XJTMP2.entry(++i) = {x, y, 0.0};
    if (i % 16 == 1 && i + 3 <= count) {
      XJTMP2.entry(++i) = {kMinorArcMarker, -1e19, -1e19};
      XJTMP2.entry(++i) = {x + 1.0, y, 0.0};
      XJTMP2.entry(++i) = {x + 2.0, y, 0.0};
      x += 2.0;
    }
    x += 0.03;
  }
  XJTMP2.entry(i + 1) = XJTMP2.entry(i + 2) = {0.0, 0.0, 0.0};
  return i;
}

int32_t fill_wave(int32_t count, double dx) {
  for (int32_t i = 1; i <= count; ++i) XJTMP2.entry(i) = {40.0 + i * dx, 500.0 + (i % 2) * 30.0, 0.0};
  XJTMP2.entry(count + 1) = XJTMP2.entry(count + 2) = {0.0, 0.0, 0.0};
  return count;
}

void trace(benchmark::State& state, int32_t count, int32_t type) {
  XJCUMD.curve_draw = 1;
  XJCUMD.curve_pen_down = 1;
  int32_t pen = 1 << 16, attr = 1;
  LINSN2(pen, attr);
  for (auto _ : state) {
    int32_t c = count, t = type, stop = 0;
    SPLIN(c, t, stop);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_OutputStagePolyline(benchmark::State& state) {
  open_view();
  build_drawing();
  trace(state, fill_polyline(40000), 6);
}
BENCHMARK(BM_OutputStagePolyline)->Unit(benchmark::kMillisecond);

void BM_OutputStageFittedCurve(benchmark::State& state) {
  open_view();
  build_drawing();
  trace(state, fill_wave(10000, 0.15), -2);
}
BENCHMARK(BM_OutputStageFittedCurve)->Unit(benchmark::kMillisecond);

void BM_OutputStageBSpline(benchmark::State& state) {
  open_view();
  build_drawing();
  XJCUMD.curve_size = 1500.0;
  trace(state, fill_wave(300, 5.0), 34);
}
BENCHMARK(BM_OutputStageBSpline)->Unit(benchmark::kMillisecond);

}  // namespace
