// Element put/get throughput of the paged stores for a million elements.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "runtime/paged_store.h"

namespace {

constexpr int32_t kElements = 1000000;

parray_header* make(int32_t element_size, int32_t per_page) {
  parray_header* h = nullptr;
  int32_t status = 0;
  parray_create(h, element_size, per_page, status);
  return h;
}

// Fills a fresh integer list (page allocation included), then reads it back.
void BM_IlistPut(benchmark::State& state) {
  for (auto _ : state) {
    parray_header* h = make(4, 1024);
    for (int32_t i = 0; i < kElements; ++i) ilist_put(h, i, i);
    benchmark::DoNotOptimize(h->page_count);
    parray_free(h);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_IlistPut);

// Overwrites the elements of a filled list: the put path without allocation.
void BM_IlistPutExisting(benchmark::State& state) {
  parray_header* h = make(4, 1024);
  for (int32_t i = 0; i < kElements; ++i) ilist_put(h, i, i);
  for (auto _ : state) {
    for (int32_t i = 0; i < kElements; ++i) ilist_put(h, i, i);
    benchmark::ClobberMemory();
  }
  parray_free(h);
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_IlistPutExisting);

void BM_IlistGet(benchmark::State& state) {
  parray_header* h = make(4, 1024);
  for (int32_t i = 0; i < kElements; ++i) ilist_put(h, i, i);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t i = 0; i < kElements; ++i) sum += ilist_get(h, i);
    benchmark::DoNotOptimize(sum);
  }
  parray_free(h);
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_IlistGet);

// Entity records: 48-byte records in a general record store.
void BM_RecordPutGet(benchmark::State& state) {
  parray_header* h = make(48, 64);
  int32_t record[12] = {};
  for (auto _ : state) {
    for (int32_t i = 0; i < kElements; ++i) {
      record[0] = i;
      parray_put(h, i, record);
    }
    int64_t sum = 0;
    for (int32_t i = 0; i < kElements; ++i) {
      parray_get(h, i, record);
      sum += record[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  parray_free(h);
  state.SetItemsProcessed(state.iterations() * kElements * 2);
}
BENCHMARK(BM_RecordPutGet);

// Points above the static table: the paged part of the point store.
void BM_PointPutGet(benchmark::State& state) {
  int32_t size = 32, per_page = 128;
  pnt_store_init(size, per_page);
  for (auto _ : state) {
    for (int32_t n = 1; n <= kElements; ++n) {
      double x = n, y = -n, z = 0.5;
      pnt_put(n, x, y, z);
    }
    double sum = 0;
    for (int32_t n = 1; n <= kElements; ++n) {
      double x, y, z;
      pnt_get(n, x, y, z);
      sum += x + y + z;
    }
    benchmark::DoNotOptimize(sum);
  }
  pnt_store_free();
  state.SetItemsProcessed(state.iterations() * kElements * 2);
}
BENCHMARK(BM_PointPutGet);

}  // namespace
