// Projection of world points to the screen, as the graphics kernel does for
// every vertex it draws: in the plan view and in a 3-D view.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/point_transforms.h"
#include "geometry/view_matrices.h"
#include "runtime/int_stacks.h"

namespace {

std::vector<double> grid(int n) {
  std::vector<double> xyz;
  xyz.reserve(3 * n);
  for (int i = 0; i < n; ++i) {
    xyz.push_back(i % 1000);
    xyz.push_back(i / 1000);
    xyz.push_back(i % 7);
  }
  return xyz;
}

void project(benchmark::State& state, int32_t view) {
  istacks_init();
  SETMAT0();
  int32_t ierr = 0;
  if (view != 0) SETMAT1(ierr, view);
  const int n = 1000000;
  std::vector<double> points = grid(n);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      double x = points[3 * i], y = points[3 * i + 1], z = points[3 * i + 2];
      SCRPTZ(x, y, z);
      sum += x + y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
  istacks_free();
}

void BM_ProjectPlanView(benchmark::State& state) { project(state, 0); }
void BM_ProjectTopFrontRight(benchmark::State& state) { project(state, 11); }

}  // namespace

BENCHMARK(BM_ProjectPlanView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectTopFrontRight)->Unit(benchmark::kMillisecond);
