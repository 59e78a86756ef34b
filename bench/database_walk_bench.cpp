// The database walk of a redraw: building a drawing's entities, and the state
// test every entity goes through before it is drawn.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "database/store_accessors.h"
#include "runtime/int_stacks.h"

namespace {

constexpr int32_t kEntities = 100000;

void fresh_database() {
  create_database_stores();
  XJCONT = XjContBlock{};
  for (int32_t& b : XJCONT.block_start) b = 1;
  for (int32_t& l : XJLIMT.limit) l = 20000000;
  XJNEXT = XjNextBlock{};
  XJNEXT.next_cell = 80000001;
  XJCIRC = XjCircBlock{};
  XJLAY0 = XjLay0Block{};
}

// Circles on layer 1, every tenth made inactive.
void build_circles() {
  for (int32_t i = 1; i <= kEntities; ++i) {
    int32_t ierr = 0, n = 0;
    CIRINC(ierr, n);
    GSTCIR(n);
    XJCIRC.rec.word(circle_word::kCentre) = i % 10 == 0 ? -i : i;
    XJCIRC.rec.word(circle_word::kLayer) = 1;
    PSTCIR(n);
  }
}

void BM_AddCircles(benchmark::State& state) {
  for (auto _ : state) {
    fresh_database();
    build_circles();
    benchmark::DoNotOptimize(XJCONT.highest[3]);
  }
  free_database_stores();
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_AddCircles);

void BM_CircleStateWalk(benchmark::State& state) {
  fresh_database();
  build_circles();
  for (auto _ : state) {
    int32_t shown = 0;
    for (int32_t n = 1; n <= XJCIRC.highest; ++n)
      if (!G_CI_INACT(n)) ++shown;
    benchmark::DoNotOptimize(shown);
  }
  free_database_stores();
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_CircleStateWalk);

// The draw-order walk: decode every entry into kind and number.
void BM_DrawOrderWalk(benchmark::State& state) {
  fresh_database();
  build_circles();
  for (auto _ : state) {
    int32_t sum = 0;
    for (int32_t i = 1; i <= XJCONT.count[6]; ++i) {
      int32_t n = 0, kind = 0;
      GET_DRAW_ORDER_ENT(i, n, kind);
      sum += kind;
    }
    benchmark::DoNotOptimize(sum);
  }
  free_database_stores();
  state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_DrawOrderWalk);

}  // namespace
