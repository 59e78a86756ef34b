// Layer lookups in a full table: a name search that reaches the last layer
// (the import's find-or-create of a layer by name), and the per-entity test of
// whether a layer is on (one array read).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "database/layer_table.h"
#include "runtime/fixed_text.h"

namespace {

// A table of 4095 layers named "LAYER-<n>", filled as the file readers do.
void fill_table() {
  INIT_LAYER_TABLE();
  LayerRecord rec;
  for (int32_t i = 2; i <= kMaxLayerIndex; ++i) {
    rec.clear();
    rec.name().assign("LAYER-" + std::to_string(i));
    rec.pen() = 1;
    rec.props() = kDefaultLayerProps;
    write_layer_record(i, rec);
    XJLAY0.state_array[i - 1] = i % 2;
  }
  XJLAY0.layer_count = kMaxLayerIndex;
}

void BM_FindLastLayerByName(benchmark::State& state) {
  fill_table();
  FixedText<kLayerNameLength> name("layer-4095");  // other case: folded
  for (auto _ : state) benchmark::DoNotOptimize(IDX_LAYER(name));
  state.SetItemsProcessed(state.iterations() * kMaxLayerIndex);
}
BENCHMARK(BM_FindLastLayerByName);

void BM_LayerOnTest(benchmark::State& state) {
  fill_table();
  for (auto _ : state) {
    int32_t shown = 0;
    for (int32_t i = 1; i <= kMaxLayerIndex; ++i) shown += INQ_LAYER_ON(i);
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations() * kMaxLayerIndex);
}
BENCHMARK(BM_LayerOnTest);

}  // namespace
