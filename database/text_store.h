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

// The strings of symbols and text attributes: one growing store of 1024-character
// pages. A string is named by its page and a reference offset x 256 + length
// (offset counted from 0, length 1..255); a string never crosses a page end.
inline constexpr int32_t kTextPageSize = 1024;
inline constexpr int32_t kTextMaxLength = 255;

// Frees the page store and creates it empty (1024-byte pages, 4 to a store
// page): flag 0, page 1 in the buffer, fill page 1, fill pointer 0, the
// buffer and the string work area blank. The database clear starts with it.
void reset_text_store();
// Frees the page store.
void free_text_store();

// Makes page the one in the buffer: a changed buffer is written back first; a
// page never written reads as zero bytes.
void PGARRY(int32_t& page);
// Appends the first |len| characters of the string work area (at most 255) and
// returns their page and reference. A string that would reach the page end
// starts a new page.
void PUTTEX(int32_t& len, int32_t& page, int32_t& ref);
// PUTTEX into the page and reference words of the symbol in XJTEXT.
void PUTTEX1(int32_t& len);
// Splits a reference: len = ref modulo 256, pos = ref / 256.
void UPLPST(int32_t& ref, int32_t& len, int32_t& pos);
// Copies n characters from offset off of page into positions 1..n of the
// string work area, blanks behind them. Nothing happens unless n and page are
// both 1 or more. Characters beyond the page read as blanks.
void GETTEX(int32_t& n, int32_t& page, int32_t& off);
