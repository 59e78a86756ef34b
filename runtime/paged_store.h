#pragma once
// Paged stores: growable arrays reached by element number. An element number
// splits by a shift and a mask into a page and a slot; pages are allocated on
// the first write, zero-filled, and never move; reads beyond the allocated
// pages give zeros and never allocate. Pages hold at most 4096 bytes.
//
// Families: the general record store (parray_*, any element size, split from
// the header), integer lists (ilist_*, 1024 per page), pair lists (ipair_*,
// 512 two-word pairs per page), four-double records (v4_*, 128 per page) and
// the engine's point store (pnt_*).
//
// The element access is inline: a shift, a mask, one page-table lookup and a
// copy. Growing, refusing negative element numbers and the absent store are
// out of line. A page that cannot be allocated ends the program through the
// checked allocator's fatal stop.
#include <cstdint>
#include <cstring>

struct parray_header {
  uint32_t page_count;    // pages 0 .. page_count-1 exist
  uint16_t element_size;  // bytes per element
  uint16_t page_size;     // element size x elements per page, at most 4096
  int16_t index_shift;    // log2 of the elements per page
  uint16_t index_mask;    // elements per page - 1
  uint32_t page_room;     // page pointers the page table has room for
  unsigned char** pages;  // page table
  // Counts every write into the store's pages, from a start above any count
  // a store made before had reached: a result worked out from a store can
  // tell by its address and this count whether it may have changed since,
  // even where a store freed and made anew has the same address.
  uint64_t writes;
};

// Bytes in a page of the families with a fixed split.
constexpr uint32_t kFixedPageBytes = 4096;

// Point numbers 0 .. kPntStaticLast live in a static table; point n above it is
// element n - kPntStaticLast of the paged part (element 0 there is never used).
constexpr int32_t kPntStaticLast = 2730;
constexpr uint32_t kPntStride = 32;  // bytes per paged point: x, y, z and 8 unused

struct PntStore {
  double fixed[kPntStaticLast + 1][3];  // x, y, z of points 0 .. 2730
  parray_header* paged = nullptr;       // points above 2730, or null
  // Counts every write and every (re)creation of the store, so that an index
  // built over the points can tell whether they may have changed since.
  uint64_t writes = 0;
};
extern PntStore pnt_store;

namespace paged_store_detail {
// The page holding element i (page number page) for a write: allocates the
// missing pages up to it, each page_bytes long, and counts the write. Null
// when the element is refused (no store, negative number); the refusal is
// traced for who.
unsigned char* page_for_write_slow(parray_header* h, int32_t i, uint32_t page, uint32_t page_bytes,
                                   const char* who);
// A read that missed the allocated pages: traces a refused element number.
void read_miss(const parray_header* h, int32_t i, const char* who);

inline unsigned char* page_for_write(parray_header* h, int32_t i, uint32_t page, uint32_t page_bytes,
                                     const char* who) {
  if (h && page < h->page_count) [[likely]] {
    h->writes += 1;
    return h->pages[page];
  }
  return page_for_write_slow(h, i, page, page_bytes, who);
}
// The page for a read, or null beyond the allocated pages.
inline const unsigned char* page_for_read(const parray_header* h, int32_t i, uint32_t page, const char* who) {
  if (h && page < h->page_count) [[likely]]
    return h->pages[page];
  read_miss(h, i, who);
  return nullptr;
}
}  // namespace paged_store_detail

// Makes a store of elements of element_size bytes, per_page elements to a page
// (rounded up to a power of two); status 0 on success, 1 (and a null header)
// when memory or the sizes fail. A page above 4096 bytes ends the program with
// exit code 1.
void parray_create(parray_header*& header, int32_t& element_size, int32_t& per_page, int32_t& status);
// Frees every page, the page table and the header; sets the pointer to null.
void parray_free(parray_header*& header);

inline void parray_put(parray_header*& h, int32_t& i, const void* source) {
  if (!h) {
    paged_store_detail::page_for_write_slow(h, i, 0, 0, "parray_put");
    return;
  }
  uint32_t page = static_cast<uint32_t>(i) >> h->index_shift;
  unsigned char* p = paged_store_detail::page_for_write(h, i, page, h->page_size, "parray_put");
  if (p) std::memcpy(p + (static_cast<uint32_t>(i) & h->index_mask) * h->element_size, source, h->element_size);
}

// Beyond the allocated pages the destination gets element-size zero bytes (it
// is left alone when the store does not exist: its size is unknown).
inline void parray_get(parray_header*& h, int32_t& i, void* destination) {
  if (!h) {
    paged_store_detail::read_miss(h, i, "parray_get");
    return;
  }
  uint32_t page = static_cast<uint32_t>(i) >> h->index_shift;
  const unsigned char* p = paged_store_detail::page_for_read(h, i, page, "parray_get");
  if (p)
    std::memcpy(destination, p + (static_cast<uint32_t>(i) & h->index_mask) * h->element_size, h->element_size);
  else
    std::memset(destination, 0, h->element_size);
}

