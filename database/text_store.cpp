#include "database/text_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/entity_records.h"

XjTex1Block XJTEX1;
XjTmpcBlock XJTMPC;

void CLR_STX256() { XJTMPC.stx.ref().fill_blank(); }

namespace {

void write_back_loaded_page() {
  int32_t page = XJTEX1.page_loaded;
  parray_put(XJTEX1.pages, page, XJTEX1.buffer);
  XJTEX1.page_changed = 0;
}

}  // namespace

void reset_text_store() {
  free_text_store();
  XJTEX1 = XjTex1Block{};
  int32_t size = kTextPageSize, per_page = 4, status = 0;
  parray_create(XJTEX1.pages, size, per_page, status);
  XJTEX1.page_loaded = 1;
  XJTEX1.fill_page = 1;
  CLR_STX256();
}

void free_text_store() { parray_free(XJTEX1.pages); }

void PGARRY(int32_t& page) {
  if (XJTEX1.page_changed != 0) write_back_loaded_page();
  if (XJTEX1.pages)
    parray_get(XJTEX1.pages, page, XJTEX1.buffer);
  else
    std::memset(XJTEX1.buffer, 0, sizeof XJTEX1.buffer);
  XJTEX1.page_loaded = page;
}

void PUTTEX(int32_t& len, int32_t& page, int32_t& ref) {
  // The length lives in the low 8 bits of the reference: a longer string
  // would turn into a wrong offset and length, so it is cut to 255.
  int32_t n = std::abs(len);
  if (n > kTextMaxLength) n = kTextMaxLength;
  if (XJTEX1.fill_pointer + n < kTextPageSize) {
    if (XJTEX1.page_loaded != XJTEX1.fill_page) PGARRY(XJTEX1.fill_page);
  } else {
    if (XJTEX1.fill_page == XJTEX1.page_loaded) write_back_loaded_page();
    XJTEX1.fill_page += 1;
    XJTEX1.page_loaded = XJTEX1.fill_page;
    XJTEX1.fill_pointer = 0;
  }
  page = XJTEX1.fill_page;
  ref = XJTEX1.fill_pointer * 256 + n;
  std::memcpy(XJTEX1.buffer + XJTEX1.fill_pointer, XJTMPC.stx.c, static_cast<size_t>(n));
  XJTEX1.fill_pointer += n;
  XJTEX1.page_changed = 1;
}

void PUTTEX1(int32_t& len) {
  PUTTEX(len, XJTEXT.rec.word(symbol_word::kTextPage), XJTEXT.rec.word(symbol_word::kTextRef));
}

void UPLPST(int32_t& ref, int32_t& len, int32_t& pos) {
  len = ref % 256;
  pos = ref / 256;
}

void GETTEX(int32_t& n, int32_t& page, int32_t& off) {
  if (page < 1 || n < 1) return;
  if (page != XJTEX1.page_loaded) PGARRY(page);
  int32_t count = n < 256 ? n : 256;
  // Position i of the area (1..count) takes the page's character at off + i - 1
  // where that lies in the page, a blank elsewhere; the rest of the area is
  // blank. The characters inside the page are copied in one piece.
  TextRef area = XJTMPC.stx.ref();
  area.fill_blank();
  const int32_t first = std::clamp(off, 0, kTextPageSize), last = std::clamp(off + count, 0, kTextPageSize);
  if (last > first)
    std::memcpy(area.data() + (first - off), XJTEX1.buffer + first, static_cast<size_t>(last - first));
}
