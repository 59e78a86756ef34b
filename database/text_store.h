#pragma once
// The text store's global data (its routines come with the symbol builders):
// where the store stands, and the shared 256-character string work area.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"

struct XjTex1Block {
  int32_t page_changed = 0;   // the buffer differs from its stored page
  int32_t page_loaded = 0;    // page now in the buffer
  int32_t fill_page = 0;      // page being filled
  int32_t fill_pointer = 0;   // characters used in the fill page (0..1023)
  parray_header* pages = nullptr;  // 1024-byte pages
  char buffer[1024] = {};
};
extern XjTex1Block XJTEX1;

struct XjTmpcBlock {
  FixedText<256> stx;  // string work area, positions 1..256
};
extern XjTmpcBlock XJTMPC;

// Fills the string work area with blanks.
void CLR_STX256();
