// Adding points and lines as an import does: every end point goes through
// the merge search, and neighbouring lines share their points.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/add_points_lines.h"
#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "database/store_accessors.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"

namespace {

void fresh_database() {
  create_database_stores();
  int32_t size = 32, per_page = 128;
  pnt_store_init(size, per_page);
  XJCONT = XjContBlock{};
  XJCONT.coord_limit = static_cast<double>(9.9e13f);
  for (int32_t& b : XJCONT.block_start) b = 1;
  for (int32_t& l : XJLIMT.limit) l = 20000000;
  XJNEXT = XjNextBlock{};
  XJNEXT.next_cell = 80000001;
  XJLAY0 = XjLay0Block{};
}

void end_database() {
  free_database_stores();
  pnt_store_free();
}

// 100,000 points: a raster of 50,000 positions, each offered twice (the
// second time slightly off, within the tolerance), as the end points of
// imported lines arrive.
void BM_AddPoints(benchmark::State& state) {
  constexpr int32_t kSide = 250;
  for (auto _ : state) {
    fresh_database();
    float tol = 0.01f;
    for (int32_t pass = 0; pass < 2; ++pass)
      for (int32_t i = 0; i < kSide * 200; ++i) {
        double x = (i % kSide) * 2.5 + pass * 0.000004, y = (i / kSide) * 1.5, z = 0;
        int32_t n = 0;
        GSETPT(x, y, z, n, tol);
      }
    benchmark::DoNotOptimize(XJCONT.highest[0]);
  }
  end_database();
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_AddPoints)->Unit(benchmark::kMillisecond);

// 100,000 lines of a mesh (horizontal and vertical lines between the points
// of a 224 x 224 raster), each from two coordinate triples.
void BM_AddLines(benchmark::State& state) {
  constexpr int32_t kSide = 224;
  int64_t lines = 0;
  for (auto _ : state) {
    fresh_database();
    for (int32_t r = 0; r < kSide; ++r)
      for (int32_t c = 0; c + 1 < kSide; ++c)
        for (int32_t dir = 0; dir < 2; ++dir) {
          double x1 = dir ? r : c, y1 = dir ? c : r, x2 = dir ? r : c + 1, y2 = dir ? c + 1 : r, z = 0;
          double z2 = 0;
          int32_t line = 0, ierr = 0;
          GADDL1(x1, y1, z, x2, y2, z2, line, ierr);
        }
    lines = XJCONT.highest[1];
    benchmark::DoNotOptimize(lines);
  }
  end_database();
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AddLines)->Unit(benchmark::kMillisecond);

// The same points when the point store is written by others between the
// searches (a point moved each time): the search falls back to walking every
// point of the addition, as the plain search does. Quadratic, so fewer points.
void BM_AddPointsWalking(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    fresh_database();
    float tol = 0.01f;
    for (int32_t i = 0; i < count; ++i) {
      double x = (i % 100) * 2.5, y = (i / 100) * 1.5, z = 0;
      int32_t n = 0;
      GSETPT(x, y, z, n, tol);
      double xyz[3] = {x, y, z};
      PUTXYZ(n, xyz);  // a write by someone else: the index is dropped
    }
    benchmark::DoNotOptimize(XJCONT.highest[0]);
  }
  end_database();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddPointsWalking)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
