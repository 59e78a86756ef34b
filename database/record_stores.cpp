/*
 * Creates and frees the paged stores behind XJPTRS from one table of shapes, and holds the list
 * accessors and the record write that check their index first. Creation frees the old handles,
 * then walks the table and gives each word in a row's range its own store.
 */
#include "database/record_stores.h"

XjPtrsBlock XJPTRS;

namespace {

struct StoreShape {
  int32_t first_word;
  int32_t last_word;
  int32_t element_size;
  int32_t per_page;
};

// The kLineEnds row runs from word 6 to 8 + 5 = 13, so it covers line ends, line attributes and
// the six link-cell families, all 8-byte pairs.
constexpr StoreShape kShapes[] = {
    {store_word::kCircles, store_word::kCircles, 112, 32},
    {store_word::kCurves, store_word::kCurves, 84, 32},
    {store_word::kPlanes, store_word::kPlanes, 104, 32},
    {store_word::kSymbols, store_word::kSymbols, 244, 16},
    {store_word::kLineEnds, store_word::kCells1 + 5, 8, 512},
    {store_word::kNgaCells1, store_word::kNgaCells1 + 6, 16, 256},
    {store_word::kMapPoints, store_word::kHyperList2, 4, 1024},
};

bool in_range(int32_t i, int32_t last) { return i >= 0 && i <= last; }

}  // namespace

void free_database_stores() {
  for (int32_t w = 1; w <= store_word::kCount; ++w) parray_free(XJPTRS[w]);
}

void create_database_stores() {
  free_database_stores();
  for (const StoreShape& s : kShapes) {
    for (int32_t w = s.first_word; w <= s.last_word; ++w) {
      int32_t size = s.element_size, per_page = s.per_page, status = 0;
      parray_create(XJPTRS[w], size, per_page, status);
    }
  }
}

void checked_record_put(int32_t word, int32_t i, int32_t last, const void* source) {
  if (!in_range(i, last)) return;
  parray_put(XJPTRS[word], i, source);
}

int32_t checked_ilist_get(int32_t word, int32_t i, int32_t last) {
  parray_header*& h = XJPTRS[word];
  if (!h || !in_range(i, last)) return 0;
  return ilist_get(h, i);
}

void checked_ilist_put(int32_t word, int32_t i, int32_t last, int32_t value) {
  if (!in_range(i, last)) return;
  ilist_put(XJPTRS[word], i, value);
}
