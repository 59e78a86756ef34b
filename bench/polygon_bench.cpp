// The polygon boolean sweep on outlines of 10,000 to 100,000 vertices. The
// complexity report fits the measured times against n; the sweep is to grow as
// n log n, not n squared.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/polygon_records.h"
#include "geometry/polygon_sweep.h"
#include "geometry/testing/polygon_build.h"

namespace {

// A closed outline of n vertices around (cx, cy) whose radius waves 7 times
// round, as a hatch or viewport boundary taken from a drawing might.
Ring wavy_ring(int n, double cx, double cy, double radius) {
  Ring ring;
  ring.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double r = radius * (1 + 0.1 * std::sin(7 * a));
    ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return ring;
}

// A rising strip with a saw-tooth lower edge: n / 2 local minima, each at its
// own height, while only a handful of edges cross any one scan line.
Ring sawtooth_strip(int n) {
  Ring ring;
  const int teeth = n / 2;
  for (int i = 0; i < teeth; ++i) {
    ring.push_back({2.0 * i, 0.5 * i});
    ring.push_back({2.0 * i + 1, 0.5 * i + 1});
  }
  ring.push_back({2.0 * teeth, 0.5 * teeth + 5});
  ring.push_back({0, 5});
  return ring;
}

void run(benchmark::State& state, poly_polygon subject, poly_polygon clip, int32_t op) {
  poly_polygon result;
  for (auto _ : state) {
    poly_clip(op, subject, clip, result);
    benchmark::DoNotOptimize(result.num_contours);
  }
  state.counters["contours"] = result.num_contours;
  state.SetComplexityN(state.range(0));
  poly_free(result);
  poly_free(subject);
  poly_free(clip);
}

void BM_IntersectOutlineWithBox(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  run(state, make_polygon({wavy_ring(n, 0, 0, 100)}), make_polygon({{{-50, -200}, {200, -200}, {200, 50}, {-50, 50}}}),
      kPolyIntersection);
}

void BM_UniteOverlappingOutlines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  run(state, make_polygon({wavy_ring(n / 2, 0, 0, 100)}), make_polygon({wavy_ring(n / 2, 60, 10, 90)}), kPolyUnion);
}

void BM_SubtractOutlineWithHoleFromOutline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  run(state, make_polygon({wavy_ring(n / 2, 0, 0, 100), wavy_ring(n / 4, 0, 0, 40)}),
      make_polygon({wavy_ring(n / 4, 80, 0, 60)}), kPolyDifference);
}

void BM_SubtractBoxFromSawtooth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double mid = n / 2.0;
  run(state, make_polygon({sawtooth_strip(n)}),
      make_polygon({{{mid, -1e6}, {mid + 10, -1e6}, {mid + 10, 1e6}, {mid, 1e6}}}), kPolyDifference);
}

}  // namespace

#define POLYGON_SIZES Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_IntersectOutlineWithBox)->POLYGON_SIZES->Complexity();
BENCHMARK(BM_UniteOverlappingOutlines)->POLYGON_SIZES->Complexity();
BENCHMARK(BM_SubtractOutlineWithHoleFromOutline)->POLYGON_SIZES->Complexity();
BENCHMARK(BM_SubtractBoxFromSawtooth)->POLYGON_SIZES->Complexity();
