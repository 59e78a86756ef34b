#pragma once
// The paged stores of the drawing database (handles in XJPTRS) and the
// bounds-checked element access that every database routine goes through:
// numbers taken from records (point numbers, cell numbers, entity numbers)
// are checked before they index a store, so a damaged record reads as zeros
// and is never written through.
#include <cstdint>
#include <cstring>

#include "runtime/paged_store.h"

// Word numbers of the store handles in XJPTRS.
namespace store_word {
constexpr int32_t kCircles = 1;
constexpr int32_t kCurves = 2;
constexpr int32_t kPlanes = 3;
constexpr int32_t kSymbols = 4;
constexpr int32_t kSpare = 5;        // never created; freed with the others
constexpr int32_t kLineEnds = 6;     // pairs (start point, end point)
constexpr int32_t kLineAttrs = 7;    // pairs (pen/thickness word, layer/line-type word)
constexpr int32_t kCells1 = 8;       // link cells of family f: word 7 + f (f = 1..6)
constexpr int32_t kNgaCells1 = 14;   // attribute cells of kind k: word 13 + k (k = 1..7)
constexpr int32_t kMapPoints = 21;
constexpr int32_t kMapLines = 22;
constexpr int32_t kMapCircles = 23;
constexpr int32_t kMapCurves = 24;
constexpr int32_t kMapPlanes = 25;
constexpr int32_t kMapSymbols = 26;
constexpr int32_t kScratchMap = 27;
constexpr int32_t kSymbolMap2 = 28;  // new symbol number to old
constexpr int32_t kDrawOrder = 29;   // entity ids in drawing order
constexpr int32_t kHyperList1 = 30;  // entity ids kept by the import's hyperlinks
constexpr int32_t kHyperList2 = 31;
constexpr int32_t kCount = 31;
}  // namespace store_word

struct XjPtrsBlock {
  parray_header* store[store_word::kCount] = {};
  parray_header*& operator[](int32_t word) { return store[word - 1]; }
};
extern XjPtrsBlock XJPTRS;

// Frees every store of XJPTRS and creates words 1-4 and 6-31 anew with their
// element sizes (empty stores read zeros everywhere). Used by the database
// clear.
void create_database_stores();
// Frees every store of XJPTRS (null handles are left alone).
void free_database_stores();

// Element access with the index checked against 0..last first: an index out
// of range reads as zeros and is not written. The record and pair reads are
// inline: every entity load and every link-cell step of a redraw goes
// through them.
inline void checked_record_get(int32_t word, int32_t i, int32_t last, void* destination, int32_t bytes) {
  parray_header*& h = XJPTRS[word];
  if (!h || i < 0 || i > last) {
    std::memset(destination, 0, static_cast<size_t>(bytes));
    return;
  }
  parray_get(h, i, destination);
}
void checked_record_put(int32_t word, int32_t i, int32_t last, const void* source);
int32_t checked_ilist_get(int32_t word, int32_t i, int32_t last);
void checked_ilist_put(int32_t word, int32_t i, int32_t last, int32_t value);
inline void checked_ipair_get(int32_t word, int32_t i, int32_t last, int32_t& first, int32_t& second) {
  parray_header*& h = XJPTRS[word];
  int32_t pair[2] = {0, 0};
  if (h && i >= 0 && i <= last) ipair_get(h, i, pair);
  first = pair[0];
  second = pair[1];
}
inline void checked_ipair_put(int32_t word, int32_t i, int32_t last, int32_t first, int32_t second) {
  if (i < 0 || i > last) return;
  const int32_t pair[2] = {first, second};
  ipair_put(XJPTRS[word], i, pair);
}
