// The non-graphic attributes of the entity written next as its extended
// data: one "name=value" text per attribute, in chain order, and the owner's
// entity number as "ID_ENT=".
#include <cstdint>
#include <string>

#include "database/attributes.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/text_store.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/line_writers.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

// A chain never holds more cells than the attribute cells there are; the
// walk stops there should a damaged chain close on itself.
constexpr int32_t kMostCells = 20000000;
constexpr int32_t kMostValue = 256;

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

void DXFOUT_NGAS(int32_t& kind, int32_t& n, int32_t& position, int32_t& owner) {
  if (DXFOUT.block_mode == 1) return;
  if (kind >= 1 && kind <= kNgaKinds) {
    int32_t cell = XJLPTX.base[kind - 1] + n;
    for (int32_t steps = 0; steps < kMostCells; ++steps) {
      int32_t key = 0, is_int = 0, value = 0, aux = 0, next = 0;
      LGTLNG(cell, key, is_int, value, aux, next);
      if (next == 0) break;
      cell = next;
      std::string text;
      if (is_int == 1) {
        text = std::to_string(value);
      } else {
        int32_t length = 0, offset = 0;
        UPLPST(aux, length, offset);
        if (length < 1) continue;
        GETTEX(length, value, offset);
        text = trimmed(XJTMPC.stx.ref().prefix(std::min(length, kMostValue)));
      }
      if (key < 1 || key > kNgaNameCount) {
        ctrace_printf("DXFOUT_NGAS: attribute key %d of entity %d (kind %d) has no name; left out\n", key, n, kind);
        continue;
      }
      put_cstring(1, trimmed(XJNGNM.name(key).view()).c_str());
      put_cstring(2, text.c_str());
      int32_t string = kXdataString;
      wdxf_add_xdata_pair(position, string);
      ++position;
    }
  }
  if (owner > 0) {
    put_cstring(1, ("ID_ENT=" + std::to_string(owner)).c_str());
    int32_t binary = kXdataBinary;
    wdxf_add_xdata(position, binary);
    ++position;
  }
}

void DXFOUT_PAGENUM_XDATA(int32_t& kind, int32_t& n, int32_t& position) {
  if (DXFOUT.block_mode == 1 || XJLAY0.page_number_key == 0) return;
  int32_t key = XJLAY0.page_number_key, active_only = 1, absent = 0;
  const int32_t page = IGETNGA(kind, n, key, active_only, absent);
  put_cstring(1, "V_PAGE");
  put_cstring(2, std::to_string(page).c_str());
  int32_t plain = kXdataString;
  wdxf_add_xdata_pair(position, plain);
}
