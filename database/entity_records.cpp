#include "database/entity_records.h"

#include <cstring>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/record_stores.h"

XjCircBlock XJCIRC;
XjCurvBlock XJCURV;
XjTextBlock XJTEXT;
XjPlanBlock XJPLAN;
XjLlayBlock XJLLAY;

namespace {

// Record n of a store (n within 0..kMaxPerKind) into rec: what
// checked_record_get gives, taken straight from the record's page with a copy
// of the record's fixed size (buffers are loaded and stored for every entity
// drawn; the general copy of the store's element size costs a library call).
// A store that is absent, holds records of another size or has no page for n
// yet goes through the general routine, which gives zeros and traces the miss.
template <class Record>
void get_record(int32_t store, int32_t n, Record& rec) {
  constexpr size_t bytes = Record::bytes();
  const parray_header* h = XJPTRS[store];
  if (h != nullptr && h->element_size == bytes) {
    const uint32_t page = static_cast<uint32_t>(n) >> h->index_shift;
    if (page < h->page_count) {
      std::memcpy(rec.data(), h->pages[page] + (static_cast<uint32_t>(n) & h->index_mask) * bytes, bytes);
      return;
    }
  }
  checked_record_get(store, n, kMaxPerKind, rec.data(), static_cast<int32_t>(bytes));
}

// The buffer as record n (1..kMaxPerKind) of a store: what checked_record_put
// does, straight into an allocated page; a page not allocated yet (or a store
// of another size) goes through the general routine, which allocates it.
template <class Record>
void put_record(int32_t store, int32_t n, const Record& rec) {
  constexpr size_t bytes = Record::bytes();
  parray_header* h = XJPTRS[store];
  if (h != nullptr && h->element_size == bytes) {
    const uint32_t page = static_cast<uint32_t>(n) >> h->index_shift;
    if (page < h->page_count) {
      std::memcpy(h->pages[page] + (static_cast<uint32_t>(n) & h->index_mask) * bytes, rec.data(), bytes);
      h->writes += 1;  // as page_for_write() counts the writes of the general path
      return;
    }
  }
  checked_record_put(store, n, kMaxPerKind, rec.data());
}

// Loads record n into the buffer; true when it was read from the store.
template <class Record>
bool load_record(RecordBuffer<Record>& b, int32_t store, int32_t extents_word, int32_t n) {
  if (n < 0 || n > kMaxPerKind) {
    b.rec.clear();
    b.current = 0;
    return false;
  }
  bool from_store = n <= b.highest;
  if (from_store) {
    get_record(store, n, b.rec);
  } else {
    b.rec.clear();
    set_unset_extents(b.rec, extents_word);
    b.highest = n;
  }
  b.current = n;
  return from_store;
}

template <class Record>
void store_record(RecordBuffer<Record>& b, int32_t store, int32_t n) {
  if (n < 1 || n > kMaxPerKind) return;
  put_record(store, n, b.rec);
  if (b.highest < n) b.highest = n;
  b.current = n;
}

}  // namespace

void GSTCIR(int32_t& n) {
  if (n == XJCIRC.current && n != 0) return;
  if (load_record(XJCIRC, store_word::kCircles, circle_word::kExtents, n))
    XJLLAY.layer_word = XJCIRC.rec.word(circle_word::kLayer);
}

void GSTCUR(int32_t& n) {
  if (n == XJCURV.current && n != 0) return;
  load_record(XJCURV, store_word::kCurves, curve_word::kExtents, n);
}

void GSTSTR(int32_t& n) {
  if (n > 0) load_record(XJTEXT, store_word::kSymbols, symbol_word::kExtents, n);
}

void GSTPLA(int32_t& n) { load_record(XJPLAN, store_word::kPlanes, plane_word::kExtents, n); }

void PSTCIR(int32_t& n) { store_record(XJCIRC, store_word::kCircles, n); }
void PSTCUR(int32_t& n) { store_record(XJCURV, store_word::kCurves, n); }
void PSTSTR(int32_t& n) { store_record(XJTEXT, store_word::kSymbols, n); }
void PSTPLA(int32_t& n) { store_record(XJPLAN, store_word::kPlanes, n); }

void SYMREF(int32_t& n, double& x, double& y, double& z) {
  if (n > 0) GSTSTR(n);
  x = XJTEXT.rec.dbl(symbol_word::kInsertion);
  y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2);
  z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
}