inline void ilist_put(parray_header*& h, int32_t& i, int32_t& value) {
  unsigned char* p = paged_store_detail::page_for_write(h, i, static_cast<uint32_t>(i) >> 10, kFixedPageBytes, "ilist_put");
  if (p) std::memcpy(p + (static_cast<uint32_t>(i) & 1023u) * 4, &value, 4);
}

inline int32_t ilist_get(parray_header*& h, int32_t& i) {
  const unsigned char* p = paged_store_detail::page_for_read(h, i, static_cast<uint32_t>(i) >> 10, "ilist_get");
  int32_t value = 0;
  if (p) std::memcpy(&value, p + (static_cast<uint32_t>(i) & 1023u) * 4, 4);
  return value;
}

inline void ipair_put(parray_header*& h, int32_t& i, const int32_t* pair) {
  unsigned char* p = paged_store_detail::page_for_write(h, i, static_cast<uint32_t>(i) >> 9, kFixedPageBytes, "ipair_put");
  if (p) std::memcpy(p + (static_cast<uint32_t>(i) & 511u) * 8, pair, 8);
}

inline void ipair_get(parray_header*& h, int32_t& i, int32_t* pair) {
  const unsigned char* p = paged_store_detail::page_for_read(h, i, static_cast<uint32_t>(i) >> 9, "ipair_get");
  if (p)
    std::memcpy(pair, p + (static_cast<uint32_t>(i) & 511u) * 8, 8);
  else
    pair[0] = pair[1] = 0;
}

inline void v4_put(parray_header*& h, int32_t& i, const double* record) {
  unsigned char* p = paged_store_detail::page_for_write(h, i, static_cast<uint32_t>(i) >> 7, kFixedPageBytes, "v4_put");
  if (p) std::memcpy(p + (static_cast<uint32_t>(i) & 127u) * 32, record, 32);
}

inline void v4_get(parray_header*& h, int32_t& i, double* record) {
  const unsigned char* p = paged_store_detail::page_for_read(h, i, static_cast<uint32_t>(i) >> 7, "v4_get");
  if (p)
    std::memcpy(record, p + (static_cast<uint32_t>(i) & 127u) * 32, 32);
  else
    std::memset(record, 0, 32);
}

// Frees an existing paged part of the point store and creates it anew (the
// creation status is not used).
void pnt_store_init(int32_t& element_size, int32_t& per_page);
void pnt_store_free();

namespace paged_store_detail {
void pnt_refused(int32_t n, const char* who);
}

inline void pnt_put(int32_t& n, double& x, double& y, double& z) {
  pnt_store.writes += 1;
  if (static_cast<uint32_t>(n) <= static_cast<uint32_t>(kPntStaticLast)) {
    double* r = pnt_store.fixed[n];
    r[0] = x;
    r[1] = y;
    r[2] = z;
    return;
  }
  if (n < 0) return paged_store_detail::pnt_refused(n, "pnt_put");
  parray_header* h = pnt_store.paged;
  int32_t e = n - kPntStaticLast;
  uint32_t page = h ? static_cast<uint32_t>(e) >> h->index_shift : 0;
  uint32_t page_bytes = h ? (static_cast<uint32_t>(h->index_mask) + 1) * kPntStride : 0;
  unsigned char* p = paged_store_detail::page_for_write(h, e, page, page_bytes, "pnt_put");
  if (!p) return;
  double xyz[3] = {x, y, z};
  std::memcpy(p + (static_cast<uint32_t>(e) & h->index_mask) * kPntStride, xyz, sizeof xyz);
}

// Where x, y, z of point n lie; null for a negative n and for a point above
// 2730 beyond the allocated pages (which reads as 0, 0, 0).
inline const double* pnt_at(int32_t n) {
  if (static_cast<uint32_t>(n) <= static_cast<uint32_t>(kPntStaticLast)) return pnt_store.fixed[n];
  const parray_header* h = pnt_store.paged;
  if (n < 0 || h == nullptr) return nullptr;
  const uint32_t e = static_cast<uint32_t>(n - kPntStaticLast), page = e >> h->index_shift;
  if (page >= h->page_count) return nullptr;
  return reinterpret_cast<const double*>(h->pages[page] + (e & h->index_mask) * kPntStride);
}

// A point above 2730 beyond the allocated pages reads as 0, 0, 0.
inline void pnt_get(int32_t& n, double& x, double& y, double& z) {
  if (static_cast<uint32_t>(n) <= static_cast<uint32_t>(kPntStaticLast)) {
    const double* r = pnt_store.fixed[n];
    x = r[0];
    y = r[1];
    z = r[2];
    return;
  }
  x = y = z = 0.0;
  if (n < 0) return paged_store_detail::pnt_refused(n, "pnt_get");
  const parray_header* h = pnt_store.paged;
  int32_t e = n - kPntStaticLast;
  uint32_t page = h ? static_cast<uint32_t>(e) >> h->index_shift : 0;
  const unsigned char* p = paged_store_detail::page_for_read(h, e, page, "pnt_get");
  if (!p) return;
  double xyz[3];
  std::memcpy(xyz, p + (static_cast<uint32_t>(e) & h->index_mask) * kPntStride, sizeof xyz);
  x = xyz[0];
  y = xyz[1];
  z = xyz[2];
}
