#include "runtime/paged_store.h"

#include <cstdlib>

#include "runtime/checked_alloc.h"
#include "runtime/exit_hook.h"
#include "runtime/trace.h"

PntStore pnt_store;

namespace {

constexpr uint32_t kMaxPageBytes = 4096;

void trace_refused(const parray_header* h, int32_t i, const char* who) {
  if (!h)
    ctrace_printf("%s: store does not exist (element %d)\n", who, i);
  else if (i < 0)
    ctrace_printf("%s: negative element number %d refused\n", who, i);
}

// Grows the page table to hold at least pages + 1 pointers. The table grows
// by doubling, so that filling a store element by element stays linear.
void grow_page_table(parray_header* h, uint32_t page) {
  if (page < h->page_room) return;
  uint64_t room = static_cast<uint64_t>(h->page_room) * 2;
  if (room < static_cast<uint64_t>(page) + 1) room = static_cast<uint64_t>(page) + 1;
  void* table = raw_realloc(h->pages, room * sizeof(unsigned char*));
  if (!table) {
    ctrace_printf("!new_data\n");
    memory_exhausted_exit();
  }
  h->pages = static_cast<unsigned char**>(table);
  h->page_room = static_cast<uint32_t>(room);
}

}  // namespace

namespace paged_store_detail {

unsigned char* page_for_write_slow(parray_header* h, int32_t i, uint32_t page, uint32_t page_bytes,
                                   const char* who) {
  if (!h || i < 0) {
    trace_refused(h, i, who);
    return nullptr;
  }
  h->writes += 1;
  if (page < h->page_count) return h->pages[page];
  grow_page_table(h, page);
  // Pages are never skipped: every page up to the one written is allocated.
  // The count follows each page, so the store stays whole if one fails.
  while (h->page_count <= page) {
    void* p = raw_realloc(nullptr, page_bytes);
    if (!p) {
      ctrace_printf("malloc fails\n");
      memory_exhausted_exit();
    }
    std::memset(p, 0, page_bytes);
    h->pages[h->page_count++] = static_cast<unsigned char*>(p);
  }
  return h->pages[page];
}

void read_miss(const parray_header* h, int32_t i, const char* who) { trace_refused(h, i, who); }

void pnt_refused(int32_t n, const char* who) { ctrace_printf("%s: negative point number %d refused\n", who, n); }

}  // namespace paged_store_detail

void parray_create(parray_header*& header, int32_t& element_size, int32_t& per_page, int32_t& status) {
  header = nullptr;
  status = 1;
  if (element_size < 1 || per_page < 1) {
    ctrace_printf("parray_create: element size %d, elements per page %d refused\n", element_size, per_page);
    return;
  }
  // Round the elements per page up to a power of two.
  int32_t shift = 0;
  while ((int64_t{1} << shift) < per_page) ++shift;
  int64_t page_bytes = (int64_t{1} << shift) * element_size;
  if (page_bytes > kMaxPageBytes) program_exit(1);

  auto* h = static_cast<parray_header*>(raw_realloc(nullptr, sizeof(parray_header)));
  void* table = h ? raw_realloc(nullptr, sizeof(unsigned char*)) : nullptr;
  if (!table) {
    std::free(h);
    ctrace_printf("!! ?? header :MEMORY_ERROR\n");
    return;
  }
  h->page_count = 0;
  h->element_size = static_cast<uint16_t>(element_size);
  h->page_size = static_cast<uint16_t>(page_bytes);
  h->index_shift = static_cast<int16_t>(shift);
  h->index_mask = static_cast<uint16_t>((1u << shift) - 1);
  h->page_room = 1;
  h->pages = static_cast<unsigned char**>(table);
  // Each store's count starts 2^32 above the last store's start, beyond any
  // count that one reached.
  static uint64_t last_start = 0;
  last_start += uint64_t{1} << 32;
  h->writes = last_start;
  header = h;
  status = 0;
}

void parray_free(parray_header*& header) {
  if (!header) return;
  for (uint32_t p = 0; p < header->page_count; ++p) std::free(header->pages[p]);
  std::free(header->pages);
  std::free(header);
  header = nullptr;
}

void pnt_store_init(int32_t& element_size, int32_t& per_page) {
  pnt_store_free();
  pnt_store.writes += 1;
  int32_t status = 0;
  parray_create(pnt_store.paged, element_size, per_page, status);
}

void pnt_store_free() {
  parray_free(pnt_store.paged);
  pnt_store.writes += 1;
}
