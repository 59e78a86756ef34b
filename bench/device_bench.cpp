// The device layer's drawing hot path on a 1600 x 1000 view: runs of short
// 1-pixel segments through the polyline buffer (how the engine draws
// linework), single lines, complement lines, and small and large filled
// polygons.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_view.h"
#include "database/upcalls.h"
#include "graphics/device.h"

namespace {

// The size takes effect only if this is the first opening in the process; later calls return at
// once.
void open_device() { open_bench_device(1600, 1000); }

// Points of a wavy run across the view, 3 to 6 pixels apart.
std::vector<int32_t> wavy_run(int n) {
  std::vector<int32_t> xy;
  for (int i = 0; i < n; ++i) {
    // x wraps to 0 every 400 points, so a run of 100,000 crosses the view 250 times. y stays
    // within 300 to 699: point 10 gives 370 and y 670, point 11 gives 407, wrapped to 7, and y
    // 307.
    xy.push_back(i * 4 % 1600);
    xy.push_back(500 + static_cast<int32_t>((i * 37) % 400) - 200);
  }
  return xy;
}

void BM_PolylineRun(benchmark::State& state) {
  open_device();
  const std::vector<int32_t> xy = wavy_run(static_cast<int>(state.range(0)));
  int32_t c = 3;
  set_colour(c);
  for (auto _ : state) {
    int32_t x = xy[0], y = xy[1];
    polyline_move(x, y);
    for (size_t i = 2; i < xy.size(); i += 2) {
      x = xy[i];
      y = xy[i + 1];
      polyline_draw(x, y);
    }
    // Flushing inside the timed loop charges each iteration for its own run, with no segments left
    // over for the next.
    flush_drawing();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolylineRun)->Arg(1000)->Arg(100000);

void BM_ComplementLines(benchmark::State& state) {
  open_device();
  int32_t mode = 2;
  set_pen_mode(mode);
  for (auto _ : state) {
    for (int32_t i = 0; i < 1000; ++i) {
      // The lines turn as i grows: from x 0 to 1500 at the start, vertical at i = 750, and leaning
      // the other way after that.
      int32_t x1 = i, y1 = 10, x2 = 1500 - i, y2 = 900;
      draw_line(x1, y1, x2, y2);
    }
  }
  // The pen mode outlasts this function, so it is put back to 0 for benchmarks that run later in
  // the process.
  mode = 0;
  set_pen_mode(mode);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ComplementLines);

void BM_SmallPolygons(benchmark::State& state) {
  open_device();
  int32_t c = 5, code = 1, outline = 0, n = 4;
  set_colour(c);
  for (auto _ : state) {
    for (int32_t i = 0; i < 1000; ++i) {
      // The corners reach at most 15 right and 14 down, so the largest x is 1594 and the largest y
      // 993, inside the view.
      int32_t x0 = (i * 13) % 1580, y0 = (i * 7) % 980;
      int32_t x[4] = {x0, x0 + 12, x0 + 15, x0 + 2}, y[4] = {y0, y0 + 1, y0 + 14, y0 + 10};
      fill_polygon(n, x, y, code, outline);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SmallPolygons);

void BM_LargePolygon(benchmark::State& state) {
  open_device();
  const int n = static_cast<int>(state.range(0));
  std::vector<int32_t> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    // The radius swings between 405 and 495 in seven lobes, which keeps y between 5 and 995 around
    // the centre (800, 500). With 10,000 vertices the spacing is below a pixel, so many neighbours
    // fall on the same coordinates.
    const double r = 450 * (1 + 0.1 * std::sin(7 * a));
    x[static_cast<size_t>(i)] = 800 + static_cast<int32_t>(r * std::cos(a));
    y[static_cast<size_t>(i)] = 500 + static_cast<int32_t>(r * std::sin(a));
  }
  int32_t c = 4, code = 1, outline = 0, count = n;
  set_colour(c);
  for (auto _ : state) fill_polygon(count, x.data(), y.data(), code, outline);
}
BENCHMARK(BM_LargePolygon)->Arg(100)->Arg(10000);

}  // namespace
